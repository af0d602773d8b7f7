#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QtTest>

// The dictionary loader against real books: typed rows in order, kept until the dictionary
// changes (from this connection or another), never shared between books, bad rows reported.
class tst_CColumnDictionary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadsTypedRowsInOrder();
    void partsAndFiltersChooseRows_data();
    void partsAndFiltersChooseRows();
    void keepsRowsUntilTheDictionaryChanges_data();
    void keepsRowsUntilTheDictionaryChanges();
    void invalidateDropsWhatWasKept();
    void booksDoNotShareRows();
    void badRowsAreReported_data();
    void badRowsAreReported();
    void everyTemplateTableLoads();

private:
    void addTestForm();

    CTestBook m_book;
    CTestBook m_other; // a book from the demonstration template
};

namespace {
const QString kForm = QStringLiteral("测试单");

// Every member in one line, so a failed comparison shows what differs.
QString describe(const CColumnDef &c)
{
    return QStringLiteral("%1|%2|%3|%4|order=%5|header=%6|width=%7|shown=%8|merged=%9|align=%10|"
                          "ins=%11|upd=%12|key=%13|req=%14|clear=%15|sum=%16|lookup=%17|help=%18|filter=%19|"
                          "bucket=%20|join=%21|alias=%22|ref=%23|rev=%24|fixed=%25|ro=%26|"
                          "lk=%27|%28|%29|%30")
        .arg(c.table, c.field, c.caption, CColumnDef::codeOf(c.type))
        .arg(c.order)
        .arg(c.header)
        .arg(c.width)
        .arg(c.shown)
        .arg(c.merged)
        .arg(static_cast<int>(c.alignment))
        .arg(c.inserted)
        .arg(c.updated)
        .arg(c.key)
        .arg(c.required)
        .arg(c.clearedOnNew)
        .arg(c.summed)
        .arg(c.lookupValue)
        .arg(c.lookupCode)
        .arg(c.filterable)
        .arg(c.bucket, c.joinLookup, c.joinAlias)
        .arg(c.referenceColumn)
        .arg(c.reversalColumn)
        .arg(c.fixedColumn)
        .arg(c.readOnly)
        .arg(c.lookupNumber ? QString::number(*c.lookupNumber) : QStringLiteral("none"))
        .arg(c.lookupTable, c.lookupShownColumn, c.lookupKeyColumn);
}

QStringList captions(const QList<CColumnDef> &rows)
{
    QStringList out;
    for (const CColumnDef &c : rows) {
        out << c.caption;
    }
    return out;
}
} // namespace

void tst_CColumnDictionary::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_ccolumndictionary"));
    m_other.create(QStringLiteral("tst_ccolumndictionary_demo"), true);
    // books from older tools may hold codes the constraints of today refuse; the loader must say so
    m_book.db().executeScript(QStringLiteral("alter table sys_tbcolumn drop constraint sys_tbcolumn_type;"
                                             "alter table sys_tbcolumn drop constraint sys_tbcolumn_alignment;"));
}

void tst_CColumnDictionary::init()
{
    QV_REQUIRE_DB();
    m_book.db().execute(QStringLiteral("delete from sys_tbcolumn where 表名 like '测试%'"));
}

void tst_CColumnDictionary::cleanupTestCase()
{
    m_book.drop();
    m_other.drop();
}

