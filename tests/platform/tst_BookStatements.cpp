#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"
#include "CTestBook.h"

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>

// Every logical table of a new book's dictionary, through the statement builders: its select list
// with the FROM text, its blank row, and the insert and update of its header and its lines all run
// on a fresh book. A dictionary row that names a wrong column, type or lookup fails here.
class tst_BookStatements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void theBookHasLogicalTables();
    void everyLogicalTableRuns_data();
    void everyLogicalTableRuns();
    void queryListsRun_data();
    void queryListsRun();

private:
    struct Source
    {
        QString from;        // "" when the fields come from a working table of a report
        QString headerTable; // where the header fields are written
        QString lineTable;   // where the grid fields are written
    };
    Source sourceOf(const QString &name, const QList<CColumnDef> &rows, CStatementBuilder &builder);
    QString prefixTable(const QList<CColumnDef> &rows);
    QString sampleText(const CColumnDef &row, bool grid);
    QString existingKey(const QString &table, const CColumnDef &key);
    bool relationExists(const QString &relation);

    CTestBook m_book;
    CTestBook m_demo;
};

void tst_BookStatements::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookstatements"));
    m_demo.create(QStringLiteral("tst_bookstatements_demo"), true);
}

void tst_BookStatements::cleanupTestCase()
{
    m_demo.drop();
    m_book.drop();
}

bool tst_BookStatements::relationExists(const QString &relation)
{
    return !m_book.db().scalar(QStringLiteral("select to_regclass(lower(?))"), {relation}).isNull();
}

// The table most of the plain field names <TABLE>_<FIELD> belong to; "" when it does not exist
// (report fields FF_ and filter fields F_ belong to none).
QString tst_BookStatements::prefixTable(const QList<CColumnDef> &rows)
{
    static const QRegularExpression columnName(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)_[A-Za-z0-9_]+$"));
    QHash<QString, int> counts;
    for (const CColumnDef &row : rows) {
        const QRegularExpressionMatch m = columnName.match(row.field.trimmed());
        if (m.hasMatch()) {
            ++counts[m.captured(1).toUpper()];
        }
    }
    QString best;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (best.isEmpty() || it.value() > counts.value(best)) {
            best = it.key();
        }
    }
    if (best == QLatin1String("F") || best == QLatin1String("FF") || best.isEmpty() || !relationExists(best)) {
        return QString();
    }
    return best;
}

tst_BookStatements::Source tst_BookStatements::sourceOf(const QString &name, const QList<CColumnDef> &rows,
                                                        CStatementBuilder &builder)
{
    // a query list or a source picker reads the tables of its document type
    static const QRegularExpression derived(QStringLiteral("^(?:参照|冲销)?(.+?)(?:查询)?$"));
    const QRegularExpressionMatch m = derived.match(name);
    CDatabase &db = m_book.db();
    for (const QString &candidate : {name, m.captured(1)}) {
        CRecordset rs = db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable from iobdzd "
                                                "where iobdzd_mc = ? and iobdzd_htable <> ''"),
                                 {candidate});
        if (rs.next()) {
            return {builder.baseTables(candidate) + builder.lookupJoins(name), rs.text(0), rs.text(1)};
        }
    }
    const QString list = builder.baseTables(name);
    if (!list.isEmpty()) {
        return {list + builder.lookupJoins(name), list, list};
    }
    QList<CColumnDef> header;
    QList<CColumnDef> lines;
    for (const CColumnDef &row : rows) {
        (row.header ? header : lines) << row;
    }
    const QString table = prefixTable(rows);
    // a list over a document's header and lines without a type of its own (its caller joins them)
    static const QRegularExpression headerOrLine(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)([12])_[A-Za-z0-9_]+$"));
    QSet<QString> parts;
    QString stem;
    for (const CColumnDef &row : rows) {
        const QRegularExpressionMatch m = headerOrLine.match(row.field.trimmed());
        if (m.hasMatch() && (stem.isEmpty() || stem == m.captured(1).toUpper())) {
            stem = m.captured(1).toUpper();
            parts.insert(m.captured(2));
        }
    }
    if (parts.size() == 2 && relationExists(stem + QLatin1Char('1')) && relationExists(stem + QLatin1Char('2'))) {
        return {QStringLiteral("%1 left join %2 on %1_LSBH=%2_LSBH").arg(stem + QLatin1Char('1'), stem + QLatin1Char('2')) +
                    builder.lookupJoins(name),
                prefixTable(header), prefixTable(lines)};
    }
    return {table.isEmpty() ? QString() : table + builder.lookupJoins(name), prefixTable(header), prefixTable(lines)};
}

