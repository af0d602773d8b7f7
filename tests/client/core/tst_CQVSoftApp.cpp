#include "CDatabase.h"
#include "CDbError.h"
#include "CGbk.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CoreBookFixture.h"

#include <QStandardItemModel>
#include <QtTest>

// The application object's helpers against a real book: parameters, rights, passwords, lookups,
// keys, leaf flags and the validation checks.
class tst_CQVSoftApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void shiftTextLowersBytesCyclically_data();
    void shiftTextLowersBytesCyclically();
    void storedPasswordRefusesWhatCannotBeKept_data();
    void storedPasswordRefusesWhatCannotBeKept();

    void setUserPasswordKeepsAnyBytes();
    void loadBookInfoCopiesTheRow();
    void loadBookInfoKeepsOldValuesOnFailure_data();
    void loadBookInfoKeepsOldValuesOnFailure();

    void checkRight_data();
    void checkRight();
    void checkRightForAdminNeedsNoDatabase();
    void checkRightRefusesCodesThatAreNoColumnName();

    void getFieldValue_data();
    void getFieldValue();
    void getFieldValueRefusesBadNames();
    void getFieldValueExprTakesASubQuery();
    void getFieldNumber_data();
    void getFieldNumber();
    void getFieldDecimal_data();
    void getFieldDecimal();
    void lookupInRecordsetStopsAtTheFirstMatch();
    void nextIntegerKey();

    void leafFlagsFollowTheTwoCharacterRule();
    void leafFlagRefreshFailureChangesNothing();

    void checkDateInOpenPeriod_data();
    void checkDateInOpenPeriod();
    void checkDateReadsTheCurrentPeriodFresh();
    void checkDateRefusesOnDatabaseError();

    void checkBatchAndFeature_data();
    void checkBatchAndFeature();
    void checkBatchAndFeatureNeedsItsColumns();
    void checkGridLookupValues();
    void validateRequiredFields_data();
    void validateRequiredFields();
    void checkCodeChars_data();
    void checkCodeChars();

    void smallHelpers();
    void olderSchemaChecksAnswerAbsentOnThisSchema();
    void startUpEndsOnCancelOrUnreadableBook();
    void connectDatabaseReopensTheSameConnection();
    void helpOpensTheUserGuide();
    void olderSchemaChecksReadAnOlderBook();

    void convertAuxQuantity_data();
    void convertAuxQuantity();
    void invoiceTakesStockLinesByReference();

private:
    void connectApp();

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CQVSoftApp::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.create(QStringLiteral("tst_cqvsoftapp"));
    CoreBookFixture::addTables(m_book.db());
}

void tst_CQVSoftApp::init()
{
    m_app = std::make_unique<CQVSoftApp>();
    if (!CTestBook::haveServer()) {
        return;
    }
    CoreBookFixture::fill(m_book.db());
    m_book.db().executeScript(QStringLiteral(
        "delete from lswllb; delete from zwdwlb; delete from lsbmzd; delete from lswlzd; delete from zwdwzd;"));
    CoreBookFixture::addUser(m_book.db(), QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("123"));
    CoreBookFixture::addUser(m_book.db(), QStringLiteral("li"), QStringLiteral("李四"), QVariant());
}

void tst_CQVSoftApp::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CQVSoftApp::connectApp()
{
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
}

// ---------------------------------------------------------------- passwords

void tst_CQVSoftApp::shiftTextLowersBytesCyclically_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("shifted");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("seven bytes: 1..6 then 1 again") << QByteArray("hhhhhhh") << QByteArray("gfedcbg");
    QTest::newRow("wraps below zero") << QByteArray("\x01\x02", 2) << QByteArray(); // first byte becomes NUL: cut there
    QTest::newRow("high GBK bytes") << QByteArray("\xd6\xd0", 2) << QByteArray("\xd5\xce", 2);
}

void tst_CQVSoftApp::shiftTextLowersBytesCyclically()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, shifted);
    QCOMPARE(CQVSoftApp::ShiftTextBack(plain), shifted);
    if (!shifted.isEmpty() || plain.isEmpty()) {
        QCOMPARE(CQVSoftApp::ShiftTextForward(shifted), plain);
    }
}

void tst_CQVSoftApp::storedPasswordRefusesWhatCannotBeKept_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("31 bytes") << QString(31, QLatin1Char('a')) << true;
    QTest::newRow("32 bytes") << QString(32, QLatin1Char('a')) << false;
    QTest::newRow("Chinese, 30 bytes") << QString(15, QChar(0x4e2d)) << true;
    QTest::newRow("Chinese, 32 bytes") << QString(16, QChar(0x4e2d)) << false;
    QTest::newRow("not GBK") << QStringLiteral("pw\U0001F600") << false;
}

void tst_CQVSoftApp::storedPasswordRefusesWhatCannotBeKept()
{
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    QByteArray stored("untouched");
    QCOMPARE(CQVSoftApp::StoredPassword(typed, &stored), kept);
    if (kept) {
        QCOMPARE(CQVSoftApp::PasswordFromStored(stored), typed);
    } else {
        QCOMPARE(stored, QByteArray("untouched"));
    }
}

void tst_CQVSoftApp::setUserPasswordKeepsAnyBytes()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    // ")" at position 0 shifts to "(" and "-" at 1 to "+": once a breaking quote, now just bytes
    const QString typed = QStringLiteral(")-(x'密");
    QVERIFY(m_app->SetUserPassword(QStringLiteral("zhang"), typed));
    const QByteArray stored =
        m_book.db().scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = 'zhang'")).toByteArray();
    QCOMPARE(stored, CQVSoftApp::ShiftTextBack(CGbk::encode(typed)));
    QCOMPARE(CQVSoftApp::PasswordFromStored(stored), typed);

    QVERIFY(!m_app->SetUserPassword(QStringLiteral("zhang"), QString(32, QLatin1Char('a'))));
    QVERIFY(!m_app->SetUserPassword(QStringLiteral("nobody"), QStringLiteral("1")));
    QCOMPARE(prompts.entries().size(), 2);
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = 'zhang'")).toByteArray(),
        stored);

    QVERIFY(m_app->SetUserPassword(QStringLiteral("zhang"), QString()));
    QVERIFY(m_book.db()
                .scalar(QStringLiteral("select sysyhzd_psw is null from sysyhzd where sysyhzd_bh = 'zhang'"))
                .toBool());
}

// ---------------------------------------------------------------- book parameters

