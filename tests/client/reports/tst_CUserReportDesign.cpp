#include "CBaseItemTree.h"
#include "CDatabase.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CQVSoftApp.h"
#include "CReportURTDesign.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CUserReportDesign.h"
#include "CUserReportPublishing.h"
#include "CUserReportSqlEdit.h"
#include "LockRace.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using Variable = CUserReportDesign::Variable;
Q_DECLARE_METATYPE(CUserReportDesign::Variable)

namespace {
const QString kText = QStringLiteral("文本");
const QString kDate = QStringLiteral("日期");

Variable var(const QString &name, const QString &caption, const QString &type = QStringLiteral("文本"),
             const QString &lookup = {})
{
    Variable v;
    v.name = name;
    v.caption = caption;
    v.type = type;
    v.lookup = lookup;
    return v;
}

// The main window as the designer calls it: it counts the tree refreshes.
class TreeFrame : public CFrameServices
{
public:
    RunResult RunCommand(const QString &) override { return RunResult::Done; }
    QWidget *PopupCalendar(const QString &, const QPoint &, const QString &, QObject *) override { return nullptr; }
    void OpenBillByType(const QString &, const QString &) override { }
    void OpenUserReport(const QString &) override { }
    void RefreshStatusBar() override { }
    void RefreshUserReportTree() override { ++refreshes; }
    int refreshes = 0;
};
} // namespace

// The user-report designer and publishing on a real book: saving new and edited definitions,
// deleting, the rules on names and variables, publishing into the user-report tree and
// withdrawing, two users at once, and the designer's view driven through its toolbar.
class tst_CUserReportDesign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void capitalisedKeepsLiteralsButVariables_data();
    void capitalisedKeepsLiteralsButVariables();
    void newReportStoresVariablesUpToTheFirstEmptyCaption_data();
    void newReportStoresVariablesUpToTheFirstEmptyCaption();
    void serialsStartAtOneAndReuseADeletedTop();
    void queryIsStoredAsTyped();
    void editUpdatesInsertsAndDeletesVariables();
    void badInputIsRefusedAndNothingWritten_data();
    void badInputIsRefusedAndNothingWritten();
    void deleteTakesTheVariablesAndRefusesPublished();
    void publishAddsAnUngrantedLeafAndWithdrawRemovesIt();
    void publishRefusals_data();
    void publishRefusals();
    void lastChildOfAFolderIsRefused();
    void twoDesignersSavingNewReportsGetDistinctSerials();
    void twoPublishersUnderOneFolderGetDistinctCodes();
    void editSavedAfterAnotherUserChangedTheReportIsRefused_data();
    void editSavedAfterAnotherUserChangedTheReportIsRefused();
    void designerDrivesItsToolbar();
    void demoReportsFitTogetherAndReturnRows();

private:
    int reportCount() { return m_book.db().scalar(QStringLiteral("select count(*) from zddbb1")).toInt(); }
    int variableCount() { return m_book.db().scalar(QStringLiteral("select count(*) from zddbb2")).toInt(); }
    QString variables(int serial);
    void addFolder(const QString &code, const QString &name);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CUserReportDesign::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("urtdesign"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_app->m_strUserName = QStringLiteral("张三");
}

void tst_CUserReportDesign::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CUserReportDesign::init()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.db().execute(QStringLiteral("delete from zddbb1"));
    m_book.db().execute(QStringLiteral("delete from syswspace where syswspace_loc = 3 and length(syswspace_bh) > 2"));
    addFolder(QStringLiteral("3010"), QStringLiteral("常用报表"));
}

void tst_CUserReportDesign::addFolder(const QString &code, const QString &name)
{
    m_book.db().execute(QStringLiteral("insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc,\n"
                                       "  syswspace_mx, syswspace_js, syswspace_jdbz, admin)\n"
                                       "values (3, ?, ?, 0, ?, 1, 1)"),
                        {code, name, int(code.size() / 2)});
}

// "entry:name:caption:type:lookup" per variable, in entry order, each row of the report's serial
QString tst_CUserReportDesign::variables(int serial)
{
    CRecordset rs = m_book.db().query(
        QStringLiteral("select zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx, zddbb2_bzmc from zddbb2\n"
                       " where zddbb2_lsbh = ? order by zddbb2_flh"),
        {serial});
    QStringList out;
    while (rs.next()) {
        out << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(QLatin1Char(':'));
    }
    return out.join(QLatin1Char(','));
}

void tst_CUserReportDesign::capitalisedKeepsLiteralsButVariables_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain text") << "select a from b where c=@x " << "SELECT A FROM B WHERE C=@X ";
    QTest::newRow("literal kept, its variable capitalised")
        << "where ckbh='ck01' and mc like '%@wlmc %'" << "WHERE CKBH='ck01' AND MC LIKE '%@WLMC %'";
    QTest::newRow("quoted name kept") << "select \"Name\" from t" << "SELECT \"Name\" FROM T";
    QTest::newRow("doubled quote stays inside") << "x='it''s @ab c' y" << "X='it''s @AB c' Y";
    QTest::newRow("unclosed literal") << "where a='open ended" << "WHERE A='open ended";
    QTest::newRow("chinese untouched") << "select 仓库 from lsckzd" << "SELECT 仓库 FROM LSCKZD";
}

