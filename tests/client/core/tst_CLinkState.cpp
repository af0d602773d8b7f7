#include "CLinkState.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {
CLinkRecord answer(const QString &server, const QString &user, const QString &password, const QString &reader = {},
                   const QString &readerPassword = {})
{
    CLinkRecord r;
    r.tag = QString::fromLatin1(CLinkRecord::TagLink);
    r.dbServer = server;
    r.dbUser = user;
    r.dbPassword = password;
    r.readerUser = reader;
    r.readerPassword = readerPassword;
    return r;
}
} // namespace

// The link state as the receive thread and the UI thread share it: which answer ends a wait,
// consistent copies of the log-in, and a silence counter that loses no seconds.
class tst_CLinkState : public QObject
{
    Q_OBJECT
private slots:
    void waiterTakesOnlyAnAnswerSentAfterItsRequest();
    void answerEndsTheWaitAtOnce();
    void oneAnswerServesEveryEarlierRequest();
    void presetLogInIsNoAnswer();
    void freeSqlTakesTheReaderNeverTheOwner_data();
    void freeSqlTakesTheReaderNeverTheOwner();
    void logInIsNeverSeenHalfWritten();
    void missedSecondsFromTwoThreadsAddUp();
};

void tst_CLinkState::waiterTakesOnlyAnAnswerSentAfterItsRequest()
{
    CLinkState state;
    state.TakeLinkAnswer(answer(QStringLiteral("old-db"), QStringLiteral("u"), QStringLiteral("p")));
    const quint64 request = state.nextRequest();
    QElapsedTimer t;
    t.start();
    QVERIFY(!state.waitForAnswer(request, 150)); // the stored log-in answers an older request
    QVERIFY(t.elapsed() >= 140);

    // the answer sent from the receive thread after the request ends the wait
    std::unique_ptr<QThread> receiver(QThread::create([&state] {
        QThread::msleep(100);
        state.TakeLinkAnswer(answer(QStringLiteral("new-db"), QStringLiteral("u2"), QStringLiteral("p2")));
    }));
    receiver->start();
    QVERIFY(state.waitForAnswer(request, 5000));
    QCOMPARE(state.logIn().dbServer, QStringLiteral("new-db"));
    QVERIFY(receiver->wait(5000));
}

