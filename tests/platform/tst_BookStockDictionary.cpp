#include "CColumnDictionary.h"
#include "CControlBinding.h"
#include "CControlFieldTable.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDecimal.h"
#include "CGridFormulas.h"
#include "CGridModel.h"
#include "CStatementBuilder.h"
#include "CTestBook.h"

#include <QObject>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

// The forms of the stock, order and invoice documents as a new book defines them: every form keeps the
// contract of the document grid, a document written and read through the statement builders
// shows names and stores codes, the grid formulas compute the amounts, the reference relations
// pick the right orders once their placeholders are expanded, the open-quantity views count
// what audited receipts and issues took from each order line, the invoices are offered the
// audited lines of their partner and ink that no invoice has matched, and their query lists keep
// the types that share a table apart.
class tst_BookStockDictionary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formKeepsTheGridContract_data();
    void formKeepsTheGridContract();
    void documentRoundTripsThroughTheBuilders_data();
    void documentRoundTripsThroughTheBuilders();
    void formulasComputeAmounts_data();
    void formulasComputeAmounts();
    void referenceConditionsPickTheOrders_data();
    void referenceConditionsPickTheOrders();
    void openQuantitiesOfOrderLines_data();
    void openQuantitiesOfOrderLines();
    void invoicesTakeUnmatchedLines_data();
    void invoicesTakeUnmatchedLines();
    void invoiceQueryListsShowTheirType_data();
    void invoiceQueryListsShowTheirType();

private:
    struct Type
    {
        QString code, header, lines, quantity;
    };
    Type typeOf(const QString &form);
    // The reference relation form <- source of an ink: its fixed condition, its partner condition with
    // the form's partner control showing partner, and the source's code; nothing without a row.
    struct Relation
    {
        QString fixed, byPartner, sourceCode;
        int rows = 0;
    };
    Relation relation(const QString &form, const QString &source, const QString &partner, int red = 0);
    static const CColumnDef *byCaption(const QList<CColumnDef> &rows, const QString &caption);
    CTestBook m_book;
};

namespace {
const QStringList kForms = {
    QStringLiteral("采购入库单"), QStringLiteral("委外回收单"), QStringLiteral("完工入库单"),
    QStringLiteral("其他入库单"), QStringLiteral("盘盈入库单"), QStringLiteral("金额调整单"),
    QStringLiteral("销售出库单"), QStringLiteral("领料出库单"), QStringLiteral("其他出库单"),
    QStringLiteral("盘亏出库单"), QStringLiteral("委外出库单"), QStringLiteral("调拨移库单"),
    QStringLiteral("形态转换单"), QStringLiteral("采购订单"),   QStringLiteral("销售订单"),
    QStringLiteral("采购发票"),   QStringLiteral("委外发票"),   QStringLiteral("销售发票"),
};

// the display value a header lookup field takes in the fixture, by lookup code and caption
QString shownValue(const CColumnDef &row, const QString &form)
{
    const QString code = row.lookupCode.trimmed();
    if (code == QLatin1String("DJLX")) {
        return form;
    }
    if (code == QLatin1String("GYSBZ") || code == QLatin1String("DWBZ")) {
        return QStringLiteral("甲供应商");
    }
    if (code == QLatin1String("KHBZ")) {
        return QStringLiteral("乙客户");
    }
    if (code == QLatin1String("BMBZ")) {
        return QStringLiteral("采购部");
    }
    if (code == QLatin1String("ZYBZ")) {
        return QStringLiteral("张三");
    }
    if (code == QLatin1String("CKBZ")) {
        return row.caption == QStringLiteral("出库仓") ? QStringLiteral("一号仓") : QStringLiteral("二号仓");
    }
    return QString();
}

void fillFixture(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh)
values ('S01', '甲供应商', '01'), ('S02', '丙供应商', '01'), ('S03', 'O''Neil', '01'),
       ('C01', '乙客户', '02'), ('C02', '丁客户', '02'), ('C03', 'O''Hara', '02');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '一号仓'), ('02', '二号仓');
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '采购部');
insert into lszyzd (lszyzd_bh, lszyzd_mc) values ('001', '张三');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs, lswlzd_mblb)
values ('M001', '螺栓', 'M8x40', 2, 'YS');
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('YS01', 'YS', '红色');
)"));
}
} // namespace

void tst_BookStockDictionary::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookstockdictionary"));
    fillFixture(m_book.db());
}

void tst_BookStockDictionary::cleanupTestCase()
{
    m_book.drop();
}