void tst_CUserReportDesign::capitalisedKeepsLiteralsButVariables()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(CUserReportDesign::capitalised(typed), shown);
    QCOMPARE(CUserReportDesign::capitalised(shown), shown);
}

void tst_CUserReportDesign::newReportStoresVariablesUpToTheFirstEmptyCaption_data()
{
    QTest::addColumn<QList<Variable>>("rows");
    QTest::addColumn<QString>("stored");
    QList<Variable> six;
    QStringList all;
    for (int i = 1; i <= 6; ++i) {
        six << var(QStringLiteral("@v%1").arg(i), QStringLiteral("变量%1").arg(i), i % 2 ? kText : kDate,
                   i == 1 ? QStringLiteral("仓库") : QString());
        all << QStringLiteral("%1:@V%1:变量%1:%2:%3").arg(i).arg(i % 2 ? kText : kDate,
                                                            i == 1 ? QStringLiteral("仓库") : QString());
    }
    QTest::newRow("six complete rows") << six << all.join(QLatin1Char(','));
    QList<Variable> gap = six;
    gap[1].caption.clear();
    QTest::newRow("second row without caption") << gap << all.first();
}

void tst_CUserReportDesign::newReportStoresVariablesUpToTheFirstEmptyCaption()
{
    QFETCH(QList<Variable>, rows);
    QFETCH(QString, stored);
    CUserReportDesign design(m_book.db());
    const CResultOf<int> saved = design.saveNew(QStringLiteral("月报"), QStringLiteral("select 1"), rows);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value, 1);
    QCOMPARE(variables(1), stored);
    const CResultOf<CUserReportDesign::Report> loaded = design.load(1);
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.value.variables.first().entry, 1);
    QCOMPARE(CUserReportDesign::entryText(loaded.value.variables.last().entry),
             QStringLiteral("0000%1").arg(loaded.value.variables.size()));
}

void tst_CUserReportDesign::serialsStartAtOneAndReuseADeletedTop()
{
    CUserReportDesign design(m_book.db());
    QCOMPARE(design.saveNew(QStringLiteral("甲"), {}, {}).value, 1);
    QCOMPARE(design.saveNew(QStringLiteral("乙"), {}, {}).value, 2);
    QCOMPARE(design.saveNew(QStringLiteral("丙"), {}, {}).value, 3);
    QVERIFY(design.remove(3).ok);
    QCOMPARE(design.saveNew(QStringLiteral("丁"), {}, {}).value, 3);
    QVERIFY(design.remove(1).ok);
    QCOMPARE(design.saveNew(QStringLiteral("戊"), {}, {}).value, 4);
    const CResultOf<QList<CUserReportDesign::Entry>> listed = design.list();
    QVERIFY(listed.ok);
    QCOMPARE(listed.value.size(), 3);
    QCOMPARE(CUserReportDesign::matching(listed.value, QStringLiteral("丁")), QList<int>{1});
    QCOMPARE(CUserReportDesign::matching(listed.value, QStringLiteral("无")), QList<int>{});
    QCOMPARE(CUserReportDesign::matching(listed.value, QString()).size(), 3);
}

void tst_CUserReportDesign::queryIsStoredAsTyped()
{
    CUserReportDesign design(m_book.db());
    const QString sql = QStringLiteral("SELECT 'it''s' AS \"A\", '@X ' FROM LSCKZD WHERE LSCKZD_MC = '@X ' -- ok\n");
    const CResultOf<int> saved =
        design.saveNew(QStringLiteral("引号"), sql, {var(QStringLiteral("@x"), QStringLiteral("名称"))});
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(design.load(saved.value).value.sql, sql);
    QCOMPARE(variables(saved.value), QStringLiteral("1:@X:名称:文本:"));
}

