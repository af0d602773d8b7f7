#include "CDatabase.h"
#include "CDbError.h"
#include "CFilterConditions.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QRegularExpression>
#include <QtTest>

using Row = CFilterConditions::Row;

namespace {
const QString kForm = QStringLiteral("过滤测试");

// Known rows under captions as a list gives them: a text, a numeric and an eight-character date.
const QString kInner = QStringLiteral(
    "select * from (values"
    " ('k1', 'Alpha', 12.5::numeric(18,2), '20240105'::char(8)),"
    " ('k2', 'it''s', 9.0, '20231231'),"
    " ('k3', '50%_off', 10.0, '20240110'),"
    " ('k4', 'a\\b--;', 100.0, '20240201'),"
    " ('k5', '', null, '20240301'),"
    " ('k6', null, 0.0, '20240105'),"
    " ('k7', 'x'' or ''1''=''1', 1.0, '20240102')"
    ") t(\"键\", \"名称\", \"数量\", \"日期\")");

QStringList store(std::initializer_list<Row> rows)
{
    return CFilterConditions::storeOf(QList<Row>(rows));
}
} // namespace

class tst_CFilterConditions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void storeAndDisplay();
    void conditionsSelectTheRows_data();
    void conditionsSelectTheRows();
    void aCallersOwnConditionHolds();
    void rowsThatCannotRunAreNamed_data();
    void rowsThatCannotRunAreNamed();
    void aSchemesStaleCaptionsAreLeftOut();

    void dictionaryOffersTheFilteredColumns();
    void schemesSaveLoadReplaceAndDelete();
    void schemeTextsBeyondTheColumnsAreRefused();
    void twoSaversOfOneNameLeaveOneWholeScheme();

private:
    QString keys(const CSqlStatement &statement);
    QList<Row> scheme(const QString &name) { return CFilterConditions(m_book.db()).loadScheme(kForm, name); }

    CTestBook m_book;
};

void tst_CFilterConditions::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("filter"));
    m_book.db().execute(QStringLiteral(
        "insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 筛选, 帮助)\n"
        "values ('过滤测试', 'a', '名称', 'S', 2, 1, ''), ('过滤测试', 'b', '数量', 'N', 1, 1, ''),\n"
        "       ('过滤测试', 'c', '日期', 'D', 3, 1, ''), ('过滤测试', 'd', '备注', 'S', 4, 0, ''),\n"
        "       ('过滤测试', 'e', '物料名称', 'S', 5, 1, 'WLBZ')"));
}

void tst_CFilterConditions::cleanupTestCase()
{
    m_book.drop();
}

// The keys of the rows the statement selects, or "error: <server text>".
QString tst_CFilterConditions::keys(const CSqlStatement &statement)
{
    try {
        CRecordset rs = m_book.db().query(statement.sql, statement.values);
        QStringList found;
        while (rs.next()) {
            found << rs.text(QStringLiteral("键"));
        }
        return found.join(QLatin1Char(' '));
    } catch (const CDbError &e) {
        return QStringLiteral("error: ") + e.userText();
    }
}

void tst_CFilterConditions::storeAndDisplay()
{
    const QList<Row> rows{{QString(), QStringLiteral("名称"), QStringLiteral("等于"), QStringLiteral("Alpha")},
                          {QStringLiteral("或者"), QStringLiteral("数量"), QStringLiteral("为空"), QStringLiteral("7")},
                          {QStringLiteral("同时"), QStringLiteral("日期"), QStringLiteral("不为空"), QString()}};
    // logic, blank, caption, colon, relation, blank and the value where it counts; no separator
    QCOMPARE(CFilterConditions::display(rows),
             QStringLiteral(" 名称:等于 Alpha或者 数量:为空 同时 日期:不为空 "));

    QStringList texts = CFilterConditions::storeOf(rows);
    QCOMPARE(texts.size(), CFilterConditions::kStoreTexts);
    QCOMPARE(CFilterConditions::rowsOf(texts), rows);
    // a row without caption ends the conditions; what follows it counts no more
    texts[5] = QString();
    QCOMPARE(CFilterConditions::rowsOf(texts), QList<Row>{rows.first()});
    // a store grows for more rows than the callers start with
    QList<Row> many(12, rows.first());
    QCOMPARE(CFilterConditions::storeOf(many).size(), 48);
    QCOMPARE(CFilterConditions::rowsOf(CFilterConditions::storeOf(many)).size(), 12);

    QVERIFY(CFilterConditions::condition({}).isEmpty());
    QVERIFY(CFilterConditions::display({}).isEmpty());
    QVERIFY(CFilterConditions::applied({}).isEmpty());
}

