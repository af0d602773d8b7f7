#include "CBenchStockBook.h"

#include "CBookTemplate.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {
const char kBenchDir[] = QV_SOURCE_DIR "/bench/";
const qint64 kBuildLock = 7700201;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw CDbError(QStringLiteral("cannot read %1").arg(path));
    }
    return f.readAll();
}
} // namespace

CBenchStockBook::CBenchStockBook(const QString &generator, const QString &stem)
    : CBenchStockBook(QStringList{generator}, stem)
{
}

CBenchStockBook::CBenchStockBook(const QStringList &generators, const QString &stem)
    : m_generators(generators)
    , m_stem(stem)
{
}

QString CBenchStockBook::templateName() const
{
    const CBookTemplate tpl(QStringLiteral(QV_SOURCE_DIR "/db"));
    QStringList files = tpl.scripts(CBookTemplate::Scripts::Book);
    for (const QString &generator : m_generators) {
        files << QString::fromUtf8(kBenchDir) + generator;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &path : std::as_const(files)) {
        hash.addData(readFile(path));
    }
    return QStringLiteral("qvbench_%1_%2").arg(m_stem, QString::fromLatin1(hash.result().toHex().left(12)));
}

void CBenchStockBook::ensureTemplate(const QString &name) const
{
    CDatabase server(CTestBook::serverParams());
    // one benchmark builds the template; one started meanwhile waits and then finds it made
    server.execute(QStringLiteral("select pg_advisory_lock(?)"), {kBuildLock});
    try {
        if (!CBookTemplate::databaseExists(server, name)) {
            std::printf("  generating the book of %s (once for these scripts) ...\n",
                        qPrintable(m_generators.join(QStringLiteral(" + "))));
            std::fflush(stdout);
            QElapsedTimer timer;
            timer.start();
            CTestBook fresh;
            fresh.create(QStringLiteral("qvbench_%1_build").arg(m_stem));
            {
                CDatabase book(fresh.params());
                book.begin();
                for (const QString &generator : std::as_const(m_generators)) {
                    book.executeScript(QString::fromUtf8(readFile(QString::fromUtf8(kBenchDir) + generator)),
                                       generator);
                }
                book.commit();
                // statistics and the visibility map travel with the copies
                book.execute(QStringLiteral("vacuum analyze"));
            }
            // templates of older scripts go: each holds a few hundred megabytes
            QStringList stale;
            {
                CRecordset rs =
                    server.query(QStringLiteral("select datname from pg_database "
                                                "where datname like 'qvbench\\_' || ? || '\\_%' and datname <> ?"),
                                 {m_stem, fresh.name()});
                while (rs.next()) {
                    stale << rs.text(0);
                }
            }
            for (const QString &old : std::as_const(stale)) {
                CBookTemplate::dropDatabase(server, old);
            }
            server.execute(QStringLiteral("alter database %1 rename to %2").arg(fresh.name(), name));
            std::printf("  generated in %.1f s\n", timer.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    } catch (...) {
        server.execute(QStringLiteral("select pg_advisory_unlock(?)"), {kBuildLock});
        throw;
    }
    server.execute(QStringLiteral("select pg_advisory_unlock(?)"), {kBuildLock});
}

void CBenchStockBook::create(const QString &prefix)
{
    const QString tpl = templateName();
    ensureTemplate(tpl);
    const QString name = CTestBook::uniqueName(prefix);
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, name);
    CBookTemplate::copyDatabase(server, tpl, name);
    m_name = name;
    m_db = std::make_unique<CDatabase>(CTestBook::serverParams(name));
}

CBenchStockBook::~CBenchStockBook()
{
    m_db.reset();
    if (m_name.isEmpty()) {
        return;
    }
    try {
        CDatabase server(CTestBook::serverParams());
        CBookTemplate::dropDatabase(server, m_name);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "could not drop the benchmark book %s: %s\n", qPrintable(m_name), e.what());
    }
}
