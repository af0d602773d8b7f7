#include "CBookTemplate.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CErrorText.h"
#include "CReaderRole.h"
#include "CSqlQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

CBookTemplate::CBookTemplate(const QString &root)
    : m_root(root)
{
}

QString CBookTemplate::defaultRoot()
{
    const QString env = qEnvironmentVariable("QV_DB_DIR");
    if (!env.isEmpty()) {
        return env;
    }
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("db"));
        if (QFileInfo(beside).isDir()) {
            return beside;
        }
    }
#ifdef QV_SOURCE_DIR
    return QStringLiteral(QV_SOURCE_DIR "/db");
#else
    return QStringLiteral("db");
#endif
}

QStringList CBookTemplate::scripts(Scripts which) const
{
    const char *folder = which == Scripts::Register ? "register" : which == Scripts::Book ? "book" : "demo";
    QDir dir(QDir(m_root).filePath(QLatin1String(folder)));
    QStringList out;
    const QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &n : names) {
        out << dir.filePath(n);
    }
    return out;
}

QString CBookTemplate::version() const
{
    // the book scripts record the version in a line "-- version: x.y.z"
    static const QRegularExpression re(QStringLiteral("--\\s*version:\\s*(\\S+)"));
    QString last;
    for (const QString &path : scripts(Scripts::Book)) {
        const QRegularExpressionMatch m = re.match(readScript(path));
        if (m.hasMatch()) {
            last = m.captured(1);
        }
    }
    return last;
}

QString CBookTemplate::readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw CDbError(
            QStringLiteral("无法读取脚本 %1: %2").arg(QDir::toNativeSeparators(path), CErrorText::file(f.error())));
    }
    return QString::fromUtf8(f.readAll());
}

bool CBookTemplate::databaseExists(CDatabase &server, const QString &name)
{
    return server.scalar(QStringLiteral("select count(*) from pg_database where datname = ?"), {name}).toInt() > 0;
}

void CBookTemplate::runScripts(CDatabase &db, Scripts which) const
{
    const QStringList files = scripts(which);
    if (files.isEmpty()) {
        throw CDbError(QStringLiteral("找不到账套脚本目录 %1").arg(QDir::toNativeSeparators(m_root)));
    }
    for (const QString &path : files) {
        db.executeScript(readScript(path), QFileInfo(path).fileName());
    }
}

bool CBookTemplate::grantReader(CDatabase &book)
{
    const QString step = QStringLiteral("granting the reader role");
    if (!book.scalar(QStringLiteral("select to_regprocedure('qv_reader_grant()') is not null"), {}, step).toBool()) {
        return false;
    }
    return book.scalar(QStringLiteral("select qv_reader_grant()"), {}, step).toBool();
}

void CBookTemplate::createBook(CDatabase &server, const QString &name, const BookOptions &options) const
{
    if (name.trimmed().isEmpty() || name.toUtf8().size() > 63) {
        throw CDbError(QStringLiteral("数据库名称无效: %1").arg(name));
    }
    const QStringList bookFiles = scripts(Scripts::Book);
    if (bookFiles.isEmpty()) {
        throw CDbError(QStringLiteral("找不到账套脚本目录 %1").arg(QDir::toNativeSeparators(m_root)));
    }
    createEmptyDatabase(server, name);
    try {
        CDbParams p = server.params();
        p.database = name;
        CDatabase book(p);
        CDbTransaction tx(book);
        runScripts(book, Scripts::Book);
        book.execute(QStringLiteral("select qv_init_book(?::int, ?::int)"), {options.year, options.period},
                     QStringLiteral("qv_init_book"));
        if (options.demo) {
            runScripts(book, Scripts::Demo);
        }
        grantReader(book);
        tx.commit();
    } catch (...) {
        try {
            dropDatabase(server, name);
        } catch (const CDbError &) {
            // the first error is the one to report
        }
        throw;
    }
}