void tst_CFilterConditions::conditionsSelectTheRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("innerWhere");
    QTest::addColumn<QString>("expected");
    const QString eq = QStringLiteral("等于");
    const QString name = QStringLiteral("名称");
    const QString qty = QStringLiteral("数量");
    const QString day = QStringLiteral("日期");
    const auto one = [](const QString &caption, const QString &relation, const QString &value) {
        return store({{QString(), caption, relation, value}});
    };

    QTest::newRow("text equal") << one(name, eq, QStringLiteral("Alpha")) << QString() << QStringLiteral("k1");
    QTest::newRow("trailing blanks dropped") << one(name, eq, QStringLiteral("Alpha  ")) << QString()
                                             << QStringLiteral("k1");
    QTest::newRow("text not equal") << one(name, QStringLiteral("不等于"), QStringLiteral("Alpha")) << QString()
                                    << QStringLiteral("k2 k3 k4 k5 k7");
    // numbers compare as numbers: as texts "10.00" and "100.00" would sort below "9.5"
    QTest::newRow("numeric greater") << one(qty, QStringLiteral("大于"), QStringLiteral("9.5")) << QString()
                                     << QStringLiteral("k1 k3 k4");
    QTest::newRow("numeric 10 against 9") << one(qty, QStringLiteral("大于或等于"), QStringLiteral("10")) << QString()
                                          << QStringLiteral("k1 k3 k4");
    QTest::newRow("numeric less") << one(qty, QStringLiteral("小于"), QStringLiteral("10")) << QString()
                                  << QStringLiteral("k2 k6 k7");
    QTest::newRow("numeric equal, other scale") << one(qty, eq, QStringLiteral("12.500")) << QString()
                                                << QStringLiteral("k1");
    QTest::newRow("date up to a day") << one(day, QStringLiteral("小于或等于"), QStringLiteral("20240105"))
                                      << QString() << QStringLiteral("k1 k2 k6 k7");
    QTest::newRow("date range") << store({{QString(), day, QStringLiteral("大于或等于"), QStringLiteral("20240105")},
                                          {QStringLiteral("同时"), day, QStringLiteral("小于"),
                                           QStringLiteral("20240201")}})
                                << QString() << QStringLiteral("k1 k3 k6");
    QTest::newRow("contains, any case") << one(name, QStringLiteral("包含"), QStringLiteral("ALPH")) << QString()
                                        << QStringLiteral("k1");
    QTest::newRow("contains a percent sign") << one(name, QStringLiteral("包含"), QStringLiteral("%")) << QString()
                                             << QStringLiteral("k3");
    QTest::newRow("contains an underscore") << one(name, QStringLiteral("包含"), QStringLiteral("_")) << QString()
                                            << QStringLiteral("k3");
    QTest::newRow("contains a quote") << one(name, QStringLiteral("包含"), QStringLiteral("'")) << QString()
                                      << QStringLiteral("k2 k7");
    QTest::newRow("contains a backslash") << one(name, QStringLiteral("包含"), QStringLiteral("\\")) << QString()
                                          << QStringLiteral("k4");
    QTest::newRow("contains a comment mark") << one(name, QStringLiteral("包含"), QStringLiteral("--")) << QString()
                                             << QStringLiteral("k4");
    QTest::newRow("contains a semicolon") << one(name, QStringLiteral("包含"), QStringLiteral(";")) << QString()
                                          << QStringLiteral("k4");
    QTest::newRow("contains in a number") << one(qty, QStringLiteral("包含"), QStringLiteral("00.0")) << QString()
                                          << QStringLiteral("k4");
    QTest::newRow("does not contain") << one(name, QStringLiteral("不包含"), QStringLiteral("a")) << QString()
                                      << QStringLiteral("k2 k3 k5 k6 k7");
    QTest::newRow("text empty") << one(name, QStringLiteral("为空"), QStringLiteral("ignored")) << QString()
                                << QStringLiteral("k5 k6");
    QTest::newRow("text not empty") << one(name, QStringLiteral("不为空"), QString()) << QString()
                                    << QStringLiteral("k1 k2 k3 k4 k7");
    QTest::newRow("number empty") << one(qty, QStringLiteral("为空"), QString()) << QString()
                                  << QStringLiteral("k5");
    QTest::newRow("sql words equal") << one(name, eq, QStringLiteral("x' or '1'='1")) << QString()
                                     << QStringLiteral("k7");
    QTest::newRow("drop table") << one(name, eq, QStringLiteral("'; drop table sysfilterset; --")) << QString()
                                << QString();
    QTest::newRow("quote") << one(name, eq, QStringLiteral("it's")) << QString() << QStringLiteral("k2");
    QTest::newRow("ten thousand characters") << one(name, QStringLiteral("包含"), QString(10000, QLatin1Char('a')))
                                             << QString() << QString();
    // a NUL would cut the value on its way to the server: refused, never sent
    QTest::newRow("nul in a value") << one(name, eq, QStringLiteral("Al") + QChar(0) + QStringLiteral("pha"))
                                    << QString() << QStringLiteral("error");
    QTest::newRow("both") << store({{QString(), name, QStringLiteral("包含"), QStringLiteral("a")},
                                    {QStringLiteral("同时"), qty, QStringLiteral("大于"), QStringLiteral("50")}})
                          << QString() << QStringLiteral("k4");
    QTest::newRow("either") << store({{QString(), name, eq, QStringLiteral("Alpha")},
                                      {QStringLiteral("或者"), name, eq, QStringLiteral("it's")}})
                            << QString() << QStringLiteral("k1 k2");
    // the list's own condition stays: the filter's 或者 narrows only within it
    QTest::newRow("either within the list") << store({{QString(), name, eq, QStringLiteral("Alpha")},
                                                      {QStringLiteral("或者"), qty, QStringLiteral("大于"),
                                                       QStringLiteral("50")}})
                                            << QStringLiteral("where t.\"键\" not in ('k1', 'k4')") << QString();
    // a logic word on the first row joins nothing
    QTest::newRow("logic on the first row") << store({{QStringLiteral("或者"), name, eq, QStringLiteral("Alpha")}})
                                            << QString() << QStringLiteral("k1");
    // the server's refusals at refresh
    QTest::newRow("text for a number") << one(qty, eq, QStringLiteral("abc")) << QString()
                                       << QStringLiteral("error: 值“abc”不是有效的数字");
    QTest::newRow("unknown relation") << one(name, QStringLiteral("像"), QStringLiteral("Alpha")) << QString()
                                      << QStringLiteral("error");
    QTest::newRow("no relation") << one(name, QString(), QStringLiteral("Alpha")) << QString()
                                 << QStringLiteral("error");
    QTest::newRow("second row without logic") << store({{QString(), name, eq, QStringLiteral("Alpha")},
                                                        {QString(), name, eq, QStringLiteral("it's")}})
                                              << QString() << QStringLiteral("error");
    QTest::newRow("caption the list lacks") << one(QStringLiteral("单价"), eq, QStringLiteral("1")) << QString()
                                            << QStringLiteral("error: 列“q.单价”不存在");
}