void tst_CQVSoftApp::loadBookInfoCopiesTheRow()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    QSignalSpy loaded(m_app.get(), &CQVSoftApp::bookInfoLoaded);
    QVERIFY(m_app->LoadBookInfo());
    QCOMPARE(prompts.entries().size(), 0);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(m_app->m_strCompanyName, QStringLiteral("岚沃机械(深圳)有限公司"));
    QCOMPARE(m_app->m_strContact, QStringLiteral("0755-1234"));
    QCOMPARE(m_app->m_strStartYearPeriod, QStringLiteral("202403"));
    QCOMPARE(m_app->m_strCurYearPeriod, QStringLiteral("202405"));
    QCOMPARE(m_app->m_strCurPeriod, QStringLiteral("5"));
    QVERIFY(m_app->m_bAllowNegativeStock);
    QVERIFY(!m_app->m_bBookOpened);
    QCOMPARE(m_app->m_nQtyDecimals, 3);
    QCOMPARE(m_app->m_nPriceDecimals, 4);
    QCOMPARE(m_app->m_nDefaultRows, 12);
    QCOMPARE(m_app->m_strDefaultTaxRate, QStringLiteral("13"));
    QCOMPARE(m_app->m_dDefaultTaxRate, CDecimal(13));

    // another client changes the row: a second load sees it
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 12, lsztxx_cshzt = 1, lsztxx_yxfkc = 0"));
    QVERIFY(m_app->LoadBookInfo());
    QCOMPARE(m_app->m_strCurYearPeriod, QStringLiteral("202412"));
    QVERIFY(m_app->m_bBookOpened);
    QVERIFY(!m_app->m_bAllowNegativeStock);

    // a rate no double holds stays exact
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_mrsl = 16.999999"));
    QVERIFY(m_app->LoadBookInfo());
    QCOMPARE(m_app->m_strDefaultTaxRate, QStringLiteral("16.999999"));
    QCOMPARE(m_app->m_dDefaultTaxRate.toString(6), QStringLiteral("16.999999"));
    QCOMPARE((CDecimal(100) * m_app->m_dDefaultTaxRate).rounded(2).toString(), QStringLiteral("1700"));
}

void tst_CQVSoftApp::loadBookInfoKeepsOldValuesOnFailure_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("no row") << QStringLiteral("alter table lsztxx disable trigger lsztxx_keep_row; delete from lsztxx; "
                                              "alter table lsztxx enable trigger lsztxx_keep_row")
                            << QStringLiteral("LSZTXX");
    QTest::newRow("column missing") << QStringLiteral("alter table lsztxx rename column lsztxx_sljd to sljd_old")
                                    << QStringLiteral("lsztxx_sljd");
}

void tst_CQVSoftApp::loadBookInfoKeepsOldValuesOnFailure()
{
    QV_REQUIRE_DB();
    QFETCH(QString, damage);
    QFETCH(QString, message);
    connectApp();
    CScriptedPrompts prompts;
    QVERIFY(m_app->LoadBookInfo());
    m_book.db().executeScript(damage);
    const bool loaded = m_app->LoadBookInfo();
    if (damage.contains(QLatin1String("sljd_old"))) {
        m_book.db().execute(QStringLiteral("alter table lsztxx rename column sljd_old to lsztxx_sljd"));
    }
    QVERIFY(!loaded);
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY2(prompts.lastText().contains(message), qPrintable(prompts.lastText()));
    // nothing half-refreshed: decimals stay as they were
    QCOMPARE(m_app->m_nQtyDecimals, 3);
    QCOMPARE(m_app->m_strCompanyName, QStringLiteral("岚沃机械(深圳)有限公司"));
}

// ---------------------------------------------------------------- rights

void tst_CQVSoftApp::checkRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QStringList>("messages");
    const QString refused = QStringLiteral("抱歉,您需要通过管理员授权。");
    QTest::newRow("granted bit") << "zhang"
                                 << "测试入库单"
                                 << "审核" << true << QStringList();
    QTest::newRow("unregistered function is open") << "li"
                                                   << "没有登记的功能"
                                                   << "" << true << QStringList();
    QTest::newRow("clear bit") << "li"
                               << "测试入库单"
                               << "审核" << false << QStringList{refused};
    QTest::newRow("key is prefix and function") << "zhang"
                                                << "测试出库单"
                                                << "" << false << QStringList{refused};
    QTest::newRow("Admin is checked like others") << "Admin"
                                                  << "测试入库单"
                                                  << "" << false << QStringList{refused};
    // a user deleted while logged on: told so, never with the server's text about the column
    QTest::newRow("user without a column")
        << "wang"
        << "测试入库单"
        << "" << false << QStringList{QStringLiteral("抱歉,当前用户已被删除,不能再进行任何操作。请重新登录。")};
}

void tst_CQVSoftApp::checkRight()
{
    QV_REQUIRE_DB();
    QFETCH(QString, user);
    QFETCH(QString, prefix);
    QFETCH(QString, function);
    QFETCH(bool, granted);
    QFETCH(QStringList, messages);
    m_book.db().execute(QStringLiteral("update syswspace set zhang = 1 where syswspace_mc = '测试入库单审核'"));
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->CheckRight(user, prefix, function), granted);
    QCOMPARE(prompts.texts().size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        QVERIFY2(prompts.texts().at(i).contains(messages.at(i)), qPrintable(prompts.texts().at(i)));
    }
}

void tst_CQVSoftApp::checkRightForAdminNeedsNoDatabase()
{
    CScriptedPrompts prompts;
    QVERIFY(m_app->CheckRight(QStringLiteral("admin"), QStringLiteral("采购入库单"), QStringLiteral("审核")));
    QVERIFY(prompts.entries().isEmpty());
    // without a book every other user is refused, not let through
    QVERIFY(!m_app->CheckRight(QStringLiteral("zhang"), QStringLiteral("采购入库单"), QString()));
}

void tst_CQVSoftApp::checkRightRefusesCodesThatAreNoColumnName()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    const QString evil = QStringLiteral("1 from syswspace; drop table sysyhzd; select 1");
    QVERIFY(!m_app->CheckRight(evil, QStringLiteral("测试入库单"), QString()));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("抱歉,您需要通过管理员授权。")});
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from sysyhzd")).toInt(), 3);
}

// ---------------------------------------------------------------- lookups

void tst_CQVSoftApp::getFieldValue_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain key") << "zwdwzd"
                               << "zwdwzd_dwbh"
                               << "C01"
                               << "zwdwzd_dwmc"
                               << "华为(深圳)";
    QTest::newRow("key with parenthesis is a value") << "zwdwzd"
                                                     << "zwdwzd_dwmc"
                                                     << "华为(深圳)"
                                                     << "zwdwzd_dwbh"
                                                     << "C01";
    QTest::newRow("key with apostrophe") << "zwdwzd"
                                         << "zwdwzd_dwmc"
                                         << "O'Brien 公司"
                                         << "zwdwzd_dwbh"
                                         << "C02";
    QTest::newRow("text key meets an integer column") << "sysmonth"
                                                      << "sysmonth_qj"
                                                      << "03"
                                                      << "sysmonth_begin"
                                                      << "20240301";
    QTest::newRow("no row") << "zwdwzd"
                            << "zwdwzd_dwbh"
                            << "C99"
                            << "zwdwzd_dwmc"
                            << "";
    QTest::newRow("NULL value") << "sysyhzd"
                                << "sysyhzd_bh"
                                << "li"
                                << "sysyhzd_psw"
                                << "";
    QTest::newRow("any row") << "lsztxx"
                             << "1"
                             << "1"
                             << "lsztxx_qsqj"
                             << "3";
}