// Five fields inserted out of order; a header field and a grid field share 顺序 1.
void tst_CColumnDictionary::addTestForm()
{
    m_book.db().execute(
        QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 合并, 对齐, "
                       "新增, 更新, 主键, "
                       "必填, 置空, 合计, 切换, 帮助, 筛选, 标识, glzd, lmark, 参照, 冲销, 不控, 只读) values "
                       "(?, 'KCRKD1_DWBH', '往来单位', 'S',  2, 1, 1500, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 'DWBZ', 1, '', "
                       "'DWBZ', 'dw', 1, 0, 0, 0),"
                       "(?, 'KCRKD2_JE',   '金额',     'NJ', 3, 0, 1100, 1, 0, 9, 1, 1, 0, 0, 0, 1, 0, '',     0, "
                       "'A2', '', '', 0, 1, 0, 1),"
                       "(?, 'KCRKD2_SL',   '数量',     'NZ', 1, 0, 1000, 1, 1, 7, 1, 1, 0, 0, 0, 1, 0, '',     0, '', "
                       "'', '',   1, 1, 1, 0),"
                       "(?, 'KCRKD1_LSBH', '流水号',   'N',  1, 1, 800,  0, 0, 9, 1, 0, 1, 0, 0, 0, 0, '',     0, '', "
                       "'', '',   0, 0, 1, 1),"
                       "(?, 'KCRKD1_YWRQ', '日期',     'D',  0, 1, 1200, 1, 0, 4, 1, 1, 0, 1, 0, 0, 0, '',     1, '', "
                       "'', '',   0, 0, 0, 0)"),
        {kForm, kForm, kForm, kForm, kForm});
}

void tst_CColumnDictionary::loadsTypedRowsInOrder()
{
    addTestForm();
    CColumnDictionary dictionary;
    const QList<CColumnDef> rows = dictionary.columns(m_book.db(), kForm);
    QCOMPARE(captions(rows), (QStringList{"日期", "流水号", "数量", "往来单位", "金额"}));

    using Type = CColumnDef::Type;
    using Align = CColumnDef::Alignment;
    const CColumnDef partner{.table = kForm,
                             .field = "KCRKD1_DWBH",
                             .caption = "往来单位",
                             .type = Type::Text,
                             .order = 2,
                             .header = true,
                             .width = 1500,
                             .shown = true,
                             .merged = false,
                             .alignment = Align::LeftTop,
                             .inserted = true,
                             .updated = true,
                             .key = false,
                             .required = true,
                             .clearedOnNew = true,
                             .summed = false,
                             .lookupValue = true,
                             .lookupCode = "DWBZ",
                             .filterable = true,
                             .bucket = "",
                             .joinLookup = "DWBZ",
                             .joinAlias = "dw",
                             .referenceColumn = true,
                             .reversalColumn = false,
                             .fixedColumn = false,
                             .readOnly = false,
                             .lookupNumber = 1,
                             .lookupTable = "ZWDWZD",
                             .lookupShownColumn = "ZWDWZD_DWMC",
                             .lookupKeyColumn = "ZWDWZD_DWBH"};
    QCOMPARE(describe(rows.at(3)), describe(partner));
    const CColumnDef quantity{.table = kForm,
                              .field = "KCRKD2_SL",
                              .caption = "数量",
                              .type = Type::Quantity,
                              .order = 1,
                              .header = false,
                              .width = 1000,
                              .shown = true,
                              .merged = true,
                              .alignment = Align::RightMiddle,
                              .inserted = true,
                              .updated = true,
                              .summed = true,
                              .referenceColumn = true,
                              .reversalColumn = true,
                              .fixedColumn = true};
    QCOMPARE(describe(rows.at(2)), describe(quantity));
    QCOMPARE(rows.at(4).type, Type::Amount);
    QCOMPARE(rows.at(4).bucket, QStringLiteral("A2"));
    QVERIFY(rows.at(4).readOnly);
    QCOMPARE(rows.at(1).type, Type::Number);
    QVERIFY(rows.at(1).key && !rows.at(1).shown);
    QCOMPARE(rows.at(0).type, Type::Date);
    QCOMPARE(rows.at(0).alignment, Align::CentreMiddle);

    QVERIFY(dictionary.columns(m_book.db(), QStringLiteral("测试没有这张表")).isEmpty());
}