void tst_CLinkState::answerEndsTheWaitAtOnce()
{
    CLinkState state;
    const quint64 request = state.nextRequest();
    std::unique_ptr<QThread> receiver(QThread::create([&state] {
        QThread::msleep(50);
        state.TakeLinkAnswer(answer(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p")));
    }));
    QElapsedTimer t;
    t.start();
    receiver->start();
    QVERIFY(state.waitForAnswer(request, 5000));
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(receiver->wait(5000));
    // no wait at all: only an answer already there counts
    QVERIFY(state.waitForAnswer(request, 0));
    QVERIFY(!state.waitForAnswer(state.nextRequest(), 0));
}

void tst_CLinkState::oneAnswerServesEveryEarlierRequest()
{
    CLinkState state;
    const quint64 first = state.nextRequest();
    const quint64 second = state.nextRequest();
    QVERIFY(second > first);
    state.TakeLinkAnswer(answer(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p")));
    QVERIFY(state.waitForAnswer(first, 0));
    QVERIFY(state.waitForAnswer(second, 0));
    QVERIFY(!state.waitForAnswer(state.nextRequest(), 50));
}

void tst_CLinkState::presetLogInIsNoAnswer()
{
    CLinkState state;
    const quint64 request = state.nextRequest();
    state.setLogIn({QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("u_reader"),
                    QStringLiteral("rp")});
    state.setDbServer(QStringLiteral("127.0.0.1"));
    QVERIFY(!state.waitForAnswer(request, 50));
    state.clearCredentials();
    const CLinkState::LogIn l = state.logIn();
    QCOMPARE(l.dbServer, QStringLiteral("127.0.0.1")); // the resolved server stays
    QVERIFY(l.dbUser.isEmpty() && l.dbPassword.isEmpty());
    QVERIFY(l.readerUser.isEmpty() && l.readerPassword.isEmpty());
}

void tst_CLinkState::freeSqlTakesTheReaderNeverTheOwner_data()
{
    QTest::addColumn<QString>("readerUser");
    QTest::addColumn<QString>("readerPassword");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("the reader handed out") << "qvjxc_reader" << "rpw" << true << "qvjxc_reader" << "rpw";
    QTest::newRow("an older server sends none") << "" << "" << false << "qvjxc_reader" << "";
    QTest::newRow("the owner named as reader") << "qvjxc" << "opw" << false << "qvjxc_reader" << "";
}

void tst_CLinkState::freeSqlTakesTheReaderNeverTheOwner()
{
    QFETCH(QString, readerUser);
    QFETCH(QString, readerPassword);
    QFETCH(bool, handed);
    QFETCH(QString, user);
    QFETCH(QString, password);
    CLinkState state;
    state.TakeLinkAnswer(answer(QStringLiteral("db,5433"), QStringLiteral("qvjxc"), QStringLiteral("opw"), readerUser,
                                readerPassword));
    CDbParams book;
    book.host = QStringLiteral("db");
    book.port = 5433;
    book.database = QStringLiteral("qvsample");
    book.user = QStringLiteral("qvjxc");
    book.password = QStringLiteral("opw");
    CDbParams reader;
    QCOMPARE(state.readerParams(book, &reader), handed);
    QCOMPARE(reader.user, user);
    QCOMPARE(reader.password, password);
    QCOMPARE(reader.database, book.database);
    QCOMPARE(reader.host, book.host);
    QCOMPARE(reader.port, book.port);
}

void tst_CLinkState::logInIsNeverSeenHalfWritten()
{
    CLinkState state;
    state.TakeLinkAnswer(answer(QStringLiteral("a-db"), QStringLiteral("a-user"), QStringLiteral("a-pw"),
                                QStringLiteral("a-reader"), QStringLiteral("a-rpw")));
    std::atomic_bool stop{false};
    std::unique_ptr<QThread> receiver(QThread::create([&] {
        for (int i = 0; !stop; ++i) {
            const QString k = (i % 2) ? QStringLiteral("a") : QStringLiteral("b");
            state.TakeLinkAnswer(answer(k + QStringLiteral("-db"), k + QStringLiteral("-user"), k + QStringLiteral("-pw"),
                                        k + QStringLiteral("-reader"), k + QStringLiteral("-rpw")));
        }
    }));
    receiver->start();
    int mixed = 0;
    for (int i = 0; i < 20000; ++i) {
        const CLinkState::LogIn l = state.logIn();
        const QString k = l.dbServer.left(1);
        if (l.dbUser != k + QStringLiteral("-user") || l.dbPassword != k + QStringLiteral("-pw") ||
            l.readerUser != k + QStringLiteral("-reader") || l.readerPassword != k + QStringLiteral("-rpw")) {
            ++mixed;
        }
    }
    stop = true;
    QVERIFY(receiver->wait(5000));
    QCOMPARE(mixed, 0);
}

void tst_CLinkState::missedSecondsFromTwoThreadsAddUp()
{
    CLinkState state;
    constexpr int rounds = 20000;
    std::unique_ptr<QThread> other(QThread::create([&state] {
        for (int i = 0; i < rounds; ++i) {
            state.addMissedSeconds(1);
        }
    }));
    other->start();
    for (int i = 0; i < rounds; ++i) {
        state.addMissedSeconds(2);
    }
    QVERIFY(other->wait(5000));
    QCOMPARE(state.missedSeconds(), 3 * rounds);
    state.TakeHeartbeatEcho();
    QCOMPARE(state.missedSeconds(), 0);
    QCOMPARE(state.addMissedSeconds(3), 3);
}

QTEST_GUILESS_MAIN(tst_CLinkState)
#include "tst_CLinkState.moc"