void tst_CQVSoftApp::getFieldValue()
{
    QV_REQUIRE_DB();
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    m_book.db().execute(QStringLiteral(
        "insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('C01', '华为(深圳)'), ('C02', 'O''Brien 公司')"));
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->GetFieldValue(table, keyColumn, key, column), expected);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CQVSoftApp::getFieldValueRefusesBadNames()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->GetFieldValue(QStringLiteral("sysyhzd; drop table sysyhzd"), QStringLiteral("sysyhzd_bh"),
                                  QStringLiteral("li"), QStringLiteral("sysyhzd_mc")),
             QString());
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from sysyhzd")).toInt(), 3);
    // a misspelt column reaches the server, whose message is shown
    prompts.clear();
    QCOMPARE(m_app->GetFieldValue(QStringLiteral("sysyhzd"), QStringLiteral("sysyhzd_bh"), QStringLiteral("li"),
                                  QStringLiteral("sysyhzd_nope")),
             QString());
    QVERIFY(prompts.lastText().contains(QStringLiteral("sysyhzd_nope")));
}

void tst_CQVSoftApp::getFieldValueExprTakesASubQuery()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->GetFieldValueExpr(QStringLiteral("sysmonth"), QStringLiteral("sysmonth_qj"),
                                      QStringLiteral("(select lsztxx_dqqj from lsztxx where lsztxx_bh = '01')"),
                                      QStringLiteral("sysmonth_end")),
             QStringLiteral("20240531"));
    QCOMPARE(m_app->GetFieldValueWhere(
                 QStringLiteral("sysmonth"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("sysmonth_qj"),
                 QStringLiteral("and sysmonth_begin >= ? order by sysmonth_qj"), {QStringLiteral("20240701")}),
             QStringLiteral("7"));
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CQVSoftApp::getFieldNumber_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("message");
    QTest::newRow("number") << "lswlzd_zhxs"
                            << "M1" << 2.5 << false;
    QTest::newRow("flag") << "lswlzd_pcgl"
                          << "M2" << 1.0 << false;
    QTest::newRow("no row") << "lswlzd_zhxs"
                            << "M9" << 0.0 << false;
    QTest::newRow("text that is no number") << "lswlzd_wlmc"
                                            << "M1" << 0.0 << true;
    QTest::newRow("text that is a number") << "lswlzd_ggxh"
                                           << "M1" << 12.0 << false;
}

void tst_CQVSoftApp::getFieldNumber()
{
    QV_REQUIRE_DB();
    QFETCH(QString, column);
    QFETCH(QString, key);
    QFETCH(double, expected);
    QFETCH(bool, message);
    m_book.db().execute(
        QStringLiteral("insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs, lswlzd_pcgl) "
                       "values ('M1', '螺栓', '12', 2.5, 0), ('M2', '螺母', '', 0, 1)"));
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->GetFieldNumber(QStringLiteral("lswlzd"), QStringLiteral("lswlzd_wlbh"), key, column), expected);
    QCOMPARE(prompts.entries().size(), message ? 1 : 0);
}

void tst_CQVSoftApp::getFieldDecimal_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("message");
    QTest::newRow("numeric(18,6) beyond a double") << "lswlzd_zhxs"
                                                   << "M1"
                                                   << "123456789012.345679" << false;
    QTest::newRow("flag") << "lswlzd_pcgl"
                          << "M2"
                          << "1" << false;
    QTest::newRow("no row") << "lswlzd_zhxs"
                            << "M9"
                            << "0" << false;
    QTest::newRow("text that is no number") << "lswlzd_wlmc"
                                            << "M1"
                                            << "0" << true;
    QTest::newRow("text that is a number") << "lswlzd_ggxh"
                                           << "M1"
                                           << "-0.1" << false;
}

void tst_CQVSoftApp::getFieldDecimal()
{
    QV_REQUIRE_DB();
    QFETCH(QString, column);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, message);
    m_book.db().execute(
        QStringLiteral("insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs, lswlzd_pcgl) "
                       "values ('M1', '螺栓', ' -.1 ', 123456789012.345679, 0), ('M2', '螺母', '', 0, 1)"));
    connectApp();
    CScriptedPrompts prompts;
    const CDecimal d = m_app->GetFieldDecimal(QStringLiteral("lswlzd"), QStringLiteral("lswlzd_wlbh"), key, column);
    QCOMPARE(d.toString(), expected);
    QCOMPARE(prompts.entries().size(), message ? 1 : 0);
}

void tst_CQVSoftApp::lookupInRecordsetStopsAtTheFirstMatch()
{
    QV_REQUIRE_DB();
    connectApp();
    CRecordset q = m_app->m_pConnection->query(
        QStringLiteral("select sysmonth_qj, sysmonth_begin from sysmonth order by sysmonth_qj"));
    QCOMPARE(m_app->LookupInRecordset(q, QStringLiteral("sysmonth_qj"), QStringLiteral("4"),
                                      QStringLiteral("sysmonth_begin")),
             QStringLiteral("20240401"));
    QCOMPARE(q.value(0).toInt(), 4);
    QCOMPARE(m_app->LookupInRecordset(q, QStringLiteral("sysmonth_qj"), QStringLiteral("13"),
                                      QStringLiteral("sysmonth_begin")),
             QString());
    // keys are compared exactly; a NULL key is no empty one
    CRecordset n = m_app->m_pConnection->query(
        QStringLiteral("select * from (values (null::text, 'a'), ('A1', 'b'), ('', 'c'), ('a1', 'd')) t(k, v)"));
    QCOMPARE(m_app->LookupInRecordset(n, QStringLiteral("k"), QString(), QStringLiteral("v")), QStringLiteral("c"));
    QCOMPARE(m_app->LookupInRecordset(n, QStringLiteral("k"), QStringLiteral("a1"), QStringLiteral("v")),
             QStringLiteral("d"));
}

