#include "CDatabase.h"
#include "CDbError.h"
#include "CQVSoftApp.h"
#include "CRightsService.h"
#include "CScriptedPrompts.h"
#include "ShellTestBook.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

// Users and rights on a real book, several sessions at once where it matters.
class tst_CRightsService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addUserGivesAColumnWithoutRights_data();
    void addUserGivesAColumnWithoutRights();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void deleteUser();
    void grantCascadesOverTheSubtreeOnly();
    void grantOnAVanishedNodeChangesNothing();
    void revokeReachesTheOtherSessionsNextCheck();
    void deletedUserStillLoggedOnIsToldInChinese();
    void alterWaitsOnlyForTheLockTimeout_data();
    void alterWaitsOnlyForTheLockTimeout();
    void sameCodeInAnotherCaseIsAddedOnce();

private:
    CDatabase &db() { return m_book.book.db(); }
    QStringList userCodes();
    QStringList rightsColumns();
    int idOf(const QString &code);
    ShellTestBook m_book;
};

void tst_CRightsService::init()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("rights"));
}

void tst_CRightsService::cleanup()
{
    m_book.book.drop();
}

QStringList tst_CRightsService::userCodes()
{
    QStringList codes;
    CRecordset rs = db().query(QStringLiteral("select sysyhzd_bh from sysyhzd order by sysyhzd_bh"));
    while (rs.next()) {
        codes << rs.text(0);
    }
    return codes;
}

QStringList tst_CRightsService::rightsColumns()
{
    QStringList columns;
    CRecordset rs = db().query(QStringLiteral("select column_name::text from information_schema.columns\n"
                                              " where table_name = 'syswspace' order by column_name"));
    while (rs.next()) {
        columns << rs.text(0);
    }
    return columns;
}

int tst_CRightsService::idOf(const QString &code)
{
    return db().scalar(QStringLiteral("select syswspace_id from syswspace where syswspace_bh = ?"), {code}).toInt();
}

void tst_CRightsService::addUserGivesAColumnWithoutRights_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("ten characters") << "abcdefghij"
                                    << "abcdefghij" << QStringLiteral("王二");
    QTest::newRow("spelling kept, column lower case") << "Wang2"
                                                      << "wang2" << QStringLiteral("王二");
    // 100 GBK bytes in a varchar(50)
    QTest::newRow("name at its limit, Chinese") << "wang3"
                                                << "wang3" << QString(50, QChar(0x738B));
}

void tst_CRightsService::addUserGivesAColumnWithoutRights()
{
    QFETCH(QString, code);
    QFETCH(QString, column);
    QFETCH(QString, name);
    CRightsService service(db());
    const CResult r = service.addUser(code, QLatin1Char(' ') + name + QLatin1Char(' '));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, CRightsService::addedText());
    QCOMPARE(db().scalar(QStringLiteral("select sysyhzd_mc from sysyhzd where sysyhzd_bh = ?"), {code}).toString(),
             name);
    QVERIFY(rightsColumns().contains(column));

    const CResultOf<QHash<int, bool>> marks = service.marks(code);
    QVERIFY(marks.ok);
    QCOMPARE(marks.value.size(), db().scalar(QStringLiteral("select count(*) from syswspace")).toInt());
    QVERIFY(!marks.value.values().contains(true));
}