void tst_CColumnDictionary::partsAndFiltersChooseRows_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    const int all = int(CColumnDictionary::Part::All);
    const int header = int(CColumnDictionary::Part::Header);
    const int grid = int(CColumnDictionary::Part::Grid);
    QTest::newRow("header fields") << header << "" << QStringList{"日期", "流水号", "往来单位"};
    QTest::newRow("grid columns") << grid << "" << QStringList{"数量", "金额"};
    QTest::newRow("required") << all << "required" << QStringList{"日期", "往来单位"};
    QTest::newRow("summed grid columns") << grid << "summed" << QStringList{"数量", "金额"};
    QTest::newRow("shown") << all << "shown" << QStringList{"日期", "数量", "往来单位", "金额"};
    QTest::newRow("column dialog: grid, not fixed") << grid << "not fixed" << QStringList{"金额"};
}

void tst_CColumnDictionary::partsAndFiltersChooseRows()
{
    QFETCH(int, part);
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    addTestForm();
    std::function<bool(const CColumnDef &)> keep;
    if (filter == QLatin1String("required")) {
        keep = &CColumnDef::required;
    } else if (filter == QLatin1String("summed")) {
        keep = &CColumnDef::summed;
    } else if (filter == QLatin1String("shown")) {
        keep = &CColumnDef::shown;
    } else if (filter == QLatin1String("not fixed")) {
        keep = [](const CColumnDef &c) { return !c.fixedColumn; };
    }
    CColumnDictionary dictionary;
    QCOMPARE(captions(dictionary.columns(m_book.db(), kForm, CColumnDictionary::Part(part), keep)), expected);
    QCOMPARE(dictionary.reads(), 1);
}

void tst_CColumnDictionary::keepsRowsUntilTheDictionaryChanges_data()
{
    QTest::addColumn<bool>("otherConnection");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // the writes the programs make: the width save and the column dialog
    QTest::newRow("width saved here") << false << "update sys_tbcolumn set 列宽=2222 where 表名='测试单' and 顺序=1"
                                      << "width=1000"
                                      << "width=2222";
    QTest::newRow("column hidden by another client")
        << true << "update sys_tbcolumn set 显示=0 where 表名='测试单' and 表头=0 and 顺序='1'"
        << "shown=1"
        << "shown=0";
    QTest::newRow("row removed by another client")
        << true << "delete from sys_tbcolumn where 表名='测试单' and 表头=0 and 顺序=1"
        << "数量"
        << "往来单位";
    QTest::newRow("lookup moved by another client")
        << true << "update iojcbdzd set iojcbdzd_byzd='ZWDWZD_DWQC' where iojcbdzd_bzbh='DWBZ'"
        << "ZWDWZD_DWMC"
        << "ZWDWZD_DWQC";
}

void tst_CColumnDictionary::keepsRowsUntilTheDictionaryChanges()
{
    QFETCH(bool, otherConnection);
    QFETCH(QString, change);
    QFETCH(QString, before);
    QFETCH(QString, after);
    addTestForm();
    CDatabase other(m_book.params());
    CDatabase &writer = otherConnection ? other : m_book.db();
    // the first grid row, or the partner field for the lookup case
    auto probe = [&](CColumnDictionary &d) {
        const QList<CColumnDef> rows = d.columns(m_book.db(), kForm);
        return describe(change.contains(QLatin1String("iojcbdzd")) ? rows.at(3) : rows.at(2));
    };

    CColumnDictionary dictionary;
    QVERIFY(probe(dictionary).contains(before));
    QVERIFY(probe(dictionary).contains(before));
    QCOMPARE(dictionary.reads(), 1);

    // with the counter kept still, the change is not seen: the rows were not read again
    other.execute(QStringLiteral("alter table sys_tbcolumn disable trigger sys_tbcolumn_changed"));
    other.execute(QStringLiteral("alter table iojcbdzd disable trigger iojcbdzd_changed"));
    writer.execute(change);
    QVERIFY(probe(dictionary).contains(before));
    QCOMPARE(dictionary.reads(), 1);
    other.execute(QStringLiteral("alter table sys_tbcolumn enable trigger sys_tbcolumn_changed"));
    other.execute(QStringLiteral("alter table iojcbdzd enable trigger iojcbdzd_changed"));

    // the same write with the counter kept: the next load reads again and sees it
    m_book.db().execute(QStringLiteral("delete from sys_tbcolumn where 表名='测试单'"));
    addTestForm();
    other.execute(QStringLiteral("update iojcbdzd set iojcbdzd_byzd='ZWDWZD_DWMC' where iojcbdzd_bzbh='DWBZ'"));
    QVERIFY(probe(dictionary).contains(before));
    QCOMPARE(dictionary.reads(), 2);
    writer.execute(change);
    QVERIFY(probe(dictionary).contains(after));
    QCOMPARE(dictionary.reads(), 3);
    QVERIFY(probe(dictionary).contains(after));
    QCOMPARE(dictionary.reads(), 3);
    other.execute(QStringLiteral("update iojcbdzd set iojcbdzd_byzd='ZWDWZD_DWMC' where iojcbdzd_bzbh='DWBZ'"));
}