void tst_CQVSoftApp::nextIntegerKey()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->NextIntegerKey(QStringLiteral("zwdwzd_dwbh"), QStringLiteral("zwdwzd")), QStringLiteral("1"));
    m_book.db().execute(QStringLiteral("insert into zwdwzd (zwdwzd_dwbh) values ('1'), ('2'), ('10')"));
    QCOMPARE(m_app->NextIntegerKey(QStringLiteral("zwdwzd_dwbh"), QStringLiteral("zwdwzd")), QStringLiteral("11"));
    QCOMPARE(m_app->NextIntegerKey(QStringLiteral("sysmonth_qj"), QStringLiteral("sysmonth")), QStringLiteral("13"));
    QVERIFY(prompts.entries().isEmpty());
    // a text that is no integer is the server's error, and no key
    m_book.db().execute(QStringLiteral("insert into zwdwzd (zwdwzd_dwbh) values ('A7')"));
    QCOMPARE(m_app->NextIntegerKey(QStringLiteral("zwdwzd_dwbh"), QStringLiteral("zwdwzd")), QString());
    QCOMPARE(prompts.entries().size(), 1);
}

// ---------------------------------------------------------------- leaf flags

void tst_CQVSoftApp::leafFlagsFollowTheTwoCharacterRule()
{
    QV_REQUIRE_DB();
    for (const QString &t : {QStringLiteral("lswllb"), QStringLiteral("zwdwlb"), QStringLiteral("lsbmzd")}) {
        m_book.db().execute(
            QStringLiteral("insert into %1 (%1_bh, %1_mc, %1_mx) values "
                           "('01', 'a', 1), ('0101', 'b', 1), ('010101', 'c', 0), ('0102', 'd', 0), ('02', 'e', 0)")
                .arg(t));
    }
    connectApp();
    CScriptedPrompts prompts;
    QVERIFY(m_app->UpdateGoodsCategoryLeafFlags());
    QVERIFY(m_app->UpdatePartnerCategoryLeafFlags());
    QVERIFY(m_app->UpdateDepartmentLeafFlags());
    QVERIFY(prompts.entries().isEmpty());
    for (const QString &t : {QStringLiteral("lswllb"), QStringLiteral("zwdwlb"), QStringLiteral("lsbmzd")}) {
        const QString flags =
            m_book.db()
                .scalar(QStringLiteral(
                            "select string_agg(%1_bh || ':' || %1_mx || ':' || %1_js, ',' order by %1_bh) from %1")
                            .arg(t))
                .toString();
        QCOMPARE(flags, QStringLiteral("01:0:1,0101:0:2,010101:1:3,0102:1:2,02:1:1"));
    }
}

void tst_CQVSoftApp::leafFlagRefreshFailureChangesNothing()
{
    QV_REQUIRE_DB();
    m_book.db().execute(
        QStringLiteral("insert into lswllb (lswllb_bh, lswllb_mc, lswllb_mx) values ('01', 'a', 1), ('0101', 'b', 0)"));
    // a guard that lets the first row change and fails the statement on the second
    m_book.db().executeScript(QStringLiteral(
        "create function no_leaf_change() returns trigger language plpgsql as $$\n"
        "begin if new.lswllb_bh = '0101' then raise exception '类别被锁定'; end if; return new; end $$;\n"
        "create trigger lswllb_guard before update on lswllb for each row execute function no_leaf_change();"));
    connectApp();
    CScriptedPrompts prompts;
    QVERIFY(!m_app->UpdateGoodsCategoryLeafFlags());
    m_book.db().executeScript(QStringLiteral("drop trigger lswllb_guard on lswllb; drop function no_leaf_change();"));
    QVERIFY(prompts.lastText().contains(QStringLiteral("类别被锁定")));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral(
                     "select string_agg(lswllb_bh || ':' || lswllb_mx, ',' order by lswllb_bh) from lswllb"))
                 .toString(),
             QStringLiteral("01:1,0101:0"));
}

// ---------------------------------------------------------------- open period

void tst_CQVSoftApp::checkDateInOpenPeriod_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message");
    const QString beforeOpening = QStringLiteral("单据日期应该设定为开账前的日期。");
    const QString outside = QStringLiteral("当前日期不属于本会计期,操作被取消。");
    QTest::newRow("not opened: day before the start period") << 0 << "20240229" << true << "";
    QTest::newRow("not opened: first day of the start period") << 0 << "20240301" << false << beforeOpening;
    QTest::newRow("not opened: later date") << 0 << "20240615" << false << beforeOpening;
    QTest::newRow("opened: first day of the current period") << 1 << "20240501" << true << "";
    QTest::newRow("opened: last day of the current period") << 1 << "20240531" << true << "";
    QTest::newRow("opened: another period of the year") << 1 << "20240415" << false << outside;
    QTest::newRow("opened: beyond the year") << 1 << "20250501" << false << outside;
    QTest::newRow("dashed date would sort before the bounds") << 0 << "2024-03-05" << false << "8位数字";
    QTest::newRow("impossible day") << 1 << "20240532" << false << "8位数字";
    QTest::newRow("empty") << 1 << "" << false << "8位数字";
}

void tst_CQVSoftApp::checkDateInOpenPeriod()
{
    QV_REQUIRE_DB();
    QFETCH(int, opened);
    QFETCH(QString, date);
    QFETCH(bool, passes);
    QFETCH(QString, message);
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = ?"), {opened});
    connectApp();
    {
        CScriptedPrompts prompts;
        QCOMPARE(m_app->CheckDateInOpenPeriod(date, true), passes);
        if (message.isEmpty()) {
            QVERIFY(prompts.entries().isEmpty());
        } else {
            QVERIFY2(prompts.lastText().contains(message), qPrintable(prompts.lastText()));
        }
    }
    CScriptedPrompts quiet;
    QCOMPARE(m_app->CheckDateInOpenPeriod(date, false), passes);
    QVERIFY(quiet.entries().isEmpty());
}

void tst_CQVSoftApp::checkDateReadsTheCurrentPeriodFresh()
{
    QV_REQUIRE_DB();
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = 1"));
    connectApp();
    CScriptedPrompts prompts;
    QVERIFY(m_app->LoadBookInfo());
    QVERIFY(m_app->CheckDateInOpenPeriod(QStringLiteral("20240510"), true));
    // another client closes May: this client's copy still says 5, yet May is no longer open
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6"));
    QCOMPARE(m_app->m_strCurPeriod, QStringLiteral("5"));
    QVERIFY(!m_app->CheckDateInOpenPeriod(QStringLiteral("20240510"), true));
    QVERIFY(m_app->CheckDateInOpenPeriod(QStringLiteral("20240610"), true));
}

void tst_CQVSoftApp::checkDateRefusesOnDatabaseError()
{
    QV_REQUIRE_DB();
    m_book.db().execute(QStringLiteral("alter table sysmonth rename to sysmonth_away"));
    connectApp();
    CScriptedPrompts prompts;
    const bool passed = m_app->CheckDateInOpenPeriod(QStringLiteral("20240229"), false);
    m_book.db().execute(QStringLiteral("alter table sysmonth_away rename to sysmonth"));
    QVERIFY(!passed);
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("sysmonth")));
}

// ---------------------------------------------------------------- lines of a document