void tst_CUserReportDesign::editUpdatesInsertsAndDeletesVariables()
{
    CUserReportDesign design(m_book.db());
    const int serial = design
                           .saveNew(QStringLiteral("编辑"), QStringLiteral("select 1"),
                                    {var(QStringLiteral("@a"), QStringLiteral("甲")),
                                     var(QStringLiteral("@b"), QStringLiteral("乙")),
                                     var(QStringLiteral("@c"), QStringLiteral("丙"))})
                           .value;
    QCOMPARE(serial, 1);
    QList<Variable> rows = design.load(serial).value.variables;
    QCOMPARE(rows.size(), 3);
    rows[0].caption.clear();                        // deletes @A
    rows[1].caption = QStringLiteral("乙二");       // updates @B
    rows[2].name = QStringLiteral("@a");            // @C renamed to the name let go
    rows << var(QStringLiteral("@d"), QStringLiteral("丁"), kDate) << Variable{} << Variable{};
    const CResult saved = design.saveEdit(serial, QStringLiteral("编辑后"), QStringLiteral("select 2"), rows);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(variables(serial), QStringLiteral("2:@B:乙二:文本:,3:@A:丙:文本:,4:@D:丁:日期:"));
    const CUserReportDesign::Report report = design.load(serial).value;
    QCOMPARE(report.name, QStringLiteral("编辑后"));
    QCOMPARE(report.sql, QStringLiteral("select 2"));

    // a new row takes a free entry when the one after the row above is past six
    QList<Variable> full = report.variables;
    full[2].entry = 6;
    m_book.db().execute(QStringLiteral("update zddbb2 set zddbb2_flh = 6 where zddbb2_blmc = '@D'"));
    full << var(QStringLiteral("@e"), QStringLiteral("戊")) << Variable{} << Variable{};
    QVERIFY(design.saveEdit(serial, report.name, report.sql, full).ok);
    QCOMPARE(variables(serial), QStringLiteral("1:@E:戊:文本:,2:@B:乙二:文本:,3:@A:丙:文本:,6:@D:丁:日期:"));

    // two variables swap their names
    QList<Variable> swapped = design.load(serial).value.variables;
    std::swap(swapped[1].name, swapped[2].name);
    QVERIFY(design.saveEdit(serial, report.name, report.sql, swapped).ok);
    QCOMPARE(variables(serial), QStringLiteral("1:@E:戊:文本:,2:@A:乙二:文本:,3:@B:丙:文本:,6:@D:丁:日期:"));
}

void tst_CUserReportDesign::badInputIsRefusedAndNothingWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<Variable>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row"); // the grid row named, -1 for the name
    const QList<Variable> ok{var(QStringLiteral("@a"), QStringLiteral("甲"))};
    QTest::newRow("empty name") << "  " << ok << CUserReportDesign::kNoName << -1;
    QTest::newRow("apostrophe in name") << "a'b" << ok << CUserReportDesign::kNameChars << -1;
    QTest::newRow("parenthesis in name") << "月报(新)" << ok << CUserReportDesign::kNameChars << -1;
    QTest::newRow("name of 101 characters") << QString(101, QChar(0x8868)) << ok
                                            << CUserReportDesign::kNameTooLong.arg(100) << -1;
    QTest::newRow("name taken") << "已有" << ok << CUserReportDesign::kNameTaken.arg(QStringLiteral("已有")) << -1;
    QTest::newRow("caption without name")
        << "新" << QList<Variable>{ok.first(), var({}, QStringLiteral("乙"))} << CUserReportDesign::kIncomplete << 1;
    QTest::newRow("caption without type")
        << "新" << QList<Variable>{var(QStringLiteral("@a"), QStringLiteral("甲"), {})} << CUserReportDesign::kIncomplete
        << 0;
    QTest::newRow("unknown type") << "新"
                                  << QList<Variable>{var(QStringLiteral("@a"), QStringLiteral("甲"),
                                                         QStringLiteral("数字"))}
                                  << CUserReportDesign::kIncomplete << 0;
    QTest::newRow("no @") << "新" << QList<Variable>{var(QStringLiteral("a"), QStringLiteral("甲"))}
                          << CUserReportDesign::kBadVariable << 0;
    QTest::newRow("@ alone") << "新" << QList<Variable>{var(QStringLiteral("@"), QStringLiteral("甲"))}
                             << CUserReportDesign::kBadVariable << 0;
    QTest::newRow("blank inside") << "新" << QList<Variable>{var(QStringLiteral("@a b"), QStringLiteral("甲"))}
                                  << CUserReportDesign::kBadVariable << 0;
    QTest::newRow("same name in other case")
        << "新" << QList<Variable>{ok.first(), var(QStringLiteral("@A"), QStringLiteral("乙"))}
        << CUserReportDesign::kBadVariable << 1;
    QTest::newRow("unknown lookup")
        << "新" << QList<Variable>{var(QStringLiteral("@a"), QStringLiteral("甲"), kText, QStringLiteral("无此帮助"))}
        << CUserReportDesign::kUnknownLookup.arg(QStringLiteral("无此帮助")) << 0;
    QTest::newRow("seven rows") << "新" << QList<Variable>(7, ok.first()) << CUserReportDesign::kTooManyRows << -1;
}

void tst_CUserReportDesign::badInputIsRefusedAndNothingWritten()
{
    QFETCH(QString, name);
    QFETCH(QList<Variable>, rows);
    QFETCH(QString, message);
    QFETCH(int, row);
    CUserReportDesign design(m_book.db());
    const int held = design.saveNew(QStringLiteral("已有"), QStringLiteral("select 1"), {}).value;
    const int other = design.saveNew(QStringLiteral("其他"), QStringLiteral("select 1"), {}).value;

    const CResultOf<int> added = design.saveNew(name, QStringLiteral("select 2"), rows);
    QVERIFY(!added.ok && !added.failure);
    QCOMPARE(added.message, message);
    QCOMPARE(CUserReportDesign::faultRow(added), row);
    QCOMPARE(reportCount(), 2);

    // the same refusal when the held report is saved with it; it stays as it was
    const CResult edited = design.saveEdit(other, name, QStringLiteral("x"), rows);
    QVERIFY(!edited.ok && !edited.failure);
    QCOMPARE(edited.message, message);
    QCOMPARE(design.load(other).value.name, QStringLiteral("其他"));
    QCOMPARE(design.load(other).value.sql, QStringLiteral("select 1"));
    QCOMPARE(variableCount(), 0);
    QVERIFY(held > 0);
}