void tst_CColumnDictionary::invalidateDropsWhatWasKept()
{
    addTestForm();
    CColumnDictionary dictionary;
    QCOMPARE(dictionary.columns(m_book.db(), kForm, CColumnDictionary::Part::Grid).at(0).width, 1000);
    // a book whose triggers are off: only the writer's own call tells the loader
    m_book.db().execute(QStringLiteral("alter table sys_tbcolumn disable trigger sys_tbcolumn_changed"));
    m_book.db().execute(QStringLiteral("update sys_tbcolumn set 列宽=1800 where 表名='测试单' and 表头=0 and 顺序=1"));
    m_book.db().execute(QStringLiteral("alter table sys_tbcolumn enable trigger sys_tbcolumn_changed"));
    QCOMPARE(dictionary.columns(m_book.db(), kForm, CColumnDictionary::Part::Grid).at(0).width, 1000);
    dictionary.invalidate(m_book.db());
    QCOMPARE(dictionary.columns(m_book.db(), kForm, CColumnDictionary::Part::Grid).at(0).width, 1800);
    QCOMPARE(dictionary.reads(), 2);
}

// Both books are copies of templates with the same counter; it is set equal again after the
// change, so only the connection tells the books apart.
void tst_CColumnDictionary::booksDoNotShareRows()
{
    const QString settings = QStringLiteral("账套信息");
    const QString width = QStringLiteral("select 列宽 from sys_tbcolumn where 表名='账套信息' and 顺序=2");
    m_other.db().execute(QStringLiteral("update sys_tbcolumn set 列宽=4321 where 表名='账套信息' and 顺序=2"));
    m_other.db().execute(QStringLiteral("update sys_tbcolumn_ver set ver=100"));
    m_book.db().execute(QStringLiteral("update sys_tbcolumn_ver set ver=100"));
    QCOMPARE(m_book.db().scalar(width).toInt(), 3000);

    auto widthOf = [&](CColumnDictionary &d, CDatabase &db) { return d.columns(db, settings).at(1).width; };
    CColumnDictionary dictionary;
    QCOMPARE(widthOf(dictionary, m_book.db()), 3000);
    QCOMPARE(widthOf(dictionary, m_other.db()), 4321);
    QCOMPARE(widthOf(dictionary, m_book.db()), 3000);
    QCOMPARE(dictionary.reads(), 2);

    // one connection object opened on one book, then on the other
    CDatabase db(m_book.params());
    QCOMPARE(widthOf(dictionary, db), 3000);
    db.open(m_other.params());
    QCOMPARE(widthOf(dictionary, db), 4321);
    db.reopen();
    QCOMPARE(widthOf(dictionary, db), 4321);
    QCOMPARE(dictionary.reads(), 5);
    m_other.db().execute(QStringLiteral("update sys_tbcolumn set 列宽=3000 where 表名='账套信息' and 顺序=2"));
}