tst_BookStockDictionary::Type tst_BookStockDictionary::typeOf(const QString &form)
{
    CRecordset rs = m_book.db().query(
        QStringLiteral("select iobdzd_bh, iobdzd_htable, iobdzd_ftable, iobdzd_slzd from iobdzd where iobdzd_mc = ?"),
        {form});
    if (!rs.next()) {
        return {};
    }
    return {rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
}

tst_BookStockDictionary::Relation tst_BookStockDictionary::relation(const QString &form, const QString &source,
                                                                    const QString &partner, int red)
{
    Relation r;
    CRecordset rs = m_book.db().query(QStringLiteral("select ioyygx_gltj, ioyygx_zdtj, ioyygx_czbh from ioyygx "
                                                     "where ioyygx_bdmc = ? and ioyygx_czmc = ? and ioyygx_czlx = 'CZ' "
                                                     "and ioyygx_hzbz = ?"),
                                      {form, source, red});
    while (rs.next()) {
        if (r.rows++ == 0) {
            r.fixed = rs.text(0);
            r.byPartner = rs.text(1);
            r.sourceCode = rs.text(2);
        }
    }
    QObject partnerControl;
    partnerControl.setProperty("text", partner);
    const CControlBinding::FieldMap fields{{typeOf(form).header + QStringLiteral("_DWBH"), &partnerControl}};
    r.byPartner = CControlBinding::ExpandFieldPlaceholders(fields, r.byPartner);
    return r;
}

const CColumnDef *tst_BookStockDictionary::byCaption(const QList<CColumnDef> &rows, const QString &caption)
{
    for (const CColumnDef &row : rows) {
        if (row.caption == caption) {
            return &row;
        }
    }
    return nullptr;
}

void tst_BookStockDictionary::formKeepsTheGridContract_data()
{
    QTest::addColumn<QString>("form");
    for (const QString &form : kForms) {
        QTest::newRow(form.toUtf8().constData()) << form;
    }
}

// What the document form and its service rely on: the header's key and ten role fields, every
// header field bound to a control, the grid's key, serial, entry, material, feature, batch and
// both quantities, its columns 1..n, and the cost read-only where costing writes it.
void tst_BookStockDictionary::formKeepsTheGridContract()
{
    QFETCH(QString, form);
    CDatabase &db = m_book.db();
    const Type type = typeOf(form);
    QVERIFY2(!type.header.isEmpty() && !type.lines.isEmpty(), "the type has its tables");
    const QList<CColumnDef> header = CColumnDictionary::shared().columns(db, form, CColumnDictionary::Part::Header);
    const QList<CColumnDef> grid = CColumnDictionary::shared().columns(db, form, CColumnDictionary::Part::Grid);

    const auto field = [](const CColumnDef &row) { return row.field.trimmed().toUpper(); };
    QStringList headerFields;
    int keys = 0;
    for (const CColumnDef &row : header) {
        headerFields << field(row);
        keys += row.key ? 1 : 0;
        QVERIFY2(CControlFieldTable::controlId(row.field) != 0, qPrintable(row.caption + " is bound to no control"));
        QVERIFY2(field(row).startsWith(type.header + QLatin1Char('_')), qPrintable(row.caption));
    }
    QCOMPARE(keys, 1);
    const CColumnDef *serial = byCaption(header, QStringLiteral("流水号"));
    QVERIFY(serial && serial->key && serial->inserted && field(*serial) == type.header + QStringLiteral("_LSBH"));
    for (const char *role : {"LSBH", "SJDH", "PJLX", "ZDR", "YWRQ", "DJLY", "HZBZ", "SHBZ", "ZY", "SHR"}) {
        QVERIFY2(headerFields.contains(type.header + QLatin1Char('_') + QLatin1String(role)), role);
    }
    const CColumnDef *title = byCaption(header, QStringLiteral("单据类型"));
    QVERIFY(title && title->lookupValue && !title->joinLookup.isEmpty() && title->inserted && !title->clearedOnNew);
    QCOMPARE(title->lookupTable.toUpper(), QStringLiteral("IOBDZD"));
    QCOMPARE(title->lookupKeyColumn.toUpper(), QStringLiteral("IOBDZD_BH"));
    QCOMPARE(title->lookupShownColumn.toUpper(), QStringLiteral("IOBDZD_MC"));
    const CColumnDef *audit = byCaption(header, QStringLiteral("审核"));
    QVERIFY(audit && audit->type == CColumnDef::Type::Check && !audit->updated && !audit->inserted);

    for (int i = 0; i < grid.size(); ++i) {
        QCOMPARE(grid.at(i).order, i + 1);
    }
    const auto line = [&](const char *caption, const QString &suffix) -> const CColumnDef * {
        const CColumnDef *row = byCaption(grid, QString::fromUtf8(caption));
        return row && field(*row) == type.lines + QLatin1Char('_') + suffix ? row : nullptr;
    };
    const CColumnDef *fid = line("fid", QStringLiteral("ID"));
    QVERIFY(fid && fid->key && !fid->shown && fid->fixedColumn && !fid->inserted);
    QCOMPARE(std::count_if(grid.cbegin(), grid.cend(), [](const CColumnDef &r) { return r.key; }), 1);
    const CColumnDef *lineSerial = line("流水号", QStringLiteral("LSBH"));
    QVERIFY(lineSerial && !lineSerial->shown && lineSerial->fixedColumn && lineSerial->inserted);
    QVERIFY(line("分录号", QStringLiteral("FLH")));
    const CColumnDef *material = line("物料编号", QStringLiteral("WLBH"));
    QVERIFY(material && material->lookupCode == QLatin1String("WLBZ") && !material->lookupValue);
    const CColumnDef *feature = line("特征项", QStringLiteral("MBBH"));
    QVERIFY(feature && feature->lookupCode == QLatin1String("MBBZ"));
    QVERIFY(line("批号", QStringLiteral("PCH")));
    const CColumnDef *quantity = byCaption(grid, QStringLiteral("数量"));
    QVERIFY(quantity && field(*quantity) == type.quantity.toUpper() && quantity->type == CColumnDef::Type::Quantity);
    const CColumnDef *aux = byCaption(grid, QStringLiteral("辅数"));
    QVERIFY(aux && aux->type == CColumnDef::Type::AuxQuantity);
    QVERIFY(line("参照流水号", QStringLiteral("CZLSBH")) && line("参照分录号", QStringLiteral("CZFLH")));
    const CColumnDef *state = line("分录状态", QStringLiteral("FLZT"));
    QCOMPARE(state != nullptr, form == QStringLiteral("形态转换单"));
    // costing writes the cost of what leaves stock or moves within it
    const bool costed = type.header.startsWith(QLatin1String("KC")) && type.header != QLatin1String("KCRKD1");
    for (const CColumnDef &row : grid) {
        const QString f = field(row);
        if (f == type.lines + QStringLiteral("_DJ") || f == type.lines + QStringLiteral("_JE")) {
            QVERIFY2(row.readOnly == costed, qPrintable(row.caption));
        }
    }
}

void tst_BookStockDictionary::documentRoundTripsThroughTheBuilders_data()
{
    formKeepsTheGridContract_data();
}

// A document written by the builders from its controls and one grid line and read back by the
// form's load queries: lookups show their names and store their codes, the title stores the type
// code, the line shows the material's name and specification; an update of the line touches it.
void tst_BookStockDictionary::documentRoundTripsThroughTheBuilders()
{
    QFETCH(QString, form);
    CDatabase &db = m_book.db();
    const Type type = typeOf(form);
    const QList<CColumnDef> header = CColumnDictionary::shared().columns(db, form, CColumnDictionary::Part::Header);
    const QList<CColumnDef> grid = CColumnDictionary::shared().columns(db, form, CColumnDictionary::Part::Grid);
    CStatementBuilder builder(db, {2, 3, 4});

    std::vector<std::unique_ptr<QObject>> owned;
    QHash<QString, QObject *> controls;
    for (const CColumnDef &row : header) {
        auto control = std::make_unique<QObject>();
        if (row.type == CColumnDef::Type::Check) {
            control->setProperty("checkable", true);
            control->setProperty("checked", false);
        } else if (row.lookupValue) {
            control->setProperty("text", shownValue(row, form));
        } else if (row.type == CColumnDef::Type::Date) {
            control->setProperty("text", QStringLiteral("2024.03.05"));
        } else if (row.caption == QStringLiteral("流水号")) {
            control->setProperty("text", QStringLiteral("7"));
        } else {
            control->setProperty("text", row.caption + QStringLiteral("文字"));
        }
        controls.insert(row.field, control.get());
        owned.push_back(std::move(control));
    }
    QStandardItemModel cells(3, grid.last().order + 1);
    const auto setCell = [&](const char *caption, const QString &text) {
        const CColumnDef *row = byCaption(grid, QString::fromUtf8(caption));
        if (row) {
            cells.setData(cells.index(1, row->order), text);
        }
    };
    setCell("流水号", QStringLiteral("7"));
    setCell("分录号", QStringLiteral("00001"));
    setCell("物料编号", QStringLiteral("M001"));
    setCell("特征项", QStringLiteral("红色"));
    setCell("批号", QStringLiteral("B1"));
    setCell("分录状态", QStringLiteral("转换后"));
    setCell("辅数", QStringLiteral("8"));
    setCell("数量", QStringLiteral("4"));
    setCell("单价", QStringLiteral("2.5"));
    setCell("金额", QStringLiteral("10"));
    setCell("备注", QStringLiteral("第一行"));

    db.begin();
    try {
        const CSqlStatement headInsert = builder.insertFromControls(type.header, controls, header);
        QCOMPARE(db.execute(headInsert.sql, headInsert.values), 1);
        const CSqlStatement lineInsert = builder.insertFromGridRow(grid, type.lines, 1, &cells);
        QCOMPARE(db.execute(lineInsert.sql, lineInsert.values), 1);

        // stored: codes
        CRecordset stored = db.query(
            QStringLiteral("select %1_pjlx, %1_ywrq, %1_zdr, %1_shbz from %1 where %1_lsbh = 7").arg(type.header));
        QVERIFY(stored.next());
        QCOMPARE(stored.text(0), type.code);
        QCOMPARE(stored.text(1), QStringLiteral("20240305"));
        QCOMPARE(stored.text(2), QStringLiteral("制单文字"));
        QCOMPARE(stored.value(3).toInt(), 0);

        // shown: names, as the form loads them
        const QString from = builder.joinSelect(form);
        CRecordset head = db.query(QStringLiteral("select * from (select %1 from %2) t where 流水号 = ?")
                                       .arg(builder.selectList(form, QStringLiteral(" and 表头=1"), true, false), from),
                                   {7});
        QVERIFY(head.next());
        QCOMPARE(head.text(QStringLiteral("单据类型")), form);
        for (const CColumnDef &row : header) {
            if (row.lookupValue) {
                QCOMPARE(head.text(row.caption), shownValue(row, form));
            }
        }
        QVERIFY(!head.next());
        const QString lineSelect = QStringLiteral("select * from (select %1 from %2) t where 流水号 = ? order by fid")
                                       .arg(builder.selectList(form, QStringLiteral(" and 表头=0"), true, false), from);
        QString fid;
        {
            CRecordset lines = db.query(lineSelect, {7});
            QVERIFY(lines.next());
            QCOMPARE(lines.text(QStringLiteral("物料编号")), QStringLiteral("M001"));
            QCOMPARE(lines.text(QStringLiteral("物料名称")), QStringLiteral("螺栓"));
            QCOMPARE(lines.text(QStringLiteral("规格型号")), QStringLiteral("M8x40"));
            QCOMPARE(lines.text(QStringLiteral("特征项")), QStringLiteral("红色"));
            QCOMPARE(CDecimal::fromString(lines.text(QStringLiteral("数量"))),
                     CDecimal::fromString(QStringLiteral("4")));
            QCOMPARE(CDecimal::fromString(lines.text(QStringLiteral("辅数"))),
                     CDecimal::fromString(QStringLiteral("8")));
            if (byCaption(grid, QStringLiteral("分录状态"))) {
                QCOMPARE(lines.text(QStringLiteral("分录状态")), QStringLiteral("转换后"));
            }
            fid = lines.text(QStringLiteral("fid"));
            QVERIFY(!lines.next());
        }

        // the stored line, edited
        setCell("fid", fid);
        setCell("数量", QStringLiteral("5"));
        const CSqlStatement lineUpdate = builder.updateFromGridRow(type.lines, grid, 1, &cells);
        QCOMPARE(db.execute(lineUpdate.sql, lineUpdate.values), 1);
        const CSqlStatement headUpdate = builder.updateFromControls(type.header, controls, header);
        QCOMPARE(db.execute(headUpdate.sql, headUpdate.values), 1);
        QCOMPARE(
            CDecimal::fromString(CRecordset::toText(db.scalar(
                QStringLiteral("select %1 from %2 where %2_id = ?").arg(type.quantity, type.lines), {fid.toInt()}))),
            CDecimal::fromString(QStringLiteral("5")));
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
}

void tst_BookStockDictionary::formulasComputeAmounts_data()
{
    // edits in order: "caption=value" is typed (its formulas run), "caption~value" is written by
    // code (the quantity conversion), as the form's after-edit handling does
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("purchase receipt: rate, price, quantity") << "采购入库单"
                                                             << "税率=13;单价=10;数量=3"
                                                             << "含税单价=11.3;金额=30;含税金额=33.9";
    QTest::newRow("purchase receipt: price with tax typed") << "采购入库单"
                                                            << "税率=13;数量=2;含税单价=22.6"
                                                            << "单价=20;金额=40;含税金额=45.2";
    QTest::newRow("purchase receipt: the rate changes") << "采购入库单"
                                                        << "单价=10;数量=3;税率=17"
                                                        << "含税单价=11.7;金额=30;含税金额=35.1";
    QTest::newRow("purchase receipt: auxiliary quantity typed") << "采购入库单"
                                                                << "单价=2.5;数量~8;辅数=16"
                                                                << "金额=20;含税金额=20";
    QTest::newRow("purchase receipt: amount to the cent") << "采购入库单"
                                                          << "单价=0.333;数量=3"
                                                          << "金额=1.00";
    QTest::newRow("purchase receipt: amount typed gives the price")
        << "采购入库单"
        << "税率=13;数量=300;单价=6.8;金额=100"
        << "单价=0.333333;含税单价=0.376666;含税金额=113";
    QTest::newRow("purchase receipt: amount with tax typed gives both prices")
        << "采购入库单"
        << "税率=13;数量=300;单价=6.8;含税金额=3390"
        << "含税单价=11.3;单价=10;金额=3000";
    QTest::newRow("purchase receipt: an amount without a quantity gives no price") << "采购入库单"
                                                                              << "单价=5;金额=100"
                                                                              << "单价=0;含税单价=0;含税金额=0";
    QTest::newRow("outsourced return") << "委外回收单"
                                       << "税率=13;单价=10;数量=3"
                                       << "含税金额=33.9";
    QTest::newRow("purchase order") << "采购订单"
                                    << "税率=13;单价=10;数量=3"
                                    << "含税单价=11.3;金额=30;含税金额=33.9";
    QTest::newRow("sales issue: sales and cost amounts") << "销售出库单"
                                                         << "成本单价~60;税率=13;单价=100;数量=2"
                                                         << "含税单价=113;金额=200;含税金额=226;成本金额=120";
    QTest::newRow("sales order: price with tax typed") << "销售订单"
                                                       << "税率=6;数量=5;含税单价=10.6"
                                                       << "单价=10;金额=50;含税金额=53";
    QTest::newRow("purchase invoice: rate, price, quantity") << "采购发票"
                                                             << "税率=13;单价=10;数量=3"
                                                             << "含税单价=11.3;金额=30;含税金额=33.9";
    QTest::newRow("outsourcing invoice: amount with tax typed") << "委外发票"
                                                                << "税率=13;数量=300;单价=6.8;含税金额=3390"
                                                                << "含税单价=11.3;单价=10;金额=3000";
    QTest::newRow("sales invoice: price with tax typed") << "销售发票"
                                                         << "税率=6;数量=5;含税单价=10.6"
                                                         << "单价=10;金额=50;含税金额=53";
    QTest::newRow("sales invoice: auxiliary quantity typed") << "销售发票"
                                                             << "单价=2.5;数量~8;辅数=16"
                                                             << "金额=20;含税金额=20";
    QTest::newRow("other receipt: typed cost") << "其他入库单"
                                               << "数量=3;单价=4.5"
                                               << "金额=13.5";
    QTest::newRow("other receipt: typed amount gives the cost") << "其他入库单"
                                                                << "数量=4;单价=2;金额=10"
                                                                << "单价=2.5";
    QTest::newRow("sales order: amount typed gives the price") << "销售订单"
                                                               << "税率=13;数量=4;单价=100;金额=500"
                                                               << "单价=125;含税单价=141.25;含税金额=565";
    QTest::newRow("requisition: cost kept with the quantity") << "领料出库单"
                                                              << "单价~7.25;数量=2"
                                                              << "金额=14.5";
    QTest::newRow("transfer") << "调拨移库单"
                              << "单价~3;数量~5;辅数=10"
                              << "金额=15";
    QTest::newRow("conversion") << "形态转换单"
                                << "单价~1.5;数量=4"
                                << "金额=6";
}

void tst_BookStockDictionary::formulasComputeAmounts()
{
    QFETCH(QString, form);
    QFETCH(QString, edits);
    QFETCH(QString, expected);
    CDatabase &db = m_book.db();
    const QList<CColumnDef> columns = CColumnDictionary::shared().columns(db, form, CColumnDictionary::Part::Grid);
    CGridModel grid;
    grid.setCols(columns.last().order + 1);
    grid.setRows(3);
    grid.setFixedRows(1);
    for (const CColumnDef &row : columns) {
        grid.setText(0, row.order, row.caption);
    }
    CGridFormulas formulas(db);
    for (const QString &edit : edits.split(QLatin1Char(';'))) {
        const bool typed = edit.contains(QLatin1Char('='));
        const QStringList parts = edit.split(typed ? QLatin1Char('=') : QLatin1Char('~'));
        const int col = grid.findCol(parts.at(0));
        QVERIFY2(col > 0, qPrintable(parts.at(0)));
        grid.setText(1, col, parts.at(1));
        if (typed) {
            const CResult r = formulas.ApplyFormulas(form, &grid, columns, 1, col);
            QVERIFY2(r.ok, qPrintable(r.message));
        }
    }
    for (const QString &pair : expected.split(QLatin1Char(';'))) {
        const QStringList parts = pair.split(QLatin1Char('='));
        const int col = grid.findCol(parts.at(0));
        QVERIFY2(col > 0, qPrintable(parts.at(0)));
        QVERIFY2(grid.value(1, col) == CDecimal::fromString(parts.at(1)),
                 qPrintable(parts.at(0) + QStringLiteral(": ") + grid.text(1, col)));
    }
}

void tst_BookStockDictionary::referenceConditionsPickTheOrders_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("partner"); // the name the partner control shows
    QTest::addColumn<QString>("serials"); // the source documents offered
    QTest::newRow("purchase: audited orders of the supplier") << "采购入库单"
                                                              << "采购订单"
                                                              << "甲供应商"
                                                              << "1";
    QTest::newRow("purchase: another supplier") << "采购入库单"
                                                << "采购订单"
                                                << "丙供应商"
                                                << "3";
    QTest::newRow("purchase: a name with an apostrophe") << "采购入库单"
                                                         << "采购订单"
                                                         << "O'Neil"
                                                         << "4";
    QTest::newRow("purchase: no supplier chosen") << "采购入库单"
                                                  << "采购订单"
                                                  << ""
                                                  << "";
    QTest::newRow("sales: audited orders of the customer") << "销售出库单"
                                                           << "销售订单"
                                                           << "乙客户"
                                                           << "1";
    QTest::newRow("sales: another customer") << "销售出库单"
                                             << "销售订单"
                                             << "丁客户"
                                             << "3";
    QTest::newRow("sales: a name with an apostrophe") << "销售出库单"
                                                      << "销售订单"
                                                      << "O'Hara"
                                                      << "4";
}

// The candidate query of a reference as the form builds it: the source type's FROM text, the
// relation's fixed condition and its form condition with the partner control's text expanded.
void tst_BookStockDictionary::referenceConditionsPickTheOrders()
{
    QFETCH(QString, form);
    QFETCH(QString, source);
    QFETCH(QString, partner);
    QFETCH(QString, serials);
    CDatabase &db = m_book.db();
    const Type from = typeOf(source);
    const Relation rel = relation(form, source, partner);
    QVERIFY(rel.rows > 0);
    QCOMPARE(rel.sourceCode, from.code);
    const QString &fixed = rel.fixed;
    const QString &condition = rel.byPartner;
    QVERIFY2(!condition.contains(QLatin1Char('@')), qPrintable(condition));

    CStatementBuilder builder(db, {2, 3, 4});
    db.begin();
    QStringList offered;
    try {
        // orders: 1 audited of the first partner, 2 unaudited of the same, 3 and 4 audited of others
        const QString h = from.header;
        const QString partners = h == QLatin1String("CGDD1") ? QStringLiteral("S0") : QStringLiteral("C0");
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_shbz) values "
                                  "(1, 'T1', ?, '20240301', '%2' || '1', 1), (2, 'T2', ?, '20240301', '%2' || '1', 0), "
                                  "(3, 'T3', ?, '20240301', '%2' || '2', 1), (4, 'T4', ?, '20240301', '%2' || '3', 1)")
                       .arg(h, partners),
                   {from.code, from.code, from.code, from.code});
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_flh, %1_wlbh, %1_sl) "
                                  "select s, 1, 'M001', 10 from generate_series(1, 4) s")
                       .arg(from.lines));
        CRecordset rs = db.query(QStringLiteral("select distinct %1_lsbh from %2 where 1=1 and %3 and %4 order by 1")
                                     .arg(h, builder.joinSelect(source), fixed, condition));
        while (rs.next()) {
            offered << rs.text(0);
        }
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(offered.join(QLatin1Char(',')), serials);
}