void tst_CQVSoftApp::checkBatchAndFeature_data()
{
    QTest::addColumn<QStringList>("lines"); // material|feature|batch per line
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("badRow");
    QTest::addColumn<int>("badColumn");
    QTest::addColumn<QStringList>("batchesAfter");
    const QString feature = QStringLiteral("启用特征项管理的物料请输入特征项信息!");
    const QString batch = QStringLiteral("启用批次管理的物料请输入批次信息!");
    QTest::newRow("complete lines") << QStringList{"PLAIN||", "FEAT|红色|", "FEAT|YS02|", "BATCH||B7"} << true << ""
                                    << -1 << -1 << QStringList{"", "", "", "B7"};
    QTest::newRow("batch of a material without batch management")
        << QStringList{"BATCH||B7", "PLAIN||B1"} << false
        << QStringLiteral("第2行分录的物料「PLAIN」未启用批次管理, 不能有批号「B1」!") << 1 << 3
        << QStringList{"B7", "B1"};
    QTest::newRow("feature item of another code table")
        << QStringList{"FEAT|机床灰|"} << false
        << QStringLiteral("第1行分录的物料「FEAT」没有特征项「机床灰」: 特征项只能取该物料特征项类别中的项目!") << 0
        << 2 << QStringList{""};
    QTest::newRow("feature item on a material without code table")
        << QStringList{"PLAIN|红色|"} << false
        << QStringLiteral("第1行分录的物料「PLAIN」没有特征项「红色」: 特征项只能取该物料特征项类别中的项目!") << 0
        << 2 << QStringList{""};
    QTest::newRow("feature missing") << QStringList{"PLAIN||", "FEAT||"} << false << feature << 1 << 2
                                     << QStringList{"", ""};
    QTest::newRow("batch missing") << QStringList{"BATCH||"} << false << batch << 0 << 3 << QStringList{""};
    QTest::newRow("unknown material needs a batch")
        << QStringList{"GONE||"} << false << batch << 0 << 3 << QStringList{""};
    QTest::newRow("lines after the first empty one are not checked")
        << QStringList{"PLAIN||", "||", "BATCH||"} << true << "" << -1 << -1 << QStringList{"", "", ""};
}

void tst_CQVSoftApp::checkBatchAndFeature()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, lines);
    QFETCH(bool, passes);
    QFETCH(QString, message);
    QFETCH(int, badRow);
    QFETCH(int, badColumn);
    QFETCH(QStringList, batchesAfter);
    m_book.db().execute(QStringLiteral("insert into lswlzd (lswlzd_wlbh, lswlzd_mblb, lswlzd_pcgl) values "
                                       "('PLAIN', '', 0), ('FEAT', 'YS', 0), ('BATCH', '', 1)"));
    m_book.db().execute(QStringLiteral("delete from lsmb"));
    m_book.db().execute(QStringLiteral("insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values "
                                       "('YS01', 'YS', '红色'), ('YS02', 'YS', '蓝色'), ('QT01', 'QT', '机床灰')"));
    QStandardItemModel grid(lines.size(), 4);
    grid.setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("物料编号"), QStringLiteral("特征项"), QStringLiteral("批号")});
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines.at(r).split(QLatin1Char('|'));
        for (int c = 0; c < 3; ++c) {
            grid.setData(grid.index(r, c + 1), cells.at(c));
        }
    }
    connectApp();
    CScriptedPrompts prompts;
    QModelIndex culprit;
    QCOMPARE(m_app->CheckBatchAndFeature(&grid, 0, &culprit), passes);
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(culprit.isValid() ? culprit.row() : -1, badRow);
    QCOMPARE(culprit.isValid() ? culprit.column() : -1, badColumn);
    for (int r = 0; r < lines.size(); ++r) {
        QCOMPARE(grid.data(grid.index(r, 3)).toString(), batchesAfter.at(r));
    }
}

void tst_CQVSoftApp::checkBatchAndFeatureNeedsItsColumns()
{
    QStandardItemModel grid(1, 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("物料编号"), QStringLiteral("批号")});
    CScriptedPrompts prompts;
    QVERIFY(!m_app->CheckBatchAndFeature(&grid));
    QCOMPARE(prompts.lastText(), QStringLiteral("无法定位关键字段,请与软件供应商联系。"));
}

void tst_CQVSoftApp::checkGridLookupValues()
{
    QV_REQUIRE_DB();
    m_book.db().execute(
        QStringLiteral("insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '客户(华南)'), ('02', '供应商')"));
    const QList<CColumnDef> columns{
        {.caption = "类别",
         .order = 1,
         .required = true,
         .lookupValue = true,
         .lookupTable = "zwdwlb",
         .lookupShownColumn = "zwdwlb_mc",
         .lookupKeyColumn = "zwdwlb_bh"},
        {.caption = "备注类别",
         .order = 2,
         .required = false,
         .lookupValue = true,
         .lookupTable = "zwdwlb",
         .lookupShownColumn = "zwdwlb_mc",
         .lookupKeyColumn = "zwdwlb_bh"},
    };
    QStandardItemModel grid(3, 3);
    const QStringList values{"客户(华南)", "供应商", "客户(华南)"};
    for (int r = 0; r < 3; ++r) {
        grid.setData(grid.index(r, 1), values.at(r));
        grid.setData(grid.index(r, 2), QStringLiteral("没有这个类别"));
    }
    connectApp();
    CScriptedPrompts prompts;
    int culprit = -1;
    QVERIFY(m_app->CheckGridLookupValues(&grid, columns, 0, &culprit));
    QVERIFY(prompts.entries().isEmpty());
    grid.setData(grid.index(2, 1), QStringLiteral("客户(华北)"));
    QVERIFY(!m_app->CheckGridLookupValues(&grid, columns, 0, &culprit));
    QCOMPARE(culprit, 2);
    QCOMPARE(prompts.lastText(), QStringLiteral("字段 [类别] 包含未定义的内容"));
}

void tst_CQVSoftApp::validateRequiredFields_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("message");
    QTest::newRow("all good, dotted date") << "2010.03.05"
                                           << "华为(深圳)"
                                           << "x"
                                           << "";
    QTest::newRow("empty date") << ""
                                << "华为(深圳)"
                                << "x"
                                << "日期格式不正确!";
    QTest::newRow("unknown partner") << "2010-03-05"
                                     << "小米"
                                     << "x"
                                     << "往来单位 无效或为空";
    QTest::newRow("partner with apostrophe") << "2010-03-05"
                                             << "O'Brien 公司"
                                             << "x"
                                             << "";
    QTest::newRow("empty text") << "2010-03-05"
                                << "华为(深圳)"
                                << "  "
                                << "'摘要' 不能为空";
}