void tst_CFilterConditions::conditionsSelectTheRows()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, rows);
    QFETCH(QString, innerWhere);
    QFETCH(QString, expected);
    const CSqlStatement condition = CFilterConditions::condition(CFilterConditions::rowsOf(rows));
    QVERIFY(condition.sql.startsWith(QLatin1String(" and ")));
    // no typed value reaches the statement's text
    for (const QString &t : rows) {
        if (t.contains(QLatin1Char('\'')) || t.contains(QLatin1Char(';'))) {
            QVERIFY(!condition.sql.contains(t));
        }
    }
    const CSqlStatement s =
        CFilterConditions::outerSelect({kInner + QLatin1Char(' ') + innerWhere, {}}, condition, QStringLiteral("1"));
    const QString found = keys(s);
    if (expected == QLatin1String("error")) {
        QVERIFY2(found.startsWith(QLatin1String("error: ")), qPrintable(found));
    } else {
        QCOMPARE(found, expected);
    }
    QVERIFY(m_book.db().scalar(QStringLiteral("select to_regclass('sysfilterset') is not null")).toBool());
}

void tst_CFilterConditions::aCallersOwnConditionHolds()
{
    QV_REQUIRE_DB();
    const CSqlStatement condition = CFilterConditions::condition(
        {{QString(), QStringLiteral("名称"), QStringLiteral("等于"), QStringLiteral("Alpha")},
         {QStringLiteral("或者"), QStringLiteral("名称"), QStringLiteral("等于"), QStringLiteral("it's")}});
    // a caller that writes its own outer select: its condition and bound values come first
    const CSqlStatement where = CFilterConditions::applied(condition);
    CSqlStatement s{QStringLiteral("select * from (%1) q where q.\"数量\" > ?%2 order by 1").arg(kInner, where.sql),
                    QVariantList{QStringLiteral("10")} + where.values};
    QCOMPARE(keys(s), QStringLiteral("k1"));
    // inner values bind ahead of the filter's
    const CSqlStatement outer = CFilterConditions::outerSelect(
        {kInner + QStringLiteral(" where t.\"数量\" < ?"), {QStringLiteral("10")}}, condition, QStringLiteral("1"), 1);
    QCOMPARE(keys(outer), QStringLiteral("k2"));
}