void tst_CRightsService::badInputChangesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const QString tooLong = CRightsService::tooLongText();
    const QString bad = CRightsService::badCodeText();
    const QString taken = CRightsService::duplicateText();
    const QString empty = CRightsService::emptyText();
    QTest::newRow("eleven characters") << "abcdefghijk"
                                       << "甲" << tooLong << "code";
    QTest::newRow("hyphen") << "ab-c"
                            << "甲" << bad << "code";
    QTest::newRow("digit first") << "1abc"
                                 << "甲" << bad << "code";
    QTest::newRow("reserved word") << "select"
                                   << "甲" << bad << "code";
    QTest::newRow("system column") << "xmin"
                                   << "甲" << bad << "code";
    QTest::newRow("existing code, other case") << "U1"
                                               << "甲" << taken << "code";
    QTest::newRow("super user, other case") << "ADMIN"
                                            << "甲" << taken << "code";
    QTest::newRow("empty name") << "abc"
                                << "  " << empty << "name";
    QTest::newRow("empty code") << ""
                                << "甲" << empty << "code";
    QTest::newRow("name with a NUL in the middle")
        << "abc" << (QStringLiteral("王") + QChar(0) + QStringLiteral("二")) << "姓名 不能包含空字符(\\0)"
        << "name";
    QTest::newRow("name with a NUL at the end")
        << "abc" << (QStringLiteral("王二") + QChar(0)) << "姓名 不能包含空字符(\\0)"
        << "name";
    QTest::newRow("name one over") << "abc" << QString(51, QChar(0x738B)) << "姓名 最长 50 个字符,现有 51 个字符"
                                   << "name";
}

void tst_CRightsService::badInputChangesNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const QStringList users = userCodes();
    const QStringList columns = rightsColumns();
    const CResult r = CRightsService(db()).addUser(code, name);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, field);
    QCOMPARE(userCodes(), users);
    QCOMPARE(rightsColumns(), columns);
}

void tst_CRightsService::deleteUser()
{
    CRightsService service(db());
    QVERIFY(service.addUser(QStringLiteral("tmp1"), QStringLiteral("临时")).ok);
    const CResult r = service.deleteUser(QStringLiteral("tmp1"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(!userCodes().contains(QStringLiteral("tmp1")));
    QVERIFY(!rightsColumns().contains(QStringLiteral("tmp1")));

    const CResult super = service.deleteUser(QStringLiteral("admin"));
    QVERIFY(!super.ok);
    QCOMPARE(super.message, CRightsService::superUserText());
    QVERIFY(rightsColumns().contains(QStringLiteral("admin")));

    // a user who is gone already: nothing is dropped and the user is told
    const CResult gone = service.deleteUser(QStringLiteral("tmp1"));
    QVERIFY(!gone.ok);
    QVERIFY(gone.failure);
    QVERIFY(gone.message.startsWith(CRightsService::saveErrorText()));
    QCOMPARE(userCodes(), QStringList({QStringLiteral("admin"), QStringLiteral("u1")}));

    // a user still listed whose column is missing is no user gone: the delete is an error and undone
    QVERIFY(service.addUser(QStringLiteral("tmp2"), QStringLiteral("临时二")).ok);
    db().execute(QStringLiteral("alter table syswspace drop column %1").arg(CRightsService::columnOf(QStringLiteral("tmp2"))));
    const CResult broken = service.deleteUser(QStringLiteral("tmp2"));
    QVERIFY(!broken.ok);
    QVERIFY(broken.failure);
    QVERIFY(broken.message.startsWith(CRightsService::saveErrorText()));
    QVERIFY(userCodes().contains(QStringLiteral("tmp2")));
}

void tst_CRightsService::grantCascadesOverTheSubtreeOnly()
{
    CRightsService service(db());
    QVERIFY(service.addUser(QStringLiteral("g1"), QStringLiteral("授权")).ok);
    const auto granted = [&](const QString &where) {
        return db()
            .scalar(QStringLiteral("select count(*) filter (where g1 <> 0) || '/' || count(*) from syswspace "
                                   "where %1")
                        .arg(where))
            .toString();
    };
    const int subtree =
        db().scalar(QStringLiteral("select count(*) from syswspace where starts_with(syswspace_bh, '0002')")).toInt();
    QVERIFY(db().scalar(QStringLiteral("select count(*) from syswspace where starts_with(syswspace_bh, '0002') "
                                       "and syswspace_btn <> 0"))
                .toInt() > 0);

    QVERIFY(service.grant(QStringLiteral("g1"), idOf(QStringLiteral("0002")), true).ok);
    QCOMPARE(granted(QStringLiteral("starts_with(syswspace_bh, '0002')")), QStringLiteral("%1/%1").arg(subtree));
    QCOMPARE(granted(QStringLiteral("not starts_with(syswspace_bh, '0002')")).section('/', 0, 0), QStringLiteral("0"));

    // a revoke under the group leaves the group and the siblings alone
    QVERIFY(service.grant(QStringLiteral("G1"), idOf(QStringLiteral("000203")), false).ok);
    const int form = db().scalar(QStringLiteral("select count(*) from syswspace where starts_with(syswspace_bh, "
                                                "'000203')"))
                         .toInt();
    QVERIFY(form > 1);
    QCOMPARE(granted(QStringLiteral("starts_with(syswspace_bh, '000203')")), QStringLiteral("0/%1").arg(form));
    QCOMPARE(granted(QStringLiteral("starts_with(syswspace_bh, '0002')")).section('/', 0, 0),
             QString::number(subtree - form));

    const CResultOf<QHash<int, bool>> marks = service.marks(QStringLiteral("g1"));
    QVERIFY(marks.ok);
    QCOMPARE(marks.value.value(idOf(QStringLiteral("0002"))), true);
    QCOMPARE(marks.value.value(idOf(QStringLiteral("000203"))), false);
    QCOMPARE(marks.value.value(idOf(QStringLiteral("0003"))), false);
}

void tst_CRightsService::grantOnAVanishedNodeChangesNothing()
{
    CRightsService service(db());
    QVERIFY(service.addUser(QStringLiteral("g1"), QStringLiteral("授权")).ok);
    CDatabase other(m_book.book.params());
    other.execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                                 "  syswspace_loc, syswspace_jdbz) values ('3010', '临时文件夹', 2, 0, 3, 1)"));
    const int id = idOf(QStringLiteral("3010"));
    other.execute(QStringLiteral("delete from syswspace where syswspace_id = ?"), {id});

    const CResult r = service.grant(QStringLiteral("g1"), id, true);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, CRightsService::nodeGoneText());
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from syswspace where g1 <> 0")).toInt(), 0);
}

