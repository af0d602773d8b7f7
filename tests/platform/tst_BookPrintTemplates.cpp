#include "CDatabase.h"
#include "CDbError.h"
#include "CReportDocument.h"
#include "CReportRenderer.h"
#include "CTestBook.h"

#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The print templates a new book holds: the stock, order and money documents print with the files of
// db/templates in both slots, every name a template uses is a caption of its form, and the forms
// without templates keep NULL slots for the automatic layout.
class tst_BookPrintTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void templateFitsItsForm_data();
    void templateFitsItsForm();
    void columnTitlesFitTheirCells_data() { templateFitsItsForm_data(); }
    void columnTitlesFitTheirCells();
    void checkFindsDictionaryChanges_data();
    void checkFindsDictionaryChanges();
    void otherFormsAndReportsHaveNone();
    void reportListShowsSlotOne();

private:
    // What a template of a form breaks against the form's dictionary rows; empty when it fits.
    static QStringList templateFaults(CDatabase &db, const QString &form, int slot);
    CTestBook m_book;
};

namespace {
const QStringList kForms = {QStringLiteral("采购入库单"), QStringLiteral("完工入库单"), QStringLiteral("其他入库单"),
                            QStringLiteral("金额调整单"), QStringLiteral("委外回收单"), QStringLiteral("盘盈入库单"),
                            QStringLiteral("销售出库单"), QStringLiteral("领料出库单"), QStringLiteral("其他出库单"),
                            QStringLiteral("委外出库单"), QStringLiteral("盘亏出库单"), QStringLiteral("调拨移库单"),
                            QStringLiteral("形态转换单"), QStringLiteral("采购订单"),   QStringLiteral("销售订单"),
                            QStringLiteral("采购发票"),   QStringLiteral("委外发票"),   QStringLiteral("销售发票"),
                            QStringLiteral("付款单"),     QStringLiteral("应付款单"),   QStringLiteral("收款单"),
                            QStringLiteral("应收款单")};

// The fixed reports that print with a template of their own.
const QStringList kReportTemplates = {QStringLiteral("库存明细账")};

QByteArray storedTemplate(CDatabase &db, const QString &form, int slot)
{
    const QString column = slot == 1 ? QStringLiteral("reportlist_bbnr1") : QStringLiteral("reportlist_bbnr2");
    return db.scalar(QStringLiteral("select %1 from reportlist where reportlist_bbmc = ?").arg(column), {form})
        .toByteArray();
}

struct Caption
{
    bool header = false;
    bool shown = false;
    bool summed = false;
    QString type;
};

QString fieldType(const QString &type)
{
    if (type == QLatin1String("C")) {
        return QStringLiteral("bool");
    }
    return type.startsWith(QLatin1Char('N')) ? QStringLiteral("number") : QStringLiteral("text");
}

QString columnFormat(const QString &type)
{
    if (type == QLatin1String("S")) {
        return QStringLiteral("text");
    }
    if (type == QLatin1String("D")) {
        return QStringLiteral("date8");
    }
    return type == QLatin1String("C") ? QStringLiteral("bool") : type;
}
} // namespace

void tst_BookPrintTemplates::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_printtpl"));
}

void tst_BookPrintTemplates::cleanupTestCase()
{
    m_book.drop();
}