QString tst_BookStatements::existingKey(const QString &table, const CColumnDef &key)
{
    if (!relationExists(table)) {
        return QString();
    }
    const QVariant v =
        m_book.db().scalar(QStringLiteral("select %1 from %2 limit 1").arg(key.field.trimmed(), table.trimmed()));
    return v.isValid() ? CRecordset::toText(v) : QString();
}

// A value each kind of field takes: a lookup's first display value, a date, or "1".
QString tst_BookStatements::sampleText(const CColumnDef &row, bool grid)
{
    CDatabase &db = m_book.db();
    if (row.lookupValue) {
        if (!relationExists(row.lookupTable)) {
            return QString();
        }
        const QVariant v = db.scalar(QStringLiteral("select %1 from %2 limit 1")
                                         .arg(row.lookupShownColumn.trimmed(), row.lookupTable.trimmed()));
        return v.isValid() ? CRecordset::toText(v) : QString();
    }
    // columns whose check takes only certain words
    static const QHash<QString, QString> kWords = {{QStringLiteral("ZDDBB2_LX"), QStringLiteral("文本")}};
    if (const auto word = kWords.constFind(row.field.trimmed().toUpper()); word != kWords.cend()) {
        return *word;
    }
    switch (row.type) {
    case CColumnDef::Type::Date:
        return grid ? QStringLiteral("20240115") : QStringLiteral("2024.01.15");
    default:
        // a flag, a number, and a text that a text, integer or numeric column takes alike
        return QStringLiteral("1");
    }
}

void tst_BookStatements::theBookHasLogicalTables()
{
    QVERIFY(m_book.db().scalar(QStringLiteral("select count(distinct 表名) from sys_tbcolumn")).toInt() > 0);
}

void tst_BookStatements::everyLogicalTableRuns_data()
{
    QTest::addColumn<QString>("name");
    if (!CTestBook::haveServer()) {
        return;
    }
    CRecordset rs = m_book.db().query(QStringLiteral("select distinct 表名 from sys_tbcolumn order by 1"));
    while (rs.next()) {
        QTest::newRow(rs.text(0).toUtf8().constData()) << rs.text(0);
    }
}