void tst_BookStockDictionary::openQuantitiesOfOrderLines_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("order");    // header table of the orders; its lines end in 2
    QTest::addColumn<QString>("document"); // header table of the receipts or issues
    QTest::addColumn<QString>("quantity"); // their quantity and auxiliary quantity suffixes
    QTest::addColumn<QString>("aux");
    QTest::addColumn<QString>("code");   // the type that takes over order lines
    QTest::addColumn<QString>("other");  // another type of the same table
    QTest::addColumn<QString>("source"); // the order type's name
    QTest::newRow("purchase orders") << "v_cgdd_open"
                                     << "cgdd1"
                                     << "kcrkd1"
                                     << "sssl"
                                     << "fsssl"
                                     << "A2"
                                     << "A4"
                                     << "采购订单";
    QTest::newRow("sales orders") << "v_xsdd_open"
                                  << "xsdd1"
                                  << "kcckd1"
                                  << "sfsl"
                                  << "fsfsl"
                                  << "B2"
                                  << "B4"
                                  << "销售订单";
}

// Order lines 1 (10) and 2 (5) of order 1. Counted: audited documents of the type made from
// orders. Not counted: an unaudited one, one of another type, and a reversal of the type whose
// source is a document of its own table (its serials are no order's). Line 3 (6) carries 4 over
// from a closed year (JZSL, quantity only) and had 1 taken since.
void tst_BookStockDictionary::openQuantitiesOfOrderLines()
{
    QFETCH(QString, view);
    QFETCH(QString, order);
    QFETCH(QString, document);
    QFETCH(QString, quantity);
    QFETCH(QString, aux);
    QFETCH(QString, code);
    QFETCH(QString, other);
    QFETCH(QString, source);
    CDatabase &db = m_book.db();
    QString orderLines = order;
    orderLines.chop(1);
    orderLines += QLatin1Char('2');
    QString lines = document;
    lines.chop(1);
    lines += QLatin1Char('2');
    QStringList rows;
    db.begin();
    try {
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_pjlx, %1_ywrq, %1_shbz) "
                                  "select 1, iobdzd_bh, '20240301', 1 from iobdzd where iobdzd_mc = ?")
                       .arg(order),
                   {source});
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_flh, %1_wlbh, %1_sl, %1_fsl, %1_jzsl) "
                                  "values (1, 1, 'M001', 10, 20, 0), (1, 2, 'M001', 5, 10, 0), "
                                  "(1, 3, 'M001', 6, 12, 4)")
                       .arg(orderLines));
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_pjlx, %1_ywrq, %1_shbz, %1_djly) values "
                                  "(11, ?, '20240302', 1, ?), (12, ?, '20240302', 0, ?), (13, ?, '20240303', 1, ?), "
                                  "(14, ?, '20240303', 1, ''), (15, ?, '20240304', 1, ?)")
                       .arg(document),
                   {code, source, code, source, code, source, other, code,
                    db.scalar(QStringLiteral("select iobdzd_mc from iobdzd "
                                             "where iobdzd_bh = ?"),
                              {code})});
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_wlbh, %1_czlsbh, %1_czflh, %1_%2, %1_%3) values "
                                  "(11, 'M001', 1, 1, 4, 8), (12, 'M001', 1, 1, 3, 6), (13, 'M001', 1, 2, 5, 10), "
                                  "(13, 'M001', 1, 1, 1, 2), (14, 'M001', 1, 1, 100, 200), (15, 'M001', 1, 1, -2, -4), "
                                  "(11, 'M001', 1, 3, 1, 2)")
                       .arg(lines, quantity, aux));
        CRecordset rs = db.query(QStringLiteral("select dd_flh, dd_sl, dd_zxsl, dd_wzxsl, dd_fsl, dd_zxfsl, dd_wzxfsl "
                                                "from %1 where dd_lsbh = 1 order by dd_flh")
                                     .arg(view));
        while (rs.next()) {
            QStringList values;
            for (int i = 0; i < 7; ++i) {
                values << CDecimal::fromString(rs.text(i)).toString(0);
            }
            rows << values.join(QLatin1Char('/'));
        }
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    // entry / ordered / taken / open, then the same of the auxiliary quantity
    QCOMPARE(rows, QStringList({QStringLiteral("1/10/5/5/20/10/10"), QStringLiteral("2/5/5/0/10/10/0"),
                                QStringLiteral("3/6/5/1/12/2/10")}));
}