QStringList tst_BookPrintTemplates::templateFaults(CDatabase &db, const QString &form, int slot)
{
    QStringList faults;
    const QByteArray bytes = storedTemplate(db, form, slot);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(bytes, &error).object();
    if (error.error != QJsonParseError::NoError ||
        doc.value(QLatin1String("format")).toString() != QLatin1String("qv-report") ||
        doc.value(QLatin1String("version")).toInt() != 1) {
        return {QStringLiteral("not a qv-report template of version 1")};
    }
    if (doc.value(QLatin1String("name")).toString() != form) {
        faults << QStringLiteral("named %1").arg(doc.value(QLatin1String("name")).toString());
    }

    QHash<QString, Caption> header, grid;
    QStringList shownGrid;
    CRecordset rs = db.query(QStringLiteral("select 显示名, 表头, 显示, 合计, 类型 from sys_tbcolumn where 表名 = ? "
                                            "order by 表头, 顺序"),
                             {form});
    while (rs.next()) {
        const Caption c{rs.value(1).toInt() == 1, rs.value(2).toInt() == 1, rs.value(3).toInt() == 1,
                        rs.value(4).toString()};
        (c.header ? header : grid).insert(rs.value(0).toString(), c);
        if (!c.header && c.shown) {
            shownGrid << rs.value(0).toString();
        }
    }
    const auto checkHeaderName = [&](const QString &name, const QString &where) {
        if (!header.contains(name)) {
            faults << QStringLiteral("%1: %2 is no header caption").arg(where, name);
        } else if (!header.value(name).shown) {
            faults << QStringLiteral("%1: %2 is hidden").arg(where, name);
        }
    };

    const QJsonObject bands = doc.value(QLatin1String("bands")).toObject();
    const QJsonArray columns = bands.value(QLatin1String("detail")).toObject().value(QLatin1String("grid")).toObject()
                                   .value(QLatin1String("columns")).toArray();
    QStringList listed;
    for (const QJsonValue &v : columns) {
        const QJsonObject col = v.toObject();
        const QString name = col.value(QLatin1String("name")).toString();
        listed << name;
        if (!grid.contains(name) || col.value(QLatin1String("field")).toString() != name) {
            faults << QStringLiteral("column %1 is no grid caption").arg(name);
        } else if (col.value(QLatin1String("format")).toString() != columnFormat(grid.value(name).type)) {
            faults << QStringLiteral("column %1 formats as %2")
                          .arg(name, col.value(QLatin1String("format")).toString());
        }
    }
    if (listed != shownGrid) {
        faults << QStringLiteral("grid lists %1, the form shows %2").arg(listed.join(u','), shownGrid.join(u','));
    }

    static const QRegularExpression placeholder(QStringLiteral("\\[#(.*?)#\\]"));
    static const QStringList builtIns = {QStringLiteral("页码"), QStringLiteral("页数"), QStringLiteral("打印日期")};
    QStringList totals, footerNames;
    for (auto band = bands.begin(); band != bands.end(); ++band) {
        const QJsonArray controls = band.value().toObject().value(QLatin1String("controls")).toArray();
        for (const QJsonValue &v : controls) {
            const QJsonObject c = v.toObject();
            const QString kind = c.value(QLatin1String("kind")).toString();
            if (kind == QLatin1String("field")) {
                checkHeaderName(c.value(QLatin1String("field")).toString(), band.key());
            } else if (kind == QLatin1String("total")) {
                const QString name = c.value(QLatin1String("field")).toString();
                totals << name;
                if (!grid.value(name).summed || c.value(QLatin1String("alignTo")).toString() != name) {
                    faults << QStringLiteral("total %1 is no summed grid column").arg(name);
                }
            } else if (kind == QLatin1String("text")) {
                auto it = placeholder.globalMatch(c.value(QLatin1String("text")).toString());
                while (it.hasNext()) {
                    const QString name = it.next().captured(1);
                    if (!builtIns.contains(name)) {
                        checkHeaderName(name, band.key());
                        if (band.key() == QLatin1String("pageFooter")) {
                            footerNames << name;
                        }
                    }
                }
            }
        }
    }
    QStringList summed;
    for (const QString &name : std::as_const(shownGrid)) {
        if (grid.value(name).summed) {
            summed << name;
        }
    }
    if (totals != summed) {
        faults << QStringLiteral("totals %1, the form sums %2").arg(totals.join(u','), summed.join(u','));
    }
    if (footerNames != QStringList{QStringLiteral("制单"), QStringLiteral("审核人")}) {
        faults << QStringLiteral("footer names %1").arg(footerNames.join(u','));
    }

    for (const QJsonValue &v : doc.value(QLatin1String("fields")).toArray()) {
        const QString name = v.toObject().value(QLatin1String("name")).toString();
        const QHash<QString, Caption> &rows = header.contains(name) ? header : grid;
        if (!rows.contains(name)) {
            faults << QStringLiteral("field %1 is no caption").arg(name);
        } else if (v.toObject().value(QLatin1String("type")).toString() != fieldType(rows.value(name).type)) {
            faults << QStringLiteral("field %1 has type %2")
                          .arg(name, v.toObject().value(QLatin1String("type")).toString());
        }
    }
    return faults;
}