void tst_BookStatements::everyLogicalTableRuns()
{
    QFETCH(QString, name);
    CDatabase &db = m_book.db();
    CStatementBuilder builder(db, {2, 3, 4});
    QStringList faults;
    // each step in a savepoint of its own: a failed one is undone and the next still runs
    const auto step = [&](const QString &what, const std::function<void()> &work) {
        try {
            CDbTransaction savepoint(db);
            work();
            savepoint.commit();
        } catch (const CDbError &e) {
            faults << what + QStringLiteral(": ") + e.userText();
        }
    };
    const auto runStatement = [&](const CSqlStatement &s) {
        try {
            db.execute(s.sql, s.values);
        } catch (const CDbError &e) {
            throw CDbError(e.userText() + QStringLiteral("\n    ") + s.sql, e.sqlState());
        }
    };
    const auto runQuery = [&](const QString &sql) {
        try {
            db.query(sql);
        } catch (const CDbError &e) {
            throw CDbError(e.userText() + QStringLiteral("\n    ") + sql, e.sqlState());
        }
    };

    db.begin();
    // the rows that the sample lines of a logical table refer to
    if (name == QStringLiteral("自定义报表")) {
        step(QStringLiteral("set-up"), [&] {
            db.execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc) values (1, '样例')"));
        });
    }
    QList<CColumnDef> rows;
    step(QStringLiteral("dictionary"), [&] { rows = CColumnDictionary::shared().columns(db, name); });
    Source source;
    step(QStringLiteral("FROM"), [&] { source = sourceOf(name, rows, builder); });
    bool buckets = false;
    bool aliases = false;
    bool reversal = false;
    bool lines = false;
    for (const CColumnDef &row : std::as_const(rows)) {
        buckets = buckets || !row.bucket.trimmed().isEmpty();
        aliases = aliases || !row.joinAlias.trimmed().isEmpty();
        reversal = reversal || row.reversalColumn;
        lines = lines || !row.header;
    }

    // selects: built for every table, run where their rows come from a table of the book
    const bool runnable = !source.from.isEmpty() && !buckets;
    step(QStringLiteral("select list"), [&] {
        const QString list = builder.selectList(name, QString(), true, false);
        if (runnable) {
            runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
        }
    });
    step(QStringLiteral("select list of stored keys"), [&] {
        const QString list = builder.selectList(name, QString(), false, false);
        if (runnable && !aliases) {
            runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
        }
    });
    if (reversal) {
        step(QStringLiteral("reversal list"), [&] {
            const QString list = builder.selectList(name, QStringLiteral(" and 冲销=1"), true, true);
            if (runnable) {
                runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
            }
        });
    }
    if (std::any_of(rows.cbegin(), rows.cend(), [](const CColumnDef &r) { return r.bucket.trimmed().isEmpty(); })) {
        step(QStringLiteral("column list"), [&] {
            const QString list = builder.selectListByOrder(name, QString(), true);
            if (!source.from.isEmpty()) {
                runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
            }
        });
    }
    if (lines) {
        step(QStringLiteral("blank row"), [&] { runQuery(QStringLiteral("select ") + builder.blankRowSelect(name)); });
    }

    // inserts and updates of each part, the header first (the lines may refer to it)
    for (const bool header : {true, false}) {
        QList<CColumnDef> part;
        for (const CColumnDef &row : std::as_const(rows)) {
            if (row.header == header) {
                part << row;
            }
        }
        const QString table = header ? source.headerTable : source.lineTable;
        const bool inserts = std::any_of(part.cbegin(), part.cend(), [](const CColumnDef &r) { return r.inserted; });
        const bool updates = std::any_of(part.cbegin(), part.cend(), [](const CColumnDef &r) { return r.updated; });
        const auto key = std::find_if(part.crbegin(), part.crend(), [](const CColumnDef &r) { return r.key; });
        if (!inserts && !updates) {
            continue;
        }
        const QString what = header ? QStringLiteral("header") : QStringLiteral("lines");
        if (table.isEmpty()) {
            faults << what + QStringLiteral(": written, but no table found to write them to");
            continue;
        }
        if (updates && key == part.crend()) {
            faults << what + QStringLiteral(": updated, but no key field");
        }

        QList<QObject *> owned;
        QHash<QString, QObject *> controls;
        QStandardItemModel grid(2, 1);
        int columns = 1;
        for (const CColumnDef &row : std::as_const(part)) {
            columns = std::max(columns, row.order + 1);
        }
        grid.setColumnCount(columns);
        step(what + QStringLiteral(" values"), [&] {
            for (const CColumnDef &row : std::as_const(part)) {
                const QString text = sampleText(row, !header);
                if (header) {
                    auto *control = new QObject;
                    owned << control;
                    if (row.type == CColumnDef::Type::Check && !row.lookupValue) {
                        control->setProperty("checkable", true);
                        control->setProperty("checked", true);
                    } else {
                        control->setProperty("text", text);
                    }
                    controls.insert(row.field, control);
                } else {
                    grid.setData(grid.index(1, row.order), text);
                }
            }
        });
        if (inserts) {
            step(what + QStringLiteral(" insert"), [&] {
                runStatement(header ? builder.insertFromControls(table, controls, part)
                                    : builder.insertFromGridRow(part, table, 1, &grid));
            });
        }
        if (updates && key != part.crend()) {
            // an existing row where there is one, else the row just inserted
            const QString existing = existingKey(table, *key);
            if (!existing.isEmpty()) {
                if (header) {
                    controls.value(key->field)->setProperty("text", existing);
                } else {
                    grid.setData(grid.index(1, key->order), existing);
                }
            }
            step(what + QStringLiteral(" update"), [&] {
                runStatement(header ? builder.updateFromControls(table, controls, part)
                                    : builder.updateFromGridRow(table, part, 1, &grid));
            });
        }
        qDeleteAll(owned);
    }
    db.rollback();
    QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))));
}

void tst_BookStatements::queryListsRun_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("type"); // "" for the lists that are no document type's
    for (const char *type : {"采购订单",   "采购入库单", "采购发票",   "完工入库单", "领料出库单", "其他入库单",
                             "其他出库单", "形态转换单", "调拨移库单", "盘盈入库单", "盘亏出库单", "金额调整单",
                             "销售订单",   "销售出库单", "销售发票",   "委外出库单", "委外回收单", "委外发票",
                             "付款单",     "收款单",     "应付款单",   "应收款单"}) {
        const QString name = QString::fromUtf8(type);
        QTest::newRow(type) << name + QStringLiteral("查询") << name;
    }
    QTest::newRow("业务单据总览") << QStringLiteral("业务单据总览") << QString();
    QTest::newRow("往来核销单") << QStringLiteral("往来核销单") << QString();
}

