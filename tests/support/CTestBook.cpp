#include "CTestBook.h"

#include "CBookTemplate.h"
#include "CDbError.h"
#include "CDbTransaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

bool CTestBook::haveServer()
{
    return !qEnvironmentVariable("PGTEST_HOST").isEmpty() && !qEnvironmentVariable("PGTEST_USER").isEmpty();
}

CDbParams CTestBook::serverParams(const QString &database)
{
    CDbParams p;
    p.host = qEnvironmentVariable("PGTEST_HOST");
    p.port = qEnvironmentVariableIntValue("PGTEST_PORT");
    if (p.port == 0) {
        p.port = 5432;
    }
    p.user = qEnvironmentVariable("PGTEST_USER");
    p.password = qEnvironmentVariable("PGTEST_PASSWORD");
    p.database = database;
    p.applicationName = QStringLiteral("qvtest");
    return p;
}

CDbParams CTestBook::readerParams(const QString &database)
{
    CDbParams p = serverParams(database);
    p.user = qEnvironmentVariable("PGTEST_READER_USER");
    if (p.user.isEmpty()) {
        p.user = qEnvironmentVariable("PGTEST_USER") + QStringLiteral("_reader");
    }
    p.password = qEnvironmentVariable("PGTEST_READER_PASSWORD");
    return p;
}

QString CTestBook::uniqueName(const QString &prefix)
{
    static int counter = 0;
    return QStringLiteral("%1_%2_%3").arg(prefix.toLower()).arg(QCoreApplication::applicationPid()).arg(++counter);
}

QString CTestBook::templateFor(bool demo)
{
    const CBookTemplate tpl(QStringLiteral(QV_SOURCE_DIR "/db"));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files = tpl.scripts(CBookTemplate::Scripts::Book);
    if (demo) {
        files += tpl.scripts(CBookTemplate::Scripts::Demo);
    }
    for (const QString &path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(QDir(path).dirName().toUtf8());
            hash.addData(f.readAll());
        }
    }
    const QString name = QStringLiteral("qvtpl_%1_%2")
                             .arg(demo ? QStringLiteral("demo") : QStringLiteral("book"),
                                  QString::fromLatin1(hash.result().toHex().left(12)));
    CDatabase server(serverParams());
    // one process builds a template; the others wait on the lock and then find it made
    server.execute(QStringLiteral("select pg_advisory_lock(7700101)"));
    try {
        if (!CBookTemplate::databaseExists(server, name)) {
            const QString building = name + QStringLiteral("_new");
            CBookTemplate::dropDatabase(server, building);
            CBookTemplate::BookOptions opt;
            opt.demo = demo;
            tpl.createBook(server, building, opt);
            server.execute(QStringLiteral("alter database %1 rename to %2").arg(building, name));
        }
    } catch (...) {
        server.execute(QStringLiteral("select pg_advisory_unlock(7700101)"));
        throw;
    }
    server.execute(QStringLiteral("select pg_advisory_unlock(7700101)"));
    return name;
}

void CTestBook::create(const QString &prefix, bool demo)
{
    drop();
    const QString tpl = templateFor(demo);
    const QString name = uniqueName(prefix);
    CDatabase server(serverParams());
    CBookTemplate::dropDatabase(server, name);
    CBookTemplate::copyDatabase(server, tpl, name);
    m_name = name;
    // a copy keeps the tables' grants but not the database's own (CONNECT, TEMPORARY): as every road
    // that makes a book, it grants the reader last
    CDatabase book(params());
    CBookTemplate::grantReader(book);
}

CDatabase &CTestBook::db()
{
    if (!m_db) {
        m_db = std::make_unique<CDatabase>(params());
    }
    return *m_db;
}

void CTestBook::drop()
{
    m_db.reset();
    if (m_name.isEmpty()) {
        return;
    }
    try {
        CDatabase server(serverParams());
        CBookTemplate::dropDatabase(server, m_name);
    } catch (const CDbError &e) {
        qWarning("could not drop test book %s: %s", qPrintable(m_name), e.what());
    }
    m_name.clear();
}

CTestBook::~CTestBook()
{
    drop();
}