void tst_CUserReportDesign::deleteTakesTheVariablesAndRefusesPublished()
{
    CUserReportDesign design(m_book.db());
    const int first = design
                          .saveNew(QStringLiteral("删一"), QStringLiteral("select @A "),
                                   {var(QStringLiteral("@a"), QStringLiteral("甲"))})
                          .value;
    const int second = design
                           .saveNew(QStringLiteral("删二"), QStringLiteral("select @A "),
                                    {var(QStringLiteral("@a"), QStringLiteral("甲"))})
                           .value;
    QVERIFY(design.remove(first).ok);
    QCOMPARE(variableCount(), 1);
    QCOMPARE(design.remove(first).message, CUserReportDesign::kLost);

    CUserReportPublishing publishing(m_book.db());
    QVERIFY(publishing.publish(second, QStringLiteral("3010")).ok);
    const CResult refused = design.remove(second);
    QVERIFY(!refused.ok && !refused.failure);
    QCOMPARE(refused.message, CUserReportDesign::kPublishedDelete);
    QCOMPARE(reportCount(), 1);
    QCOMPARE(variableCount(), 1);
}

void tst_CUserReportDesign::publishAddsAnUngrantedLeafAndWithdrawRemovesIt()
{
    CDatabase &db = m_book.db();
    // a folder of another branch whose code holds 3010 in its middle must not count
    addFolder(QStringLiteral("3030"), QStringLiteral("其他报表"));
    db.execute(QStringLiteral("insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_mx,\n"
                              "  syswspace_js) values (3, '303010', '别处报表', 1, 3)"));
    CUserReportDesign design(db);
    const int serial = design
                           .saveNew(QStringLiteral("出库明细"),
                                    QStringLiteral("SELECT * FROM V_BALL WHERE FF_WLBH = '@WLBH '\n"
                                                   "   AND FF_YWRQ >= @QSRQ "),
                                    {var(QStringLiteral("@WLBH"), QStringLiteral("物料"), kText, QStringLiteral("物料")),
                                     var(QStringLiteral("@QSRQ"), QStringLiteral("起始日期"), kDate)})
                           .value;
    const int other = design.saveNew(QStringLiteral("第二张"), QStringLiteral("select 1"), {}).value;

    CUserReportPublishing publishing(db);
    QVERIFY(publishing.check(serial).ok);
    const CResultOf<QString> published = publishing.publish(serial, QStringLiteral("3010"));
    QVERIFY2(published.ok, qPrintable(published.message));
    QCOMPARE(published.value, QStringLiteral("301001"));
    // nobody holds it yet, and the message says so
    QCOMPARE(published.message, CUserReportPublishing::kPublished + QLatin1Char('\n') + CUserReportPublishing::kSeenByNobody);
    // published by a user: the leaf is granted to the publisher, whom the message names
    const CResultOf<QString> second = publishing.publish(other, QStringLiteral("3010"), QStringLiteral("admin"));
    QCOMPARE(second.value, QStringLiteral("301002"));
    const QString adminName = db.scalar(QStringLiteral("select sysyhzd_mc from sysyhzd where sysyhzd_bh = 'admin'")).toString();
    QCOMPARE(second.message, CUserReportPublishing::kPublished + QLatin1Char('\n') +
                                 CUserReportPublishing::kSeenBy.arg(adminName.trimmed().isEmpty() ? QStringLiteral("admin") : adminName.trimmed()));
    QCOMPARE(db.scalar(QStringLiteral("select admin from syswspace where syswspace_bh = '301002'")).toInt(), 1);
    {
        CRecordset rs = db.query(QStringLiteral("select syswspace_mc, syswspace_js, syswspace_mx, syswspace_btn,\n"
                                                "  syswspace_jdbz, admin from syswspace\n"
                                                " where syswspace_bh = '301001'"));
        QVERIFY(rs.next());
        QCOMPARE(rs.text(0), QStringLiteral("出库明细"));
        QCOMPARE(rs.value(1).toInt(), 3);
        QCOMPARE(rs.value(2).toInt(), 1);
        QCOMPARE(rs.value(3).toInt() + rs.value(4).toInt() + rs.value(5).toInt(), 0); // nobody holds it yet
    }
    QVERIFY(design.load(serial).value.published);
    QCOMPARE(publishing.check(serial).message, CUserReportPublishing::kAlreadyPublished);
    QCOMPARE(publishing.publish(serial, QStringLiteral("3010")).message, CUserReportPublishing::kAlreadyPublished);
    QCOMPARE(design.canEdit(serial).message, CUserReportDesign::kPublishedEdit);

    const CResult withdrawn = publishing.withdraw(serial);
    QVERIFY(withdrawn.ok);
    QCOMPARE(withdrawn.message, CUserReportPublishing::kWithdrawn);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_mc = '出库明细'")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_bh in ('3010', '301002', "
                                      "'303010')"))
                 .toInt(),
             3);
    QVERIFY(!design.load(serial).value.published);
    QVERIFY(design.canEdit(serial).ok);
    QCOMPARE(publishing.withdraw(serial).message, CUserReportPublishing::kAlreadyWithdrawn);
    QCOMPARE(publishing.withdraw(99).message, CUserReportPublishing::kLost);
    // published again, it takes the first free code after the highest
    QCOMPARE(publishing.publish(serial, QStringLiteral("3010")).value, QStringLiteral("301003"));
}