void tst_BookPrintTemplates::templateFitsItsForm_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("paper");
    for (const QString &form : kForms) {
        QTest::addRow("%s A4", qPrintable(form)) << form << 1 << QStringLiteral("A4 portrait");
        QTest::addRow("%s A5", qPrintable(form)) << form << 2 << QStringLiteral("A5 landscape");
    }
}

void tst_BookPrintTemplates::templateFitsItsForm()
{
    QFETCH(QString, form);
    QFETCH(int, slot);
    QFETCH(QString, paper);
    CDatabase &db = m_book.db();
    const QByteArray stored = storedTemplate(db, form, slot);
    // the book holds the checked-in file byte for byte
    QFile file(QStringLiteral(QV_SOURCE_DIR "/db/templates/%1.%2.json").arg(form).arg(slot));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(stored, file.readAll());

    // the engine reads it, and writes it back byte for byte
    const CResultOf<CReportDocument> loaded = CReportDocument::load(stored);
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    QCOMPARE(loaded.value.save(), stored);

    const QStringList faults = templateFaults(db, form, slot);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    const QJsonObject doc = QJsonDocument::fromJson(stored).object();
    const QJsonObject page = doc.value(QLatin1String("page")).toObject();
    QCOMPARE(page.value(QLatin1String("paper")).toString() + u' ' + page.value(QLatin1String("orientation")).toString(),
             paper);
    const QJsonObject bands = doc.value(QLatin1String("bands")).toObject();
    const QJsonArray title =
        bands.value(QLatin1String("title")).toObject().value(QLatin1String("controls")).toArray();
    QCOMPARE(title.size(), 1);
    QCOMPARE(title.first().toObject().value(QLatin1String("text")).toString(), form);
    QVERIFY(stored.contains("第[#页码#]页 共[#页数#]页"));
}

void tst_BookPrintTemplates::columnTitlesFitTheirCells()
{
    QFETCH(QString, form);
    QFETCH(int, slot);
    const CResultOf<CReportDocument> loaded = CReportDocument::load(storedTemplate(m_book.db(), form, slot));
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    const CReportDocument &d = loaded.value;

    // measured as the renderer measures: the bold grid font on a PDF device, the cell less its padding
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("m.pdf")));
    writer.setResolution(1200);
    const double dotsPerCm = 1200 / 2.54;
    QFont font = CReportRenderer::deviceFont(d.grid.hasFont ? d.grid.font : d.page.font);
    font.setBold(true);
    const QFontMetricsF fm(font, &writer);
    constexpr double kCellPadX = 0.08;
    double weights = 0;
    for (const CReportDocument::Column &c : d.grid.columns) {
        weights += c.visible ? c.width : 0;
    }
    QStringList faults;
    for (const CReportDocument::Column &c : d.grid.columns) {
        if (!c.visible) {
            continue;
        }
        const double room = (c.width / weights * d.page.printableWidth() - 2 * kCellPadX) * dotsPerCm;
        double widest = 0;
        for (const QString &line : c.title.split(QLatin1Char('\n'))) {
            widest = std::max(widest, fm.horizontalAdvance(line));
        }
        const double height = fm.boundingRect(QRectF(0, 0, room, 1e9), Qt::TextWordWrap, c.title).height();
        if (widest > room || height > d.grid.titleHeight * dotsPerCm) {
            faults << QStringLiteral("%1: %2 x %3 cm in %4 x %5 cm")
                          .arg(c.name)
                          .arg(widest / dotsPerCm, 0, 'f', 2)
                          .arg(height / dotsPerCm, 0, 'f', 2)
                          .arg(room / dotsPerCm, 0, 'f', 2)
                          .arg(d.grid.titleHeight, 0, 'f', 2);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_BookPrintTemplates::checkFindsDictionaryChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("fault");
    QTest::newRow("header caption renamed") << "update sys_tbcolumn set 显示名 = '仓库' where 表名 = '采购入库单' "
                                               "and 表头 = 1 and 显示名 = '入库仓'"
                                            << "入库仓 is no header caption";
    QTest::newRow("printed header hidden")
        << "update sys_tbcolumn set 显示 = 0 where 表名 = '采购入库单' and 表头 = 1 and 显示名 = '审核人'"
        << "pageFooter: 审核人 is hidden";
    QTest::newRow("grid column hidden")
        << "update sys_tbcolumn set 显示 = 0 where 表名 = '采购入库单' and 表头 = 0 and 显示名 = '批号'"
        << "grid lists";
    QTest::newRow("grid caption renamed")
        << "update sys_tbcolumn set 显示名 = '实收数量' where 表名 = '采购入库单' and 表头 = 0 and 显示名 = '数量'"
        << "column 数量 is no grid caption";
    QTest::newRow("sum dropped") << "update sys_tbcolumn set 合计 = 0 where 表名 = '采购入库单' and 表头 = 0 "
                                    "and 显示名 = '金额'"
                                 << "total 金额 is no summed grid column";
    QTest::newRow("type changed") << "update sys_tbcolumn set 类型 = 'NJ' where 表名 = '采购入库单' and 表头 = 0 "
                                     "and 显示名 = '单价'"
                                  << "column 单价 formats as ND";
    QTest::newRow("template damaged")
        << "update reportlist set reportlist_bbnr1 = convert_to('{\"format\": \"other\"}', 'UTF8') "
           "where reportlist_bbmc = '采购入库单'"
        << "not a qv-report template";
}

void tst_BookPrintTemplates::checkFindsDictionaryChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, fault);
    CDatabase &db = m_book.db();
    db.begin();
    QStringList faults;
    try {
        db.execute(change);
        faults = templateFaults(db, QStringLiteral("采购入库单"), 1);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    const bool found = std::any_of(faults.cbegin(), faults.cend(), [&](const QString &f) { return f.contains(fault); });
    QVERIFY2(found, qPrintable(faults.join(u'\n')));
}