void tst_CQVSoftApp::validateRequiredFields()
{
    QV_REQUIRE_DB();
    QFETCH(QString, date);
    QFETCH(QString, partner);
    QFETCH(QString, memo);
    QFETCH(QString, message);
    m_book.db().execute(QStringLiteral(
        "insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('C01', '华为(深圳)'), ('C02', 'O''Brien 公司')"));
    using Type = CColumnDef::Type;
    const QList<CColumnDef> rows{
        {.field = "KCRKD1_YWRQ", .caption = "日期", .type = Type::Date, .required = true, .lookupValue = false},
        {.field = "KCRKD1_DWBH",
         .caption = "往来单位",
         .type = Type::Text,
         .required = true,
         .lookupValue = true,
         .lookupTable = "zwdwzd",
         .lookupShownColumn = "zwdwzd_dwmc",
         .lookupKeyColumn = "zwdwzd_dwbh"},
        {.field = "KCRKD1_ZY", .caption = "摘要", .type = Type::Text, .required = true, .lookupValue = false},
        {.field = "KCRKD1_BZ", .caption = "备注", .type = Type::Text, .required = false, .lookupValue = false},
        {.field = "KCRKD1_UNBOUND", .caption = "无控件", .type = Type::Text, .required = true, .lookupValue = false},
    };
    QObject dateEdit, partnerEdit, memoEdit, noteEdit;
    dateEdit.setProperty("text", date);
    partnerEdit.setProperty("text", partner);
    memoEdit.setProperty("text", memo);
    noteEdit.setProperty("text", QString());
    const QHash<QString, QObject *> controls{
        {"kcrkd1_ywrq", &dateEdit}, {"KCRKD1_DWBH", &partnerEdit}, {"KCRKD1_ZY", &memoEdit}, {"KCRKD1_BZ", &noteEdit}};
    connectApp();
    CScriptedPrompts prompts;
    QCOMPARE(m_app->ValidateRequiredFields(rows, controls), message.isEmpty());
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(partnerEdit.property("text").toString(), partner); // left as typed
}

void tst_CQVSoftApp::checkCodeChars_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("passes");
    QTest::newRow("letters, digits, hyphen") << "AB-12" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blank") << "AB 12" << false;
    QTest::newRow("underscore") << "AB_12" << false;
    QTest::newRow("Chinese") << "AB中" << false;
    QTest::newRow("full-width digit") << "AB\uFF11" << false;
}

void tst_CQVSoftApp::checkCodeChars()
{
    QFETCH(QString, code);
    QFETCH(bool, passes);
    CScriptedPrompts prompts;
    QCOMPARE(m_app->CheckCodeChars(code), passes);
    QCOMPARE(prompts.lastText(), passes ? QString() : QStringLiteral("含有非法字符!"));
}

void tst_CQVSoftApp::smallHelpers()
{
    QCOMPARE(CQVSoftApp::Round(CDecimal::fromString(u"2.675"), 2).toString(), QStringLiteral("2.68"));
    QCOMPARE(CQVSoftApp::Round(CDecimal::fromString(u"-2.5"), 0).toString(), QStringLiteral("-3"));
    QCOMPARE(CQVSoftApp::Round(CDecimal::fromString(u"1.005"), 2).toString(), QStringLiteral("1.01"));
    QVERIFY(CQVSoftApp::HasDoubleByteChars(QStringLiteral("ab中")));
    QVERIFY(!CQVSoftApp::HasDoubleByteChars(QStringLiteral("ab-1")));

    QStandardItemModel grid(3, 3);
    grid.setHorizontalHeaderLabels({QStringLiteral("流水号"), QStringLiteral("分录号"), QStringLiteral("状态")});
    grid.setData(grid.index(1, 2), QStringLiteral("停用"));
    QVERIFY(CQVSoftApp::NumberEntryRows(&grid, QStringLiteral("A2000017")));
    QCOMPARE(grid.data(grid.index(0, 1)).toString(), QStringLiteral("000001"));
    QCOMPARE(grid.data(grid.index(2, 1)).toString(), QStringLiteral("000003"));
    QCOMPARE(grid.data(grid.index(2, 0)).toString(), QStringLiteral("A2000017"));
    QCOMPARE(CQVSoftApp::ColorGridRows(&grid, 2, QStringLiteral("停用"), QVariant(QStringLiteral("#ffcccc"))), 1);
    QCOMPARE(grid.data(grid.index(1, 0), Qt::BackgroundRole).toString(), QStringLiteral("#ffcccc"));
    QVERIFY(!grid.data(grid.index(0, 0), Qt::BackgroundRole).isValid());

    QCOMPARE(m_app->GetFileVersionString().count(QLatin1Char('.')), 2);
    QVERIFY(m_app->GetAppPath().endsWith(QLatin1Char('/')));
}

void tst_CQVSoftApp::olderSchemaChecksAnswerAbsentOnThisSchema()
{
    QV_REQUIRE_DB();
    connectApp();
    CScriptedPrompts prompts;
    QVERIFY(!m_app->HasDuplicateBillLines(QStringLiteral("A2000001")));
    QCOMPARE(m_app->GetAccountTaxRate(), QString());
    QVERIFY(!m_app->IsBatchGoods(QStringLiteral("M1")));
    QVERIFY(prompts.entries().isEmpty());
    QVERIFY(m_app->m_pConnection->isIdle()); // no transaction left aborted
    // a table of that name with other columns is no older schema either
    m_book.db().execute(QStringLiteral("create table base_goods (goodsno varchar(20))"));
    const bool batch = m_app->IsBatchGoods(QStringLiteral("M1"));
    m_book.db().execute(QStringLiteral("drop table base_goods"));
    QVERIFY(!batch);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CQVSoftApp::olderSchemaChecksReadAnOlderBook()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
create table old_lines (billno varchar(20), goodsno varchar(20), qty numeric(18,6));
create view v_billwater as select billno, goodsno, qty from old_lines;
insert into old_lines values ('A2000001', 'M1', 1), ('A2000001', 'M2', 1), ('A2000001', 'M1', 3),
                             ('A2000002', 'M1', 1), ('A2000002', 'M2', 2), ('O''1', 'M1', 1), ('O''1', 'M1', 1);
create table sys_acc (taxrate numeric(18,6));
insert into sys_acc values (17);
create table base_goods (goodsno varchar(20), isbatch smallint);
insert into base_goods values ('M1', 1), ('M2', 0), ('华为(深圳)', 1);
)"));
    connectApp();
    CScriptedPrompts prompts;
    const bool dup1 = m_app->HasDuplicateBillLines(QStringLiteral("A2000001"));
    const bool dup2 = m_app->HasDuplicateBillLines(QStringLiteral("A2000002"));
    const bool dupQuoted = m_app->HasDuplicateBillLines(QStringLiteral("O'1"));
    const QString rate = m_app->GetAccountTaxRate();
    const bool b1 = m_app->IsBatchGoods(QStringLiteral("M1"));
    const bool b2 = m_app->IsBatchGoods(QStringLiteral("M2"));
    const bool b3 = m_app->IsBatchGoods(QStringLiteral("M3"));
    const bool bParen = m_app->IsBatchGoods(QStringLiteral("华为(深圳)"));
    m_app->m_pConnection.reset();
    m_book.db().executeScript(QStringLiteral("drop view v_billwater; drop table old_lines; drop table sys_acc; "
                                             "drop table base_goods;"));
    QVERIFY(dup1);
    QVERIFY(!dup2);
    QVERIFY(dupQuoted);
    QCOMPARE(rate, QStringLiteral("17"));
    QVERIFY(b1);
    QVERIFY(!b2);
    QVERIFY(!b3);
    QVERIFY(bParen);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CQVSoftApp::startUpEndsOnCancelOrUnreadableBook()
{
    CScriptedPrompts prompts;
    int logOns = 0;
    QVERIFY(!m_app->InitInstance([&] {
        ++logOns;
        return false;
    }));
    QCOMPARE(logOns, 1);
    QVERIFY(prompts.entries().isEmpty()); // a cancelled log-on ends silently
    QVERIFY(m_app->m_strMainTitle.isEmpty());
    // a log-on that leaves no book connection cannot load the parameters: start-up ends
    QVERIFY(!m_app->InitInstance([] { return true; }));
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY(m_app->m_strMainTitle.isEmpty());
}