void tst_CRightsService::revokeReachesTheOtherSessionsNextCheck()
{
    CScriptedPrompts prompts;
    CQVSoftApp app;
    m_book.logOn(app);
    QVERIFY(app.CheckRight(QStringLiteral("u1"), QStringLiteral("采购入库单"), QString()));

    QVERIFY(CRightsService(db()).grant(QStringLiteral("u1"), idOf(QStringLiteral("000203")), false).ok);
    QVERIFY(!app.CheckRight(QStringLiteral("u1"), QStringLiteral("采购入库单"), QString()));
    QVERIFY(!app.CheckRight(QStringLiteral("u1"), QStringLiteral("采购入库单"), QStringLiteral("审核")));
    QCOMPARE(prompts.lastText(), QStringLiteral("抱歉,您需要通过管理员授权。"));
    QVERIFY(app.CheckRight(QStringLiteral("u1"), QStringLiteral("采购订单"), QString()));
}

// The user is deleted through another session while still logged on: the rights column is gone,
// and every check says so in words of the program, never with the server's text about a column.
void tst_CRightsService::deletedUserStillLoggedOnIsToldInChinese()
{
    CScriptedPrompts prompts;
    QVERIFY(CRightsService(db()).addUser(QStringLiteral("u2"), QStringLiteral("王五")).ok);
    QVERIFY(CRightsService(db()).grant(QStringLiteral("u2"), idOf(QStringLiteral("000203")), true).ok);
    CQVSoftApp app;
    m_book.logOn(app, QStringLiteral("u2"));
    QVERIFY(app.CheckRight(QStringLiteral("u2"), QStringLiteral("采购入库单"), QString()));

    QVERIFY(CRightsService(db()).deleteUser(QStringLiteral("u2")).ok);
    prompts.clear();
    QVERIFY(!app.CheckRight(QStringLiteral("u2"), QStringLiteral("采购入库单"), QString()));
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("抱歉,当前用户已被删除,不能再进行任何操作。请重新登录。")});

    // the rights editor of another administrator who still lists the user
    CRightsService other(*app.m_pConnection);
    const CResultOf<QHash<int, bool>> marks = other.marks(QStringLiteral("u2"));
    QVERIFY(!marks.ok && !marks.failure);
    QCOMPARE(marks.message, CRightsService::userGoneText());
    const CResult granted = other.grant(QStringLiteral("u2"), idOf(QStringLiteral("000203")), true);
    QCOMPARE(granted.message, CRightsService::userGoneText());
    QVERIFY(!rightsColumns().contains(QStringLiteral("u2")));
}