void tst_BookStockDictionary::invoicesTakeUnmatchedLines_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("partner"); // the name the invoice's partner control shows
    QTest::addColumn<QString>("lines");   // the source lines offered, serial/entry
    QTest::addColumn<int>("red");         // the invoice's ink
    QTest::newRow("purchase: the supplier's audited receipts") << "采购发票"
                                                               << "采购入库单"
                                                               << "甲供应商"
                                                               << "21/1,21/2" << 0;
    QTest::newRow("purchase: another supplier") << "采购发票"
                                                << "采购入库单"
                                                << "丙供应商"
                                                << "25/1" << 0;
    QTest::newRow("purchase: a name with an apostrophe") << "采购发票"
                                                         << "采购入库单"
                                                         << "O'Neil"
                                                         << "27/1" << 0;
    QTest::newRow("purchase: a name that tries SQL") << "采购发票"
                                                     << "采购入库单"
                                                     << "x' or '1'='1"
                                                     << "" << 0;
    QTest::newRow("purchase: no supplier chosen") << "采购发票"
                                                  << "采购入库单"
                                                  << ""
                                                  << "" << 0;
    QTest::newRow("outsourcing: the supplier's returns") << "委外发票"
                                                         << "委外回收单"
                                                         << "甲供应商"
                                                         << "21/1,21/2" << 0;
    QTest::newRow("outsourcing: another supplier") << "委外发票"
                                                   << "委外回收单"
                                                   << "丙供应商"
                                                   << "25/1" << 0;
    QTest::newRow("sales: the customer's audited issues") << "销售发票"
                                                          << "销售出库单"
                                                          << "乙客户"
                                                          << "21/1,21/2" << 0;
    QTest::newRow("sales: another customer") << "销售发票"
                                             << "销售出库单"
                                             << "丁客户"
                                             << "25/1" << 0;
    QTest::newRow("sales: a name with an apostrophe") << "销售发票"
                                                      << "销售出库单"
                                                      << "O'Hara"
                                                      << "27/1" << 0;
    QTest::newRow("purchase, red: the supplier's red receipts") << "采购发票"
                                                                << "采购入库单"
                                                                << "甲供应商"
                                                                << "29/1" << 1;
    QTest::newRow("outsourcing, red: the supplier's red returns") << "委外发票"
                                                                  << "委外回收单"
                                                                  << "甲供应商"
                                                                  << "29/1" << 1;
    QTest::newRow("sales, red: the customer's red issues") << "销售发票"
                                                           << "销售出库单"
                                                           << "乙客户"
                                                           << "29/1" << 1;
    QTest::newRow("sales, red: another customer") << "销售发票"
                                                  << "销售出库单"
                                                  << "丁客户"
                                                  << "" << 1;
}