void tst_CUserReportDesign::publishRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<Variable>>("rows");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("variableFault");
    const QList<Variable> a{var(QStringLiteral("@A"), QStringLiteral("甲"))};
    QTest::newRow("variable missing from the query")
        << "缺变量" << "SELECT 1" << a << "3010" << CUserReportPublishing::kUnusedVariable.arg(QStringLiteral("@A"))
        << true;
    QTest::newRow("variable without blank after it")
        << "无空格" << "SELECT * FROM T WHERE X=@A" << a << "3010"
        << CUserReportPublishing::kUnusedVariable.arg(QStringLiteral("@A")) << true;
    QTest::newRow("second variable missing is named")
        << "第二个" << "SELECT @A " << QList<Variable>{a.first(), var(QStringLiteral("@B"), QStringLiteral("乙"))}
        << "3010" << CUserReportPublishing::kUnusedVariable.arg(QStringLiteral("@B")) << true;
    QTest::newRow("undefined word") << "未定义" << "SELECT @A , '@WORD ' FROM T" << a << "3010"
                                    << CUserReportPublishing::kUndefinedWord.arg(QStringLiteral("@WORD")) << true;
    QTest::newRow("name of a function") << "采购入库单" << "SELECT 1" << QList<Variable>{} << "3010"
                                        << CUserReportPublishing::kNameTaken << false;
    QTest::newRow("name of a folder") << "常用报表" << "SELECT 1" << QList<Variable>{} << "3010"
                                      << CUserReportPublishing::kNameTaken << false;
    QTest::newRow("no such folder") << "无目录" << "SELECT 1" << QList<Variable>{} << "3020"
                                    << CUserReportPublishing::kNoFolder << false;
    QTest::newRow("a leaf is no folder") << "叶子" << "SELECT 1" << QList<Variable>{} << "0001"
                                         << CUserReportPublishing::kNoFolder << false;
}

void tst_CUserReportDesign::publishRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, sql);
    QFETCH(QList<Variable>, rows);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(bool, variableFault);
    // another report defining @WORD does not make it this report's
    CUserReportDesign design(m_book.db());
    QVERIFY(design.saveNew(QStringLiteral("别的"), QStringLiteral("SELECT @WORD "),
                           {var(QStringLiteral("@WORD"), QStringLiteral("词"))})
                .ok);
    const CResultOf<int> saved = design.saveNew(name, sql, rows);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const int leaves = m_book.db().scalar(QStringLiteral("select count(*) from syswspace")).toInt();

    CUserReportPublishing publishing(m_book.db());
    if (variableFault) {
        QCOMPARE(publishing.check(saved.value).message, message);
    }
    const CResultOf<QString> published = publishing.publish(saved.value, folder);
    QVERIFY(!published.ok && !published.failure);
    QCOMPARE(published.message, message);
    QCOMPARE(CUserReportPublishing::isVariableFault(published), variableFault);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from syswspace")).toInt(), leaves);
    QVERIFY(!design.load(saved.value).value.published);
}

void tst_CUserReportDesign::lastChildOfAFolderIsRefused()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_mx,\n"
                              "  syswspace_js) values (3, '301098', '九十八', 1, 3)"));
    CUserReportDesign design(db);
    CUserReportPublishing publishing(db);
    const int first = design.saveNew(QStringLiteral("倒数"), QStringLiteral("select 1"), {}).value;
    const int second = design.saveNew(QStringLiteral("满了"), QStringLiteral("select 1"), {}).value;
    QCOMPARE(publishing.publish(first, QStringLiteral("3010")).value, QStringLiteral("301099"));
    QCOMPARE(publishing.publish(second, QStringLiteral("3010")).message, CUserReportPublishing::kFolderFull);

    // a serial past the main window's windows could never open
    db.execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc) values (100, '第一百')"));
    addFolder(QStringLiteral("3011"), QStringLiteral("空目录"));
    QCOMPARE(publishing.check(100).message, CUserReportPublishing::kSerialTooHigh.arg(100));
    QCOMPARE(publishing.publish(100, QStringLiteral("3011")).message, CUserReportPublishing::kSerialTooHigh.arg(100));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_bh like '3011%'")).toInt(), 1);
}