void tst_CColumnDictionary::badRowsAreReported_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("lookup");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown type code") << "X"
                                       << "KCRKD1_BZ" << 1 << 9 << 0 << ""
                                       << "表单 测试坏行 的列 备注 类型代码 X 无效";
    QTest::newRow("type code in lower case") << "nz"
                                             << "KCRKD1_BZ" << 1 << 9 << 0 << ""
                                             << "表单 测试坏行 的列 备注 类型代码 nz 无效";
    QTest::newRow("empty type code") << ""
                                     << "KCRKD1_BZ" << 1 << 9 << 0 << ""
                                     << "表单 测试坏行 的列 备注 类型代码  无效";
    QTest::newRow("alignment code") << "S"
                                    << "KCRKD1_BZ" << 1 << 12 << 0 << ""
                                    << "表单 测试坏行 的列 备注 对齐代码 12 无效";
    QTest::newRow("shown field without a column") << "S"
                                                  << "" << 1 << 9 << 0 << ""
                                                  << "表单 测试坏行 的列 备注 没有字段名";
    QTest::newRow("lookup field, lookup undefined") << "S"
                                                    << "KCRKD1_BZ" << 1 << 9 << 1 << "XXBZ"
                                                    << "表单 测试坏行 的列 备注 的帮助代码 XXBZ 没有定义";
    QTest::newRow("hidden field without a column loads") << "S"
                                                         << "" << 0 << 9 << 0 << ""
                                                         << "";
    QTest::newRow("type code with a blank loads") << "N "
                                                  << "KCRKD1_BZ" << 1 << 9 << 0 << ""
                                                  << "";
    QTest::newRow("help code alone needs no definition") << "S"
                                                         << "KCRKD1_BZ" << 1 << 9 << 0 << "XXBZ"
                                                         << "";
}

void tst_CColumnDictionary::badRowsAreReported()
{
    QFETCH(QString, type);
    QFETCH(QString, field);
    QFETCH(int, shown);
    QFETCH(int, alignment);
    QFETCH(int, lookup);
    QFETCH(QString, help);
    QFETCH(QString, message);
    const QString form = QStringLiteral("测试坏行");
    CDatabase &db = m_book.db();
    db.execute(
        QStringLiteral(
            "insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序) values (?, 'KCRKD1_ZY', '摘要', 'S', 1)"),
        {form});
    db.execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 显示, 对齐, 切换, 帮助) "
                              "values (?, ?, '备注', ?, 2, ?, ?, ?, ?)"),
               {form, field, type, shown, alignment, lookup, help});
    CColumnDictionary dictionary;
    try {
        QCOMPARE(dictionary.columns(db, form).size(), 2);
        QVERIFY2(message.isEmpty(), "the bad row was not reported");
    } catch (const CDbError &e) {
        QCOMPARE(e.userText(), message);
    }
    if (message.isEmpty()) {
        return;
    }
    // nothing was kept from the failed load: once mended, the rows come
    db.execute(QStringLiteral("update sys_tbcolumn set 类型='S', 字段名='KCRKD1_BZ', 对齐=9, 切换=0, 帮助='' "
                              "where 表名=? and 顺序=2"),
               {form});
    QCOMPARE(captions(dictionary.columns(db, form)), (QStringList{"摘要", "备注"}));
}

void tst_CColumnDictionary::everyTemplateTableLoads()
{
    CDatabase &db = m_other.db();
    QList<QPair<QString, int>> tables;
    {
        CRecordset rs = db.query(QStringLiteral("select 表名, count(*) from sys_tbcolumn group by 表名 order by 表名"));
        while (rs.next()) {
            tables << qMakePair(rs.text(0), rs.value(1).toInt());
        }
    }
    QVERIFY(!tables.isEmpty());
    CColumnDictionary dictionary;
    for (const auto &[table, count] : std::as_const(tables)) {
        try {
            const QList<CColumnDef> rows = dictionary.columns(db, table);
            QCOMPARE(rows.size(), count);
            for (int i = 1; i < rows.size(); ++i) {
                QVERIFY2(rows.at(i - 1).order <= rows.at(i).order, qPrintable(table));
            }
        } catch (const CDbError &e) {
            QFAIL(qPrintable(e.userText()));
        }
    }
}

QTEST_GUILESS_MAIN(tst_CColumnDictionary)
#include "tst_CColumnDictionary.moc"