// A query list as the list views run it: its select list over its own FROM text (the overview's
// over v_ballzl with its lookups), a type's rows by the bound type code, the first 500 by 日期
// and 单据号 in an outer select; the filter compares the captions it offers in that outer select.
void tst_BookStatements::queryListsRun()
{
    QFETCH(QString, list);
    QFETCH(QString, type);
    QStringList required{QStringLiteral("日期"), QStringLiteral("单据号"), QStringLiteral("流水号")};
    if (!type.isEmpty()) {
        required << QStringLiteral("凭证类型");
    }
    for (CTestBook *book : {&m_book, &m_demo}) {
        CDatabase &db = book->db();
        CStatementBuilder builder(db, {2, 3, 4});
        const QString selectList = builder.selectList(list, QString(), true, false);
        const QString from = list == QStringLiteral("业务单据总览")
            ? QStringLiteral("v_ballzl") + builder.lookupJoins(list)
            : builder.joinSelect(list);
        CRecordset heads = db.query(QStringLiteral("select %1 from %2 where false").arg(selectList, from));
        for (const QString &caption : std::as_const(required)) {
            QVERIFY2(heads.indexOf(caption) >= 0, qPrintable(caption));
        }
        if (book != &m_demo) {
            continue;
        }

        // the type's lines, every one of them while there are fewer than 500
        CSqlStatement inner{QStringLiteral("select %1 from %2 where 1=1").arg(selectList, from), {}};
        QString expected = QStringLiteral("select count(*) from %1").arg(from);
        if (!type.isEmpty()) {
            const QString head =
                db.scalar(QStringLiteral("select iobdzd_htable from iobdzd where iobdzd_mc = ?"), {type}).toString();
            const QString code =
                db.scalar(QStringLiteral("select iobdzd_bh from iobdzd where iobdzd_mc = ?"), {type}).toString();
            inner.sql += QStringLiteral(" and %1_pjlx=?").arg(head);
            inner.values << code;
            expected += QStringLiteral(" where %1_pjlx=?").arg(head);
        }
        const int lines = db.scalar(expected, inner.values).toInt();
        CRecordset rows = db.query(
            QStringLiteral("select * from (%1) q where 1=1 order by \"日期\",\"单据号\" limit 500").arg(inner.sql),
            inner.values);
        QCOMPARE(rows.size(), std::min(lines, 500));
        QString date;
        while (rows.next()) {
            QVERIFY2(date <= rows.text(QStringLiteral("日期")), qPrintable(rows.text(QStringLiteral("日期"))));
            date = rows.text(QStringLiteral("日期"));
        }

        // every filterable caption compared as the filter compares it, with a value of the first row
        QStringList faults;
        CRecordset captions = db.query(QStringLiteral("select 显示名 from sys_tbcolumn where 表名 = ? and 筛选 = 1 "
                                                      "order by 顺序"),
                                       {list});
        QVERIFY2(captions.size() > 0, qPrintable(list));
        while (captions.next()) {
            const QString caption = captions.text(0);
            const QString column = QStringLiteral("q.") + CSqlQuote::quoted(caption);
            const QString value = rows.first() && !rows.isNull(caption) ? rows.text(caption) : QString();
            const QList<std::pair<QString, bool>> conditions = {
                {column + QStringLiteral("=?"), true},
                {QStringLiteral("strpos(lower(%1::text), lower(?))>0").arg(column), true},
                {QStringLiteral("(%1 is null or %1::text = '')").arg(column), false}};
            for (const auto &[condition, bound] : conditions) {
                QVariantList values = inner.values;
                if (bound) {
                    values << (value.isEmpty() ? QStringLiteral("1") : value);
                }
                try {
                    const int found = db.scalar(QStringLiteral("select count(*) from (%1) q where 1=1 and (%2)")
                                                    .arg(inner.sql, condition),
                                                values)
                                          .toInt();
                    // the first row's own value finds it
                    if (bound && !value.isEmpty() && found == 0) {
                        faults << caption + QStringLiteral(": ") + condition + QStringLiteral(" finds no ") + value;
                    }
                } catch (const CDbError &e) {
                    faults << caption + QStringLiteral(": ") + e.userText();
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(tst_BookStatements)
#include "tst_BookStatements.moc"