void tst_CUserReportDesign::twoDesignersSavingNewReportsGetDistinctSerials()
{
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CUserReportDesign firstDesign(first);
    CUserReportDesign secondDesign(second);
    first.begin();
    const CResultOf<int> a = firstDesign.saveNew(QStringLiteral("甲报表"), QStringLiteral("select 1"),
                                                 {var(QStringLiteral("@a"), QStringLiteral("甲"))});
    QVERIFY(a.ok);
    CResultOf<int> b;
    QVERIFY(LockRace::commitWhileWaiting(first, m_book.db(), [&] {
        b = secondDesign.saveNew(QStringLiteral("乙报表"), QStringLiteral("select 2"),
                                 {var(QStringLiteral("@a"), QStringLiteral("乙"))});
    }));
    QVERIFY2(b.ok, qPrintable(b.message));
    QCOMPARE(a.value, 1);
    QCOMPARE(b.value, 2);
    QCOMPARE(variables(2), QStringLiteral("1:@A:乙:文本:"));
}

void tst_CUserReportDesign::twoPublishersUnderOneFolderGetDistinctCodes()
{
    CUserReportDesign design(m_book.db());
    const int one = design.saveNew(QStringLiteral("一号"), QStringLiteral("select 1"), {}).value;
    const int two = design.saveNew(QStringLiteral("二号"), QStringLiteral("select 1"), {}).value;
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CUserReportPublishing firstPublishing(first);
    CUserReportPublishing secondPublishing(second);
    first.begin();
    const CResultOf<QString> a = firstPublishing.publish(one, QStringLiteral("3010"));
    QVERIFY(a.ok);
    CResultOf<QString> b;
    QVERIFY(LockRace::commitWhileWaiting(first, m_book.db(),
                                         [&] { b = secondPublishing.publish(two, QStringLiteral("3010")); }));
    QVERIFY2(b.ok, qPrintable(b.message));
    QCOMPARE(a.value, QStringLiteral("301001"));
    QCOMPARE(b.value, QStringLiteral("301002"));
}

void tst_CUserReportDesign::editSavedAfterAnotherUserChangedTheReportIsRefused_data()
{
    QTest::addColumn<bool>("deleted"); // else published
    QTest::addColumn<bool>("meanwhile"); // the other user's transaction is open while the edit saves
    QTest::newRow("published before") << false << false;
    QTest::newRow("deleted before") << true << false;
    QTest::newRow("published meanwhile") << false << true;
    QTest::newRow("deleted meanwhile") << true << true;
}

void tst_CUserReportDesign::editSavedAfterAnotherUserChangedTheReportIsRefused()
{
    QFETCH(bool, deleted);
    QFETCH(bool, meanwhile);
    CDatabase editor(m_book.params());
    CDatabase other(m_book.params());
    CUserReportDesign editing(editor);
    const int serial = editing
                           .saveNew(QStringLiteral("争用"), QStringLiteral("SELECT @A "),
                                    {var(QStringLiteral("@a"), QStringLiteral("甲"))})
                           .value;
    QVERIFY(editing.canEdit(serial).ok);
    QList<Variable> rows = editing.load(serial).value.variables;
    rows[0].caption = QStringLiteral("改过");

    CUserReportDesign otherDesign(other);
    CUserReportPublishing otherPublishing(other);
    const auto change = [&] {
        return deleted ? otherDesign.remove(serial) : CResult(otherPublishing.publish(serial, QStringLiteral("3010")));
    };
    CResult saved;
    if (meanwhile) {
        other.begin();
        QVERIFY(change().ok);
        QVERIFY(LockRace::commitWhileWaiting(other, m_book.db(), [&] {
            saved = editing.saveEdit(serial, QStringLiteral("争用改"), QStringLiteral("SELECT @A "), rows);
        }));
    } else {
        QVERIFY(change().ok);
        saved = editing.saveEdit(serial, QStringLiteral("争用改"), QStringLiteral("SELECT @A "), rows);
    }
    QVERIFY(!saved.ok && !saved.failure);
    QCOMPARE(saved.message, CUserReportDesign::kChanged);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from zddbb1 where zddbb1_bbmc = '争用改'")).toInt(), 0);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from zddbb2 where zddbb2_zdmc = '改过'")).toInt(), 0);
}