void tst_CFilterConditions::rowsThatCannotRunAreNamed_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("fault");
    const QString eq = QStringLiteral("等于");
    const Row none;
    QTest::newRow("every row runs") << QList<Row>{{"", "金额", "大于", " -12.50 "}, {"同时", "名称", "等于", "abc"},
                                                  {"或者", "日期", "小于或等于", "2024-05-01"},
                                                  {"同时", "日期", "等于", "20240501"},
                                                  {"同时", "金额", "包含", "abc"},
                                                  {"同时", "金额", "为空", "abc"}, none, none}
                                    << QString();
    QTest::newRow("a value that is not a number") << QList<Row>{{"", "金额", eq, "abc"}}
                                                  << QStringLiteral("金额 的值 \"abc\" 不是数字");
    QTest::newRow("an empty value of a number") << QList<Row>{{"", "数量", "大于", ""}}
                                                << QStringLiteral("数量 的值 \"\" 不是数字");
    QTest::newRow("a value that is not a date") << QList<Row>{{"", "日期", eq, "2024-13-01"}}
                                                << QStringLiteral("日期 的值 \"2024-13-01\" 不是日期");
    QTest::newRow("a NUL in a value") << QList<Row>{{"", "名称", "包含", QStringLiteral("a") + QChar(0)}}
                                      << QStringLiteral("名称 的值不能含有空字符（NUL）。");
    QTest::newRow("a caption the form no longer has") << QList<Row>{{"", "不存在的列", eq, "1"}}
                                                      << QStringLiteral("第 1 行的栏目「不存在的列」已不存在。");
    QTest::newRow("a row under an empty one") << QList<Row>{none, {"同时", "名称", eq, "a"}, none}
                                              << QStringLiteral("第 1 行是空行，其下第 2 行的条件无法使用，请删除空行。");
    QTest::newRow("no relation") << QList<Row>{{"", "名称", eq, "a"}, {"同时", "名称", "", "b"}}
                                 << QStringLiteral("第 2 行的条件不完整：缺少比较关系。");
    QTest::newRow("no field") << QList<Row>{{"", "", eq, "a"}} << QStringLiteral("第 1 行的条件不完整：缺少字段。");
    // a saved scheme's word that no comparison stands for is named with its row, never sent
    QTest::newRow("a relation the list does not offer")
        << QList<Row>{{"", "名称", eq, "a"}, {"同时", "金额", "像", "1"}}
        << QStringLiteral("第 2 行的比较关系「像」无法使用，请在列表中重新选择。");
    QTest::newRow("a relation with a blank")
        << QList<Row>{{"", "名称", "等于 ", "a"}}
        << QStringLiteral("第 1 行的比较关系「等于 」无法使用，请在列表中重新选择。");
    QTest::newRow("the older comparisons still run") << QList<Row>{{"", "金额", "小于", "1"}, {"或者", "名称", "不包含", "a"},
                                                                   {"同时", "名称", "不为空", ""}}
                                                     << QString();
    QTest::newRow("no logic below the first") << QList<Row>{{"", "名称", eq, "a"}, {"", "名称", eq, "b"}}
                                              << QStringLiteral("第 2 行的条件不完整：缺少逻辑（同时或或者）。");
}

