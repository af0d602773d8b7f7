#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CPgDump.h"
#include "CTestBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The backup runner against the real cluster's tools: what an archive holds with and without an
// exported snapshot, its name, and the refusals that must leave no file behind.
class tst_CPgDump : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusalsLeaveNoFile_data();
    void refusalsLeaveNoFile();
    void archiveHoldsTheSnapshotsState();
    void backupNameOfAMoment();

private:
    // The rows of table t in an archive, as pg_restore writes them out.
    QStringList archivedNames(const QString &archive);

    QTemporaryDir m_folder;
    QString m_database;
    std::unique_ptr<CDatabase> m_server;
};

void tst_CPgDump::initTestCase()
{
    QVERIFY(m_folder.isValid());
    if (!CTestBook::haveServer()) {
        return; // the refusals need no server
    }
    m_server = std::make_unique<CDatabase>(CTestBook::serverParams());
    m_database = CTestBook::uniqueName(QStringLiteral("tst_pgdump"));
    CBookTemplate::createEmptyDatabase(*m_server, m_database);
    CDatabase db(CTestBook::serverParams(m_database));
    db.execute(QStringLiteral("create table t (name text)"));
    db.execute(QStringLiteral("insert into t values ('before')"));
}

void tst_CPgDump::cleanupTestCase()
{
    if (m_server && !m_database.isEmpty()) {
        CBookTemplate::dropDatabase(*m_server, m_database);
    }
}

QStringList tst_CPgDump::archivedNames(const QString &archive)
{
    const QString out = m_folder.filePath(QStringLiteral("data.sql"));
    CPgDump(CTestBook::serverParams())
        .run(QStringLiteral("pg_restore"),
             {QStringLiteral("--data-only"), QStringLiteral("--table=t"), QStringLiteral("--file=") + out, archive},
             QStringLiteral("pg_restore"));
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // COPY's data lines stand between "COPY ... FROM stdin;" and "\."
    QStringList names;
    bool inCopy = false;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("COPY ")) {
            inCopy = true;
        } else if (line == "\\.") {
            inCopy = false;
        } else if (inCopy) {
            names << QString::fromUtf8(line);
        }
    }
    names.sort();
    return names;
}

void tst_CPgDump::refusalsLeaveNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // how the message begins
    QTest::newRow("no pg_dump in the tool folder") << "notool"
                                                   << "找不到数据库工具 pg_dump";
    QTest::newRow("a file where the folder should be") << "file"
                                                       << "无法创建文件夹";
    QTest::newRow("a folder that may not be written") << "readonly"
                                                      << "无法写入";
}

void tst_CPgDump::refusalsLeaveNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QDir root(m_folder.filePath(QStringLiteral("refused_") + kind));
    QVERIFY(QDir().mkpath(root.path()));
    QString toolFolder;
    QString folder = root.filePath(QStringLiteral("backups"));
    if (kind == QLatin1String("notool")) {
        toolFolder = root.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(toolFolder));
    } else if (kind == QLatin1String("file")) {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        if (::geteuid() == 0) {
            QSKIP("the superuser writes into any folder");
        }
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const CPgDump pg(CTestBook::serverParams(), toolFolder);
    try {
        pg.dump(QStringLiteral("postgres"), folder, QStringLiteral("x"));
        QFAIL("the dump went through");
    } catch (const CDbError &e) {
        QVERIFY2(e.userText().startsWith(message), qPrintable(e.userText()));
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList left =
        QDir(folder).exists() ? QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot) : QStringList();
    QCOMPARE(left, QStringList());
    if (kind == QLatin1String("notool")) {
        QVERIFY(!QDir(folder).exists()); // told before anything is made
    }
}

// A transaction exports its snapshot; a row committed afterwards is not in the archive taken with
// that snapshot, and is in one taken without. The second archive of the same moment gets "_2".
void tst_CPgDump::archiveHoldsTheSnapshotsState()
{
    QV_REQUIRE_DB();
    CDatabase holder(CTestBook::serverParams(m_database));
    CDatabase writer(CTestBook::serverParams(m_database));
    holder.begin();
    holder.execute(QStringLiteral("set transaction isolation level repeatable read"));
    const QString snapshot = holder.scalar(QStringLiteral("select pg_export_snapshot()")).toString();
    QVERIFY(!snapshot.isEmpty());
    writer.execute(QStringLiteral("insert into t values ('after')"));

    const QString folder = m_folder.filePath(QStringLiteral("snap"));
    const CPgDump pg(CTestBook::serverParams());
    QString first;
    QString second;
    try {
        first = pg.dump(m_database, folder, QStringLiteral("库(2026-01-02-3-4-5)"), snapshot);
        holder.rollback();
        second = pg.dump(m_database, folder, QStringLiteral("库(2026-01-02-3-4-5)"));
    } catch (const CDbError &e) {
        holder.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    QCOMPARE(first, QDir(folder).filePath(QStringLiteral("库(2026-01-02-3-4-5)")));
    QCOMPARE(second, first + QStringLiteral("_2"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("库(2026-01-02-3-4-5).bak"), QStringLiteral("库(2026-01-02-3-4-5)_2.bak")}));
    QCOMPARE(archivedNames(first + QStringLiteral(".bak")), QStringList{QStringLiteral("before")});
    QCOMPARE(archivedNames(second + QStringLiteral(".bak")), QStringList({QStringLiteral("after"), QStringLiteral("before")}));

    // a snapshot that no open transaction holds is the tool's error, and leaves nothing
    try {
        pg.dump(m_database, folder, QStringLiteral("gone"), snapshot);
        QFAIL("a dump with a finished snapshot went through");
    } catch (const CDbError &e) {
        QVERIFY2(e.userText().startsWith(QStringLiteral("pg_dump: ")), qPrintable(e.userText()));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

void tst_CPgDump::backupNameOfAMoment()
{
    // month and day padded, hour, minute and second not, as the server has always named them
    QCOMPARE(CPgDump::backupBaseName(QStringLiteral("qv2026"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
             QStringLiteral("qv2026(2026-03-04-5-6-7)"));
    QCOMPARE(CPgDump::backupBaseName(QStringLiteral("qv"), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
             QStringLiteral("qv(2026-12-31-23-59-58)"));
    // the client's backup before a year close goes by the minute
    QCOMPARE(CPgDump::yearCloseBaseName(QStringLiteral("qv2026"), QDateTime(QDate(2026, 12, 31), QTime(9, 5, 59))),
             QStringLiteral("qv2026(2026-12-31-9-5)年结前"));
}

QTEST_GUILESS_MAIN(tst_CPgDump)
#include "tst_CPgDump.moc"