void tst_BookPrintTemplates::otherFormsAndReportsHaveNone()
{
    CDatabase &db = m_book.db();
    QStringList withTemplates, without;
    CRecordset rs = db.query(QStringLiteral("select reportlist_bbmc, reportlist_bbnr1 is not null, "
                                            "reportlist_bbnr2 is not null from reportlist order by reportlist_bbmc"));
    while (rs.next()) {
        const bool one = rs.value(1).toBool(), two = rs.value(2).toBool();
        if (kReportTemplates.contains(rs.value(0).toString())) {
            QVERIFY2(one && !two, qPrintable(rs.value(0).toString())); // a report prints with slot 1 alone
            continue;
        }
        QVERIFY2(one == two, qPrintable(rs.value(0).toString()));
        (one ? withTemplates : without) << rs.value(0).toString();
    }
    QStringList forms = kForms;
    forms.sort();
    withTemplates.sort();
    QCOMPARE(withTemplates, forms);
    without.sort();
    QStringList others = {QStringLiteral("库存余额月报"),     QStringLiteral("物料收发存汇总表"),
                          QStringLiteral("供应商往来余额汇总表"), QStringLiteral("客户往来余额汇总表"),
                          QStringLiteral("供应商往来余额明细账"), QStringLiteral("客户往来余额明细账")};
    others.sort();
    QCOMPARE(without, others);
}

void tst_BookPrintTemplates::reportListShowsSlotOne()
{
    CDatabase &db = m_book.db();
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from reportlist r join report_list v using (reportlist_bbmc) "
                                      "where v.reportlist_bbnr is not distinct from r.reportlist_bbnr1"))
                 .toInt(),
             db.scalar(QStringLiteral("select count(*) from reportlist")).toInt());
    QCOMPARE(db.scalar(QStringLiteral("select reportlist_bbnr from report_list where reportlist_bbmc = ?"),
                       {QStringLiteral("销售订单")})
                 .toByteArray(),
             storedTemplate(db, QStringLiteral("销售订单"), 1));
}

QTEST_MAIN(tst_BookPrintTemplates)
#include "tst_BookPrintTemplates.moc"