void tst_CRightsService::alterWaitsOnlyForTheLockTimeout_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("add") << true;
    QTest::newRow("delete") << false;
}

void tst_CRightsService::alterWaitsOnlyForTheLockTimeout()
{
    QFETCH(bool, adding);
    CRightsService service(db());
    if (!adding) {
        QVERIFY(service.addUser(QStringLiteral("late1"), QStringLiteral("迟到")).ok);
    }
    const QStringList users = userCodes();
    const QStringList columns = rightsColumns();

    // another client inside a transaction that has run a rights check
    CDatabase other(m_book.book.params());
    other.begin();
    other.query(QStringLiteral("select syswspace_bh, u1 from syswspace where syswspace_mc = ?"),
                {QStringLiteral("采购入库单")});

    QElapsedTimer clock;
    clock.start();
    const CResult r = adding ? service.addUser(QStringLiteral("late1"), QStringLiteral("迟到"))
                             : service.deleteUser(QStringLiteral("late1"));
    const qint64 waited = clock.elapsed();
    other.rollback();

    QVERIFY(!r.ok);
    QCOMPARE(r.message, CRightsService::busyText());
    QVERIFY2(waited >= 2900 && waited < 6000, qPrintable(QString::number(waited)));
    QCOMPARE(userCodes(), users);
    QCOMPARE(rightsColumns(), columns);
    // the table is free again at once: the next try goes through
    QVERIFY(adding ? service.addUser(QStringLiteral("late1"), QStringLiteral("迟到")).ok
                   : service.deleteUser(QStringLiteral("late1")).ok);
}

void tst_CRightsService::sameCodeInAnotherCaseIsAddedOnce()
{
    // the first administrator's add is done but not yet committed when the second one starts
    CDatabase first(m_book.book.params());
    first.begin();
    const CResult firstResult = CRightsService(first).addUser(QStringLiteral("dup1"), QStringLiteral("甲"));
    QVERIFY2(firstResult.ok, qPrintable(firstResult.message));

    CResult secondResult;
    const CDbParams params = m_book.book.params();
    std::thread second([&] {
        CDatabase db(params);
        secondResult = CRightsService(db).addUser(QStringLiteral("Dup1"), QStringLiteral("乙"));
    });
    QThread::msleep(300);
    first.commit();
    second.join();

    QVERIFY(!secondResult.ok);
    QCOMPARE(secondResult.message, CRightsService::duplicateText());
    QCOMPARE(db().scalar(QStringLiteral("select string_agg(sysyhzd_bh || sysyhzd_mc, ',') from sysyhzd "
                                        "where lower(sysyhzd_bh) = 'dup1'"))
                 .toString(),
             QStringLiteral("dup1甲"));
    QVERIFY(rightsColumns().contains(QStringLiteral("dup1")));
}

QTEST_GUILESS_MAIN(tst_CRightsService)
#include "tst_CRightsService.moc"