void CBookTemplate::createEmptyDatabase(CDatabase &server, const QString &name)
{
    // The owner's book template, where the server's superuser made it (scripts/readerrole.sh), has
    // the functions free SQL must not call closed, and only a superuser could close them in the
    // copy; without it the book starts from template0 and lacks that.
    const QString step = QStringLiteral("creating the database");
    const QString from =
        server
            .scalar(QStringLiteral("select coalesce((select datname::text from pg_database\n"
                                   "                  where datname = current_user || ? and datistemplate\n"
                                   "                    and datdba = (select oid from pg_roles where rolname = current_user)),\n"
                                   "                'template0')"),
                    {QString::fromLatin1(CReaderRole::kTemplateSuffix)}, step)
            .toString();
    server.execute(QStringLiteral("create database %1 template %2 encoding 'UTF8' locale 'C.UTF-8' "
                                  "locale_provider icu icu_locale 'zh'")
                       .arg(CSqlQuote::quoted(name), CSqlQuote::quoted(from)),
                   {}, step);
}

void CBookTemplate::createRegisteredBook(CDatabase &registerDb, const Registration &row,
                                         const BookOptions &options) const
{
    createBook(registerDb, row.database, options);
    try {
        registerDb.execute(QStringLiteral("insert into qvjxcbookinfo(fnumber, fname, fdbname) values (?, ?, ?)"),
                           {row.number, row.name, row.database}, QStringLiteral("registering the book"));
    } catch (const CDbError &) {
        // a book the register refuses (number or name taken) must not stay behind unlisted
        try {
            dropDatabase(registerDb, row.database);
        } catch (const CDbError &) {
            // the refusal is the error to report
        }
        throw;
    }
}

void CBookTemplate::copyDatabase(CDatabase &server, const QString &templateName, const QString &name)
{
    server.execute(
        QStringLiteral("create database %1 template %2").arg(CSqlQuote::quoted(name), CSqlQuote::quoted(templateName)),
        {}, QStringLiteral("copying the database"));
}

void CBookTemplate::dropDatabase(CDatabase &server, const QString &name, DropMode mode)
{
    // A plain drop stops the autovacuum workers of a fresh copy itself; forcing them off instead needs
    // a right the book role does not have. Force only when sessions still use the database. An
    // autovacuum worker may start on the database between the plain drop and the forced one and make
    // the forced one refuse: the plain drop, tried again, stops it.
    const QString drop = QStringLiteral("drop database if exists %1").arg(CSqlQuote::quoted(name));
    for (int attempt = 1;; ++attempt) {
        try {
            server.execute(drop, {}, QStringLiteral("dropping the database"));
            return;
        } catch (const CDbError &e) {
            if (e.sqlState() != QLatin1String("55006") || mode == DropMode::RefuseInUse) {
                throw;
            }
        }
        try {
            server.execute(drop + QStringLiteral(" with (force)"), {}, QStringLiteral("dropping the database"));
            return;
        } catch (const CDbError &e) {
            if (e.sqlState() != QLatin1String("42501") || attempt == 3) {
                throw;
            }
        }
    }
}

void CBookTemplate::createRegister(CDatabase &registerDb) const
{
    CDbTransaction tx(registerDb);
    runScripts(registerDb, Scripts::Register);
    tx.commit();
}

void CBookTemplate::ensureRegister(const CDbParams &server, const QString &registerName) const
{
    CDbParams p = server;
    p.database = QStringLiteral("postgres");
    {
        CDatabase maintenance(p);
        if (!databaseExists(maintenance, registerName)) {
            try {
                maintenance.execute(QStringLiteral("create database %1 template template0 encoding 'UTF8'")
                                        .arg(CSqlQuote::quoted(registerName)),
                                    {}, QStringLiteral("creating the register"));
            } catch (const CDbError &e) {
                // another server made it meanwhile
                if (e.sqlState() != QLatin1String("42P04")) {
                    throw;
                }
            }
        }
    }
    p.database = registerName;
    CDatabase reg(p);
    // the scripts alter the table, which waits for every open transaction on it: only when needed
    const bool current = reg.scalar(QStringLiteral("select count(*) from pg_attribute where attrelid = "
                                                   "to_regclass('public.qvjxcbookinfo') and attname = 'finuse'"))
                             .toInt() > 0;
    if (!current) {
        createRegister(reg);
    }
}