// The candidate statement of an invoice reference as the form builds it: the 参照<S> list over
// the source type's FROM text, the relation's fixed condition and its partner condition with the
// invoice header's partner control expanded. Documents of the source's table: 21 audited (two
// lines), 22 unaudited, 23 already matched by an invoice, 24 and 28 of the sibling type (purchase
// receipts and outsourced returns swap; an outsourced issue for sales), 25 another partner, 26
// another type, 27 a partner with an apostrophe, 29 a red document (a return), which only the
// red invoice's relation offers.
void tst_BookStockDictionary::invoicesTakeUnmatchedLines()
{
    QFETCH(QString, form);
    QFETCH(QString, source);
    QFETCH(QString, partner);
    QFETCH(QString, lines);
    QFETCH(int, red);
    CDatabase &db = m_book.db();
    const Type from = typeOf(source);
    const bool sales = from.header == QLatin1String("KCCKD1");
    const Relation rel = relation(form, source, partner, red);
    QCOMPARE(rel.rows, 1);
    QCOMPARE(rel.sourceCode, from.code);
    const QString &fixed = rel.fixed;
    // the invoice moves stock: one relation per ink, and no reversal
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(ioyygx_czlx || ioyygx_hzbz, ',' order by ioyygx_hzbz) "
                                      "from ioyygx where ioyygx_bdmc = ?"),
                       {form})
                 .toString(),
             QStringLiteral("CZ0,CZ1"));
    const QString &condition = rel.byPartner;
    QVERIFY2(!condition.contains(QLatin1Char('@')), qPrintable(condition));

    CStatementBuilder builder(db, {2, 3, 4});
    const QString list = builder.selectList(QStringLiteral("参照") + source, {}, true, false);
    QVERIFY(!list.isEmpty());
    db.begin();
    QStringList captions;
    QStringList offered;
    QStringList firstLine;
    try {
        const QString h = from.header;
        const QString own = from.code;
        // the sibling type of a supplier's receipts, or another issue type
        const QString other = sales      ? QStringLiteral("B6")
            : own == QLatin1String("A2") ? QStringLiteral("A7")
                                         : QStringLiteral("A2");
        const QString another = sales ? QStringLiteral("B4") : QStringLiteral("A4");
        const QString p = sales ? QStringLiteral("C0") : QStringLiteral("S0");
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_shbz, %1_gjbz) "
                                  "values (21, 'D21', ?, '20240301', '%2' || '1', 1, 0), "
                                  "(22, 'D22', ?, '20240301', '%2' || '1', 0, 0), "
                                  "(23, 'D23', ?, '20240301', '%2' || '1', 1, 1), "
                                  "(24, 'D24', ?, '20240301', '%2' || '1', 1, 0), "
                                  "(25, 'D25', ?, '20240302', '%2' || '2', 1, 0), "
                                  "(26, 'D26', ?, '20240302', '%2' || '1', 1, 0), "
                                  "(27, 'D27', ?, '20240302', '%2' || '3', 1, 0), "
                                  "(28, 'D28', ?, '20240302', '%2' || '2', 1, 0)")
                       .arg(h, p),
                   {own, own, own, other, own, another, own, other});
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_shbz, %1_gjbz, "
                                  "%1_hzbz) values (29, 'D29', ?, '20240303', '%2' || '1', 1, 0, 1)")
                       .arg(h, p),
                   {own});
        // every document a line of 4 (aux 8), 21 a second line; the prices of the line's own kind
        const QString quantity = from.quantity.section(QLatin1Char('_'), 1).toLower();
        db.execute(
            QStringLiteral("insert into %1 (%1_lsbh, %1_flh, %1_wlbh, %1_%2, %1_f%2, %1_slv, %1_%3dj, %1_%3hsdj) "
                           "select s, 1, 'M001', 4, 8, 13, 2.5, 2.825 from generate_series(21, 29) s "
                           "union all select 21, 2, 'M001', 6, 12, 13, 3, 3.39")
                .arg(from.lines, quantity, sales ? QStringLiteral("xs") : QString()));
        CRecordset rs = db.query(QStringLiteral("select * from (select %1 from %2 where 1=1 and (%3) and (%4)) q "
                                                "order by \"参照流水号\"::int, \"参照分录号\"::int")
                                     .arg(list, builder.joinSelect(source), fixed, condition));
        for (int i = 0; i < rs.fieldCount(); ++i) {
            captions << rs.fieldName(i);
        }
        while (rs.next()) {
            offered << rs.text(QStringLiteral("参照流水号")) + QLatin1Char('/') + rs.text(QStringLiteral("参照分录号"));
            if (firstLine.isEmpty()) {
                for (const char *c :
                     {"物料编号", "物料名称", "规格型号", "辅数", "数量", "单价", "税率", "含税单价", "单据号"}) {
                    firstLine << CRecordset::plainDecimal(rs.text(QString::fromUtf8(c)));
                }
            }
        }
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(offered.join(QLatin1Char(',')), lines);
    // the source's number and date lead, then the material, the quantities before the prices, the
    // source's keys as 参照 keys
    QCOMPARE(captions,
             (QStringList{"单据号", "日期", "物料编号", "物料名称", "规格型号", "特征项", "批号", "辅数", "数量",
                          "单价", "税率", "含税单价", "参照流水号", "参照分录号"}));
    // what the reference carries lands by caption in the invoice's grid, the source keys in its own
    const QList<CColumnDef> grid = CColumnDictionary::shared().columns(db, form, CColumnDictionary::Part::Grid);
    for (const QString &caption : std::as_const(captions)) {
        const CColumnDef *column = byCaption(grid, caption);
        QVERIFY2(column || caption == QStringLiteral("单据号") || caption == QStringLiteral("日期"),
                 qPrintable(caption));
    }
    const QString invoiceLines = typeOf(form).lines;
    QCOMPARE(byCaption(grid, QStringLiteral("参照流水号"))->field.toUpper(), invoiceLines + QStringLiteral("_CZLSBH"));
    QCOMPARE(byCaption(grid, QStringLiteral("参照分录号"))->field.toUpper(), invoiceLines + QStringLiteral("_CZFLH"));
    if (!offered.isEmpty()) {
        QCOMPARE(firstLine,
                 (QStringList{"M001", "螺栓", "M8x40", "8", "4", "2.5", "13", "2.825",
                              QStringLiteral("D") + offered.first().section(QLatin1Char('/'), 0, 0)}));
    }
}