void tst_CUserReportDesign::designerDrivesItsToolbar()
{
    CScriptedPrompts prompts;
    CUserReportDesign(m_book.db()).saveNew(QStringLiteral("旧报表"), QStringLiteral("SELECT 1"), {});
    TreeFrame frame;
    CFormContext context;
    context.frame = &frame;
    context.title = CReportURTDesign::kTitle;
    CReportURTDesign view(context);
    view.resize(1100, 640);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto enabled = [&view] {
        QString on;
        for (QAction *a : view.toolBar()->actions()) {
            on += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return on;
    };
    QStringList texts;
    for (QAction *a : view.toolBar()->actions()) {
        texts << a->text();
    }
    QCOMPARE(texts.join(QLatin1Char(',')), QStringLiteral("刷新,保存,取消,新增,编辑,删除,报表发布,取消发布"));
    QCOMPARE(enabled(), QStringLiteral("10011111"));
    QVERIFY(view.sqlBox()->isReadOnly() && view.nameBox()->isReadOnly());
    QCOMPARE(view.reportList()->gridModel()->rows(), 2);

    view.action(CReportURTDesign::Add)->trigger();
    QCOMPARE(enabled(), QStringLiteral("11100001"));
    QVERIFY(!view.sqlBox()->isReadOnly());
    view.nameBox()->setText(QStringLiteral("仓库一览"));
    view.sqlBox()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("select 'ck01' from t"));
    view.sqlBox()->paste();
    QCOMPARE(view.sqlBox()->toPlainText(), QStringLiteral("SELECT 'ck01' FROM T"));
    view.sqlBox()->clear();
    QTest::keyClicks(view.sqlBox(), QStringLiteral("select * from lsckzd where lsckzd_mc like '%@ckmc %'"));
    QCOMPARE(view.sqlBox()->toPlainText(), QStringLiteral("SELECT * FROM LSCKZD WHERE LSCKZD_MC LIKE '%@CKMC %'"));
    CGridModel *g = view.variableGrid()->gridModel();
    QCOMPARE(g->rows(), 7);
    QCOMPARE(g->text(0, 4), QStringLiteral("变量名称"));
    QVERIFY(g->colHidden(1) && g->colHidden(2) && !g->colHidden(3));
    g->setText(1, g->findCol(QStringLiteral("变量名称")), QStringLiteral("@ckmc"));
    g->setText(1, g->findCol(QStringLiteral("字段名称")), QStringLiteral("仓库"));
    g->setText(1, g->findCol(QStringLiteral("类型")), QStringLiteral("文本"));
    g->setText(1, g->findCol(QStringLiteral("使用帮助")), QStringLiteral("  "));

    // the type column offers its two words
    bool cancel = false;
    emit view.variableGrid()->beforeEdit(1, g->findCol(QStringLiteral("类型")), cancel);
    QVERIFY(!cancel);
    QCOMPARE(view.variableGrid()->comboList(), QStringLiteral("文本|日期"));
    emit view.variableGrid()->beforeEdit(1, g->findCol(QStringLiteral("使用帮助")), cancel);
    QVERIFY(view.variableGrid()->comboList().startsWith(QStringLiteral("  |")));
    QVERIFY(view.variableGrid()->comboList().contains(QStringLiteral("|仓库|")));
    emit view.variableGrid()->beforeEdit(1, g->findCol(QStringLiteral("分录号")), cancel);
    QVERIFY(cancel);

    view.grab().save(QDir::temp().filePath(QStringLiteral("urtdesign.png")));

    view.action(CReportURTDesign::Save)->trigger();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(enabled(), QStringLiteral("10011111"));
    QCOMPARE(view.reportList()->gridModel()->rows(), 3);
    const int serial = view.serialOnScreen();
    QCOMPARE(serial, 2);
    QCOMPARE(g->text(1, g->findCol(QStringLiteral("分录号"))), QStringLiteral("00001"));
    QCOMPARE(g->text(1, g->findCol(QStringLiteral("变量名称"))), QStringLiteral("@CKMC"));
    QCOMPARE(variables(serial), QStringLiteral("1:@CKMC:仓库:文本:"));

    // publishing the current row: the folder picker answers with 3010
    view.reportList()->gridModel()->setRow(2);
    prompts.setDialogHandler([](QDialog *dialog) {
        auto *picker = qobject_cast<CBaseItemTree *>(dialog);
        if (!picker) {
            return 0;
        }
        picker->m_strResultCode = QStringLiteral("3010");
        return 1;
    });
    view.action(CReportURTDesign::Publish)->trigger();
    QVERIFY2(prompts.lastText().startsWith(CUserReportPublishing::kPublished + QLatin1Char('\n')),
             qPrintable(prompts.lastText()));
    QCOMPARE(frame.refreshes, 1);
    QCOMPARE(view.reportList()->gridModel()->text(2, 2), QStringLiteral("1"));

    // editing a published report is refused; withdrawing asks first
    view.action(CReportURTDesign::Edit)->trigger();
    QCOMPARE(prompts.lastText(), CUserReportDesign::kPublishedEdit);
    QCOMPARE(view.mode(), CMyFormView::Mode::Browsing);
    prompts.answerNo();
    view.action(CReportURTDesign::Withdraw)->trigger();
    QCOMPARE(prompts.lastText(), CUserReportPublishing::kWithdrawQuestion);
    QCOMPARE(frame.refreshes, 1);
    prompts.answerYes();
    view.action(CReportURTDesign::Withdraw)->trigger();
    QCOMPARE(prompts.lastText(), CUserReportPublishing::kWithdrawn);
    QCOMPARE(frame.refreshes, 2);
    QCOMPARE(view.reportList()->gridModel()->text(2, 2), QStringLiteral("0"));

    // an incomplete row is refused and named; the edit stays open
    view.action(CReportURTDesign::Edit)->trigger();
    QCOMPARE(view.mode(), CMyFormView::Mode::Editing);
    g->setText(2, g->findCol(QStringLiteral("字段名称")), QStringLiteral("无名"));
    view.action(CReportURTDesign::Save)->trigger();
    QCOMPARE(prompts.lastText(), CUserReportDesign::kIncomplete);
    QCOMPARE(g->row(), 2);
    QCOMPARE(view.mode(), CMyFormView::Mode::Editing);
    view.action(CReportURTDesign::Cancel)->trigger();
    QCOMPARE(view.mode(), CMyFormView::Mode::Browsing);
    QCOMPARE(g->text(2, g->findCol(QStringLiteral("字段名称"))), QString());

    // an edit saved after another user published the report is refused, and the designer shows
    // the report as it now stands; after a delete by another user it shows nothing
    view.action(CReportURTDesign::Edit)->trigger();
    QCOMPARE(view.mode(), CMyFormView::Mode::Editing);
    m_book.db().execute(QStringLiteral("update zddbb1 set zddbb1_fbbz = 1 where zddbb1_lsbh = ?"), {serial});
    view.sqlBox()->setPlainText(QStringLiteral("SELECT 1"));
    view.action(CReportURTDesign::Save)->trigger();
    QCOMPARE(prompts.lastText(), CUserReportDesign::kChanged);
    QCOMPARE(view.mode(), CMyFormView::Mode::Browsing);
    QCOMPARE(view.reportList()->gridModel()->text(2, 2), QStringLiteral("1"));
    QCOMPARE(view.sqlBox()->toPlainText(), QStringLiteral("SELECT * FROM LSCKZD WHERE LSCKZD_MC LIKE '%@CKMC %'"));
    m_book.db().execute(QStringLiteral("update zddbb1 set zddbb1_fbbz = 0 where zddbb1_lsbh = ?"), {serial});
    view.action(CReportURTDesign::Edit)->trigger();
    QCOMPARE(view.mode(), CMyFormView::Mode::Editing);
    m_book.db().execute(QStringLiteral("delete from zddbb1 where zddbb1_lsbh = ?"), {serial});
    view.action(CReportURTDesign::Save)->trigger();
    QCOMPARE(prompts.lastText(), CUserReportDesign::kChanged);
    QCOMPARE(view.mode(), CMyFormView::Mode::Browsing);
    QCOMPARE(view.reportList()->gridModel()->rows(), 2);
    QVERIFY(view.sqlBox()->toPlainText().isEmpty());
    QVERIFY(view.nameBox()->text().isEmpty());
    QVERIFY(CUserReportDesign(m_book.db()).saveNew(QStringLiteral("新报表"), QStringLiteral("SELECT 1"), {}).ok);
    view.action(CReportURTDesign::Refresh)->trigger();

    // search hides what does not match; deleting asks and removes
    view.searchBox()->setText(QStringLiteral("旧"));
    QVERIFY(!view.reportList()->gridModel()->rowHidden(1) && view.reportList()->gridModel()->rowHidden(2));
    view.searchBox()->clear();
    QVERIFY(!view.reportList()->gridModel()->rowHidden(2));
    prompts.answerYes();
    view.action(CReportURTDesign::Delete)->trigger();
    QCOMPARE(reportCount(), 1);
    QCOMPARE(view.reportList()->gridModel()->rows(), 2);
}