void tst_CFilterConditions::rowsThatCannotRunAreNamed()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QString, fault);
    const QHash<QString, QString> known{{QStringLiteral("金额"), QStringLiteral("NJ")},
                                        {QStringLiteral("数量"), QStringLiteral("NZ")},
                                        {QStringLiteral("名称"), QStringLiteral("S")},
                                        {QStringLiteral("日期"), QStringLiteral("D")}};
    const QString found = CFilterConditions::fault(rows, known);
    QCOMPARE(found, fault);
    // in the user's words: no English of the server or the program
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    // the user's own value is quoted as typed
    QString words = found;
    words.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    QVERIFY2(!words.remove(QStringLiteral("NUL")).contains(english), qPrintable(found));
    // captions that nothing describes are not checked
    if (fault.contains(QStringLiteral("不存在的列"))) {
        QVERIFY(CFilterConditions::fault(rows, {}).isEmpty());
    }
}

void tst_CFilterConditions::aSchemesStaleCaptionsAreLeftOut()
{
    const QHash<QString, QString> known{{QStringLiteral("名称"), QStringLiteral("S")}};
    QStringList dropped;
    const QList<Row> kept = CFilterConditions::withoutStale(
        {{"", "旧列", "等于", "1"}, {"或者", "名称", "等于", "a"}, {"同时", "旧列", "等于", "2"}}, known, &dropped);
    QCOMPARE(kept, (QList<Row>{{"", "名称", "等于", "a"}}));
    QCOMPARE(dropped, QStringList{QStringLiteral("旧列")});
}

void tst_CFilterConditions::dictionaryOffersTheFilteredColumns()
{
    QV_REQUIRE_DB();
    CFilterConditions c(m_book.db());
    QCOMPARE(c.captions(kForm),
             (QStringList{QStringLiteral("数量"), QStringLiteral("名称"), QStringLiteral("日期"),
                          QStringLiteral("物料名称")}));
    QVERIFY(c.captions(QStringLiteral("没有的表")).isEmpty());
    QCOMPARE(c.typeOf(kForm, QStringLiteral("日期")), QStringLiteral("D"));
    QCOMPARE(c.lookupOf(kForm, QStringLiteral("物料名称")), QStringLiteral("WLBZ"));
    QCOMPARE(c.lookupOf(kForm, QStringLiteral("名称")), QString());
    QCOMPARE(c.typeOf(kForm, QStringLiteral("没有的列")), QString());
}