void tst_CQVSoftApp::connectDatabaseReopensTheSameConnection()
{
    QV_REQUIRE_DB();
    const CDbParams p = m_book.params();
    m_app->m_linkState.setLogIn({p.host + QLatin1Char(',') + QString::number(p.port), p.user, p.password, {}, {}});
    m_app->m_strDbName = p.database;
    CScriptedPrompts prompts;
    QVERIFY(m_app->ConnectDatabase());
    CDatabase *first = m_app->m_pConnection.get();
    QVERIFY(first->isOpen());
    QVERIFY(!m_app->m_strConnect.contains(p.password));
    QVERIFY(m_app->ConnectDatabase());
    // forms keep references to the connection: a reconnect reopens it in place
    QCOMPARE(m_app->m_pConnection.get(), first);
    QVERIFY(m_app->m_pConnection->isOpen());
    QCOMPARE(m_app->GetFieldValue(QStringLiteral("lsztxx"), QStringLiteral("1"), QStringLiteral("1"),
                                  QStringLiteral("lsztxx_bh")),
             QStringLiteral("01"));
    // a wrong log-in leaves an unopened connection and says why
    m_app->m_linkState.setLogIn({m_app->m_strDbServer(), p.user, QStringLiteral("wrong"), {}, {}});
    QVERIFY(!m_app->ConnectDatabase());
    QVERIFY(m_app->m_pConnection && !m_app->m_pConnection->isOpen());
    QCOMPARE(prompts.entries().size(), 1);
    const QStringList lines = prompts.lastText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0),
             QStringLiteral("无法连接账套数据库 %1 (数据库服务器 %2)。").arg(p.database, m_app->m_strDbServer()));
    QVERIFY(lines.at(1).contains(QStringLiteral("password"))); // the server's own line follows
    // so does a server name the link never gave
    m_app->m_linkState.setDbServer(QString());
    QVERIFY(!m_app->ConnectDatabase());
    QCOMPARE(prompts.entries().size(), 2);
    QVERIFY(!m_app->ProbeDatabase());
}

void tst_CQVSoftApp::helpOpensTheUserGuide()
{
    CScriptedPrompts prompts;
    QString asked;
    m_app->m_helpOpener = [&](const QString &file, QString *) {
        asked = file;
        return true;
    };
    QVERIFY(m_app->WinHelp());
    QCOMPARE(asked, QStringLiteral("用户指南.html"));
    QVERIFY(prompts.entries().isEmpty());
    m_app->m_helpOpener = [](const QString &, QString *error) {
        *error = QStringLiteral("找不到帮助文件");
        return false;
    };
    QVERIFY(!m_app->WinHelp());
    QCOMPARE(prompts.lastText(), QStringLiteral("找不到帮助文件"));
}

// ---------------------------------------------------------------- quantity and auxiliary quantity

void tst_CQVSoftApp::convertAuxQuantity_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("quantityCaption");
    QTest::addColumn<QString>("edited"); // caption of the edited column
    QTest::addColumn<int>("decimals");   // the book's aux-quantity and quantity decimals
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("aux");
    QTest::addColumn<QString>("wantQuantity");
    QTest::addColumn<QString>("wantAux");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");

    const QString noColumn = QStringLiteral("系统找不到主辅数量转换需参照的目标字段,请与软件供应商联系!");
    // M1 factor 12, M2 0.125, M3 0, M4 123456789012.345679
    QTest::newRow("quantity x factor") << "M1"
                                       << "数量"
                                       << "数量" << 2 << "10"
                                       << "7"
                                       << "10"
                                       << "120.00" << true << "";
    QTest::newRow("aux / factor") << "M1"
                                  << "数量"
                                  << "辅数" << 3 << "7"
                                  << "10"
                                  << "0.833"
                                  << "10" << true << "";
    QTest::newRow("half away from zero") << "M2"
                                         << "数量"
                                         << "数量" << 2 << "1"
                                         << ""
                                         << "1"
                                         << "0.13" << true << "";
    QTest::newRow("negative half away from zero") << "M2"
                                                  << "数量"
                                                  << "数量" << 2 << "-1"
                                                  << ""
                                                  << "-1"
                                                  << "-0.13" << true << "";
    QTest::newRow("exact where a double is not") << "M4"
                                                 << "数量"
                                                 << "数量" << 6 << "3"
                                                 << ""
                                                 << "3"
                                                 << "370370367037.037037" << true << "";
    QTest::newRow("1.005 rounds up") << "M1"
                                     << "数量"
                                     << "辅数" << 2 << ""
                                     << "12.06"
                                     << "1.01"
                                     << "12.06" << true << "";
    QTest::newRow("leading number of the text") << "M1"
                                                << "数量"
                                                << "数量" << 2 << "2件"
                                                << ""
                                                << "2件"
                                                << "24.00" << true << "";
    QTest::newRow("empty text reads 0") << "M1"
                                        << "数量"
                                        << "数量" << 2 << ""
                                        << "5"
                                        << ""
                                        << "0.00" << true << "";
    QTest::newRow("factor 0 changes nothing") << "M3"
                                              << "数量"
                                              << "辅数" << 2 << "4"
                                              << "8"
                                              << "4"
                                              << "8" << true << "";
    QTest::newRow("unknown material changes nothing") << "M9"
                                                      << "数量"
                                                      << "数量" << 2 << "4"
                                                      << "8"
                                                      << "4"
                                                      << "8" << true << "";
    QTest::newRow("material with an apostrophe") << "M'1"
                                                 << "数量"
                                                 << "数量" << 2 << "4"
                                                 << "8"
                                                 << "4"
                                                 << "8" << true << "";
    QTest::newRow("other column") << "M1"
                                  << "数量"
                                  << "单价" << 2 << "4"
                                  << "8"
                                  << "4"
                                  << "8" << true << "";
    QTest::newRow("missing column") << "M1"
                                    << "实际数量"
                                    << "辅数" << 2 << "4"
                                    << "8"
                                    << "4"
                                    << "8" << false << noColumn;
}

