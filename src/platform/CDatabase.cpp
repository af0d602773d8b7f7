#include "CDatabase.h"

#include "CDbError.h"

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <libpq-fe.h>

Q_LOGGING_CATEGORY(lcDbNotice, "qv.db.notice", QtWarningMsg)

namespace {
QAtomicInt s_counter;
QAtomicInteger<quint64> s_sessions;

// server notices ("already exists, skipping") are for developers, not for the users' terminal
void dropNotice(void *, const char *message)
{
    qCDebug(lcDbNotice, "%s", message);
}

QString takeName()
{
    return QStringLiteral("qvdb-%1").arg(s_counter.fetchAndAddOrdered(1) + 1);
}
} // namespace

CDatabase::CDatabase()
    : m_name(takeName())
{
}

CDatabase::CDatabase(const CDbParams &params)
    : CDatabase()
{
    open(params);
}

CDatabase::~CDatabase()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase CDatabase::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

void CDatabase::open(const CDbParams &params)
{
    close();
    m_params = params;
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!db.isValid())
        throw CDbError(QStringLiteral("PostgreSQL 数据库驱动不可用"), {}, QStringLiteral("connecting"));
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setDatabaseName(params.database);
    db.setUserName(params.user);
    db.setPassword(params.password);
    QString options = QStringLiteral("connect_timeout=%1").arg(qMax(1, params.connectTimeout));
    if (!params.applicationName.isEmpty())
        options += QStringLiteral(";application_name=") + params.applicationName;
    db.setConnectOptions(options);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        CDbError e = CDbError::fromSqlError(db.lastError(), QStringLiteral("connecting"));
        e.setConnectionError(true);
        throw e;
    }
    if (auto *conn = static_cast<PGconn *>(pgConnection())) {
        PQsetErrorVerbosity(conn, PQERRORS_TERSE);
        PQsetNoticeProcessor(conn, dropNotice, nullptr);
    }
    m_session = s_sessions.fetchAndAddOrdered(1) + 1;
}

void CDatabase::reopen()
{
    const CDbParams params = m_params;
    open(params);
}

void CDatabase::close()
{
    m_inTransaction = false;
    m_session = 0;
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
}

bool CDatabase::isOpen() const
{
    const QSqlDatabase db = handle();
    return db.isValid() && db.isOpen();
}

void *CDatabase::pgConnection() const
{
    const QSqlDatabase db = handle();
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

bool CDatabase::isIdle() const
{
    auto *conn = static_cast<PGconn *>(pgConnection());
    return conn && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE;
}

QSqlQuery CDatabase::run(const QString &sql, const QVariantList &values, const QString &step)
{
    QSqlDatabase db = handle();
    if (!db.isValid() || !db.isOpen()) {
        CDbError e(QStringLiteral("数据库连接未打开"), QStringLiteral("08003"), step);
        throw e;
    }
    QSqlQuery q(db);
    // the whole result is fetched at once: a forward-only result streams row by row and is lost
    // as soon as another statement runs on the connection, which helpers reading one query while
    // looking up another would do silently
    q.setForwardOnly(false);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        CDbError e = CDbError::fromSqlError(q.lastError(), step);
        if (!db.isOpen())
            e.setConnectionError(true);
        throw e;
    }
    return q;
}

int CDatabase::execute(const QString &sql, const QVariantList &values, const QString &step)
{
    QSqlQuery q = run(sql, values, step);
    return q.numRowsAffected();
}

CRecordset CDatabase::query(const QString &sql, const QVariantList &values, const QString &step)
{
    return CRecordset(run(sql, values, step));
}

QVariant CDatabase::scalar(const QString &sql, const QVariantList &values, const QString &step)
{
    QSqlQuery q = run(sql, values, step);
    if (!q.next())
        return QVariant();
    return q.value(0);
}

void CDatabase::executeScript(const QString &script, const QString &step)
{
    auto *conn = static_cast<PGconn *>(pgConnection());
    if (!conn)
        throw CDbError(QStringLiteral("数据库连接未打开"), QStringLiteral("08003"), step);
    PGresult *res = PQexec(conn, script.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
        PQclear(res);
        return;
    }
    const QString message = CDbError::cleanMessage(QString::fromUtf8(PQresultErrorMessage(res)));
    const char *state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    const QString sqlState = state ? QString::fromLatin1(state) : QString();
    PQclear(res);
    CDbError e(message.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : message, sqlState, step);
    if (PQstatus(conn) != CONNECTION_OK)
        e.setConnectionError(true);
    throw e;
}

void CDatabase::begin()
{
    QSqlDatabase db = handle();
    if (!db.isOpen())
        throw CDbError(QStringLiteral("数据库连接未打开"), QStringLiteral("08003"), QStringLiteral("begin"));
    if (!db.transaction())
        throw CDbError::fromSqlError(db.lastError(), QStringLiteral("begin"));
    m_inTransaction = true;
}

void CDatabase::commit()
{
    QSqlDatabase db = handle();
    m_inTransaction = false;
    if (!db.commit())
        throw CDbError::fromSqlError(db.lastError(), QStringLiteral("commit"));
}

void CDatabase::rollback()
{
    m_inTransaction = false;
    QSqlDatabase db = handle();
    if (db.isValid() && db.isOpen())
        db.rollback();
}