void tst_CUserReportDesign::demoReportsFitTogetherAndReturnRows()
{
    CTestBook demo;
    demo.create(QStringLiteral("urtdemo"), true);
    CDatabase &db = demo.db();
    CUserReportDesign design(db);
    CUserReportPublishing publishing(db);
    const CResultOf<QList<CUserReportDesign::Entry>> listed = design.list();
    QVERIFY(listed.ok);
    QCOMPARE(listed.value, (QList<CUserReportDesign::Entry>{{1, QStringLiteral("仓库一览"), false},
                                                            {2, QStringLiteral("物料出库明细"), true}}));
    QVERIFY(publishing.check(1).ok);
    QCOMPARE(publishing.check(2).message, CUserReportPublishing::kAlreadyPublished);
    QCOMPARE(db.scalar(QStringLiteral("select admin from syswspace where syswspace_bh = '301001'\n"
                                      "  and syswspace_mc = '物料出库明细' and syswspace_mx = 1"))
                 .toInt(),
             1);
    // run as the runner would with every box empty, and with a value in each
    const QList<std::pair<int, QHash<QString, QString>>> runs = {
        {1, {{QStringLiteral("@CKMC "), QString()}}},
        {1, {{QStringLiteral("@CKMC "), QStringLiteral("成品")}}},
        {2,
         {{QStringLiteral("@WLBH "), QString()},
          {QStringLiteral("@QSRQ "), QString()},
          {QStringLiteral("@JSRQ "), QString()}}},
        {2, {{QStringLiteral("@WLBH "), QStringLiteral("0101002")},
             {QStringLiteral("@QSRQ "), QStringLiteral("20000101")},
             {QStringLiteral("@JSRQ "), QStringLiteral("20991231")}}},
    };
    for (const auto &[serial, values] : runs) {
        QString sql = design.load(serial).value.sql;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            sql.replace(it.key(), it.value());
        }
        const int rows = db.scalar(QStringLiteral("select count(*) from (%1) q").arg(sql)).toInt();
        QVERIFY2(rows > 0, qPrintable(sql));
    }
}

QTEST_MAIN(tst_CUserReportDesign)
#include "tst_CUserReportDesign.moc"