void tst_BookStockDictionary::invoiceQueryListsShowTheirType_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("row"); // the one line listed: serial/type/partner/material name/quantity/amount
    QTest::newRow("purchase") << "采购发票"
                              << "31/采购发票/甲供应商/螺栓/4/10";
    QTest::newRow("outsourcing, sharing the purchase invoices' tables") << "委外发票"
                                                                        << "32/委外发票/甲供应商/螺栓/5/12.5";
    QTest::newRow("sales") << "销售发票"
                           << "31/销售发票/乙客户/螺栓/6/15";
}

// The find command lists a type's invoices from its query list, filtered by the header's type:
// names for the codes, the line's quantity and amount, the keys it orders by.
void tst_BookStockDictionary::invoiceQueryListsShowTheirType()
{
    QFETCH(QString, form);
    QFETCH(QString, row);
    CDatabase &db = m_book.db();
    const Type type = typeOf(form);
    const QString list = form + QStringLiteral("查询");
    CStatementBuilder builder(db, {2, 3, 4});
    QStringList found;
    db.begin();
    try {
        db.executeScript(QStringLiteral(R"(
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh)
values (31, 'CF0000031', 'F1', '20240301', 'S01'), (32, 'WF0000032', 'F2', '20240301', 'S01');
insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_wlbh, cgfp2_sssl, cgfp2_dj, cgfp2_je)
values (31, 1, 'M001', 4, 2.5, 10), (32, 1, 'M001', 5, 2.5, 12.5);
insert into xsfp1 (xsfp1_lsbh, xsfp1_sjdh, xsfp1_pjlx, xsfp1_ywrq, xsfp1_dwbh)
values (31, 'XF0000031', 'F3', '20240301', 'C01');
insert into xsfp2 (xsfp2_lsbh, xsfp2_flh, xsfp2_wlbh, xsfp2_sfsl, xsfp2_xsdj, xsfp2_xsje)
values (31, 1, 'M001', 6, 2.5, 15);
)"));
        CRecordset rs = db.query(QStringLiteral("select * from (select %1 from %2 where %3 = ?) q "
                                                "order by q.\"流水号\" desc, q.\"分录号\"")
                                     .arg(builder.selectList(list, QStringLiteral(" "), true, false),
                                          builder.joinSelect(list), type.header + QStringLiteral("_PJLX")),
                                 {type.code});
        while (rs.next()) {
            QStringList values;
            for (const char *c : {"流水号", "凭证类型", form == QStringLiteral("销售发票") ? "客户" : "供应商",
                                  "物料名称", "数量", "金额"}) {
                values << CRecordset::plainDecimal(rs.text(QString::fromUtf8(c)));
            }
            found << values.join(QLatin1Char('/'));
        }
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(found, QStringList{row});
}

QTEST_MAIN(tst_BookStockDictionary)
#include "tst_BookStockDictionary.moc"