void tst_CQVSoftApp::convertAuxQuantity()
{
    QV_REQUIRE_DB();
    QFETCH(QString, code);
    QFETCH(QString, quantityCaption);
    QFETCH(QString, edited);
    QFETCH(int, decimals);
    QFETCH(QString, quantity);
    QFETCH(QString, aux);
    QFETCH(QString, wantQuantity);
    QFETCH(QString, wantAux);
    QFETCH(bool, result);
    QFETCH(QString, message);
    m_book.db().execute(QStringLiteral("insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_zhxs) values "
                                       "('M1', '螺栓', 12), ('M2', '垫圈', 0.125), ('M3', '螺母', 0), "
                                       "('M4', '钢板', 123456789012.345679)"));
    connectApp();
    m_app->m_nAuxQtyDecimals = decimals;
    m_app->m_nQtyDecimals = decimals;

    CGridModel grid;
    const QStringList captions{QStringLiteral("物料编号"), QStringLiteral("数量"), QStringLiteral("辅数"),
                               QStringLiteral("单价")};
    grid.setCols(int(captions.size()));
    grid.setFixedRows(1);
    grid.setRows(3);
    for (int c = 0; c < captions.size(); ++c) {
        grid.setText(0, c, captions.at(c));
    }
    // the current row is converted; the other line stays as it is
    for (int r : {1, 2}) {
        grid.setText(r, 0, code);
        grid.setText(r, 1, quantity);
        grid.setText(r, 2, aux);
    }
    grid.setRow(2);
    CScriptedPrompts prompts;
    QCOMPARE(m_app->ConvertAuxQuantity(quantityCaption, QStringLiteral("辅数"), grid.findCol(edited), &grid), result);
    QCOMPARE(grid.text(2, 1), wantQuantity);
    QCOMPARE(grid.text(2, 2), wantAux);
    QCOMPARE(grid.text(1, 1), quantity);
    QCOMPARE(grid.text(1, 2), aux);
    QCOMPARE(prompts.lastText(), message);
}

// A purchase invoice takes the audited receipt lines of its supplier and ink: each into its own
// line, the receipt's serial and entry in the 参照 columns, the invoice line's own keys untouched.
void tst_CQVSoftApp::invoiceTakesStockLinesByReference()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_zhxs) values ('M1', '螺栓', 2), ('M2', '垫圈', 0);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh) values ('S1', 'O''Brien 五金', '01'), ('S2', '华南钢材', '01');
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_shbz, kcrkd1_hzbz) values
    (7, 'R7', 'A2', '20240301', 'S1', 1, 0), (8, 'R8', 'A2', '20240301', 'S2', 1, 0),
    (9, 'R9', 'A2', '20240302', 'S1', 1, 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je) values
    (7, 1, 'M1', 5, 10, 2.5, 12.5), (7, 2, 'M2', 3, 0, 4, 12), (8, 1, 'M1', 1, 2, 1, 1),
    (9, 1, 'M1', -2, -4, 2.5, -5);
)"));
    connectApp();
    m_app->m_nAuxQtyDecimals = 2;
    m_app->m_nQtyDecimals = 2;
    m_app->m_nPriceDecimals = 4;

    CGridModel grid;
    const QStringList captions{QStringLiteral("fid"),    QStringLiteral("流水号"),     QStringLiteral("分录号"),
                               QStringLiteral("物料编号"), QStringLiteral("辅数"),       QStringLiteral("数量"),
                               QStringLiteral("单价"),   QStringLiteral("参照流水号"), QStringLiteral("参照分录号"),
                               QStringLiteral("金额")};
    grid.setCols(int(captions.size()));
    grid.setFixedRows(1);
    grid.setRows(3);
    for (int c = 0; c < captions.size(); ++c) {
        grid.setText(0, c, captions.at(c));
    }
    QObject partner;
    partner.setProperty("text", QStringLiteral("O'Brien 五金"));
    QObject origin;
    origin.setProperty("text", QString());
    const QHash<QString, QObject *> fields{{QStringLiteral("CGFP1_DWBH"), &partner},
                                           {QStringLiteral("CGFP1_DJLY"), &origin}};
    QString listName;
    const auto takeAll = [&](const QString &sql, const QString &columnTable) {
        listName = columnTable;
        QList<CQVSoftApp::ReferenceLine> lines;
        CRecordset rs = m_app->m_pConnection->query(
            QStringLiteral("select * from (%1) q order by \"参照流水号\"::int, \"参照分录号\"::int").arg(sql));
        while (rs.next()) {
            CQVSoftApp::ReferenceLine line;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                line << qMakePair(rs.fieldName(i), rs.text(i));
            }
            lines << line;
        }
        return std::optional<QList<CQVSoftApp::ReferenceLine>>(lines);
    };
    CScriptedPrompts prompts;
    QCOMPARE(m_app->ApplyBillReference(fields, &grid, QStringLiteral("采购发票"), false, QStringLiteral("采购入库单"),
                                       QStringLiteral("物料编号"), takeAll),
             2);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(listName, QStringLiteral("参照采购入库单"));
    QCOMPARE(origin.property("text").toString(), QStringLiteral("采购入库单"));
    QStringList rows;
    for (int r = 1; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c) {
            cells << CRecordset::plainDecimal(grid.text(r, c));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(rows, (QStringList{"|||M1|10|5|2.5|7|1|", "|||M2|0|3|4|7|2|"}));
    // a red invoice takes the red receipts (returns) of its supplier only, over the same list
    CGridModel red;
    red.setCols(int(captions.size()));
    red.setFixedRows(1);
    red.setRows(2);
    for (int c = 0; c < captions.size(); ++c) {
        red.setText(0, c, captions.at(c));
    }
    listName.clear();
    QCOMPARE(m_app->ApplyBillReference(fields, &red, QStringLiteral("采购发票"), true, QStringLiteral("采购入库单"),
                                       QStringLiteral("物料编号"), takeAll),
             1);
    QCOMPARE(listName, QStringLiteral("参照采购入库单"));
    QStringList redRows;
    for (int c = 0; c < red.cols(); ++c) {
        redRows << CRecordset::plainDecimal(red.text(1, c));
    }
    QCOMPARE(redRows.join(QLatin1Char('|')), QStringLiteral("|||M1|-4|-2|2.5|9|1|"));
}

QTEST_GUILESS_MAIN(tst_CQVSoftApp)
#include "tst_CQVSoftApp.moc"