void tst_CFilterConditions::schemesSaveLoadReplaceAndDelete()
{
    QV_REQUIRE_DB();
    CFilterConditions c(m_book.db());
    const QList<Row> three{{QString(), QStringLiteral("名称"), QStringLiteral("包含"), QStringLiteral("a'b")},
                           {QStringLiteral("或者"), QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("9 ")},
                           {QStringLiteral("同时"), QStringLiteral("日期"), QStringLiteral("为空"), QString()}};
    QList<Row> withGap = three;
    withGap.insert(2, Row{QStringLiteral("同时"), QString(), QStringLiteral("等于"), QStringLiteral("x")});
    QVERIFY(c.saveScheme(kForm, QStringLiteral("乙"), three).ok);
    QVERIFY(c.saveScheme(kForm, QStringLiteral("甲"), withGap).ok);
    QVERIFY(c.saveScheme(QStringLiteral("别的表"), QStringLiteral("丙"), three).ok);
    // by name in the book's order (pinyin), of this form only
    QCOMPARE(c.schemes(kForm), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    // in the order saved, trailing blanks dropped; rows after one without caption are not kept
    QList<Row> expected = three;
    expected[1].value = QStringLiteral("9");
    QCOMPARE(c.loadScheme(kForm, QStringLiteral("乙")), expected);
    QCOMPARE(c.loadScheme(kForm, QStringLiteral("甲")), expected.mid(0, 2));

    // saving under a name replaces the scheme
    QVERIFY(c.saveScheme(kForm, QStringLiteral("乙"), {three.at(2)}).ok);
    QCOMPARE(c.loadScheme(kForm, QStringLiteral("乙")), QList<Row>{three.at(2)});
    // an empty grid removes it
    QVERIFY(c.saveScheme(kForm, QStringLiteral("乙"), {}).ok);
    QCOMPARE(c.schemes(kForm), QStringList{QStringLiteral("甲")});
    QVERIFY(c.deleteScheme(kForm, QStringLiteral("甲")).ok);
    QVERIFY(c.schemes(kForm).isEmpty());
    QCOMPARE(c.schemes(QStringLiteral("别的表")), QStringList{QStringLiteral("丙")});
    QVERIFY(c.deleteScheme(QStringLiteral("别的表"), QStringLiteral("丙")).ok);
}

void tst_CFilterConditions::schemeTextsBeyondTheColumnsAreRefused()
{
    QV_REQUIRE_DB();
    CFilterConditions c(m_book.db());
    const Row kept{QString(), QStringLiteral("名称"), QStringLiteral("等于"), QStringLiteral("旧")};
    QVERIFY(c.saveScheme(kForm, QStringLiteral("老"), {kept}).ok);

    CResult r = c.saveScheme(kForm, QStringLiteral("老"),
                             {{QString(), QStringLiteral("名称"), QStringLiteral("等于"), QString(201, QChar(0x4E2D))}});
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("值")) && r.message.contains(QStringLiteral("200")),
             qPrintable(r.message));
    r = c.saveScheme(kForm, QString(51, QLatin1Char('n')), {kept});
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("方案名称")), qPrintable(r.message));
    // a scheme without name could never be chosen again
    r = c.saveScheme(kForm, QStringLiteral("  "), {kept});
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    // 200 characters fit, however many bytes they take
    QVERIFY(c.saveScheme(kForm, QStringLiteral("满"),
                         {{QString(), QStringLiteral("名称"), QStringLiteral("等于"), QString(200, QChar(0x4E2D))}})
                .ok);
    QCOMPARE(scheme(QStringLiteral("老")), QList<Row>{kept});
    QCOMPARE(c.schemes(kForm), (QStringList{QStringLiteral("老"), QStringLiteral("满")}));
    QVERIFY(c.deleteScheme(kForm, QStringLiteral("老")).ok);
    QVERIFY(c.deleteScheme(kForm, QStringLiteral("满")).ok);
}

void tst_CFilterConditions::twoSaversOfOneNameLeaveOneWholeScheme()
{
    QV_REQUIRE_DB();
    const QList<Row> mine{{QString(), QStringLiteral("名称"), QStringLiteral("等于"), QStringLiteral("一")},
                          {QStringLiteral("同时"), QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("1")},
                          {QStringLiteral("同时"), QStringLiteral("日期"), QStringLiteral("为空"), QString()}};
    const QList<Row> theirs{{QString(), QStringLiteral("名称"), QStringLiteral("包含"), QStringLiteral("二")},
                            {QStringLiteral("或者"), QStringLiteral("数量"), QStringLiteral("小于"), QStringLiteral("2")}};
    CDatabase first(m_book.params());
    first.begin();
    QVERIFY(CFilterConditions(first).saveScheme(kForm, QStringLiteral("共用"), mine).ok);
    CResult two;
    const bool waited = LockRace::commitWhileWaiting(first, m_book.db(), [&]() {
        CDatabase second(m_book.params());
        two = CFilterConditions(second).saveScheme(kForm, QStringLiteral("共用"), theirs);
    });
    QVERIFY(waited);
    QVERIFY2(two.ok, qPrintable(two.message));
    // the later save replaced the earlier one whole: none of the first's rows are left over
    QCOMPARE(scheme(QStringLiteral("共用")), theirs);
    QVERIFY(CFilterConditions(m_book.db()).deleteScheme(kForm, QStringLiteral("共用")).ok);
}

QTEST_GUILESS_MAIN(tst_CFilterConditions)
#include "tst_CFilterConditions.moc"
