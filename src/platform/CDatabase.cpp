#include "CDatabase.h"

#include "CDbCanceller.h"
#include "CDbError.h"
#include "CSqlPlaceholders.h"
#include "CTextLimits.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>
#include <QTime>

#include <cmath>
#include <utility>
#include <vector>

#include <libpq-fe.h>

Q_LOGGING_CATEGORY(lcDbNotice, "qv.db.notice", QtWarningMsg)

namespace {
QAtomicInteger<quint64> s_sessions;
const int kMaxStatements = 200; // prepared statements kept per connection
const int kMaxSeenOnce = 2000;  // texts remembered as run once
const int kBatchChunk = 256;    // rows sent before reading their results: keeps both socket buffers small
const Oid kByteaOid = 17;

// server notices ("already exists, skipping") are for developers, not for the users' terminal
void dropNotice(void *, const char *message)
{
    qCDebug(lcDbNotice, "%s", message);
}

CDbError notOpen(const QString &step)
{
    return CDbError(QStringLiteral("数据库连接未打开"), QStringLiteral("08003"), step);
}

// A value as a NULL: what the old driver bound as NULL
bool isNullValue(const QVariant &v)
{
    if (v.isNull()) {
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

QByteArray doubleText(double d)
{
    if (std::isnan(d)) {
        return QByteArrayLiteral("NaN");
    }
    if (std::isinf(d)) {
        return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    }
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

// The values of one call as libpq takes them: text with the type left to the server, bytea binary.
class BoundValues
{
public:
    BoundValues(const QVariantList &values, const QString &step)
    {
        const qsizetype n = values.size();
        m_data.resize(n);
        m_values.resize(n, nullptr);
        m_lengths.resize(n, 0);
        m_formats.resize(n, 0);
        m_types.resize(n, 0);
        for (qsizetype i = 0; i < n; ++i) {
            const QVariant &v = values.at(i);
            if (isNullValue(v)) {
                continue;
            }
            m_data[i] = encode(v, step);
            if (v.typeId() == QMetaType::QByteArray) {
                m_formats[i] = 1;
                m_types[i] = kByteaOid;
            }
            m_values[i] = m_data[i].constData();
            m_lengths[i] = int(m_data[i].size());
        }
    }

    int count() const { return int(m_values.size()); }
    const char *const *values() const { return m_values.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }
    const Oid *types() const { return m_types.data(); }

private:
    static QByteArray encode(const QVariant &v, const QString &step)
    {
        switch (v.typeId()) {
        case QMetaType::QString:
            return text(v.toString(), step);
        case QMetaType::QByteArray:
            return v.toByteArray();
        case QMetaType::Bool:
            return v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return QByteArray::number(v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return QByteArray::number(v.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return doubleText(v.toDouble());
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return v.toTime().toString(Qt::ISODateWithMs).toLatin1();
        case QMetaType::QDateTime: {
            // with its offset, so a timestamptz column gets the same instant; timestamp keeps the wall time
            const QDateTime dt = v.toDateTime();
            return dt.toOffsetFromUtc(dt.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1();
        }
        default:
            // value types of our own (a decimal) register a conversion to QString
            if (!v.canConvert<QString>()) {
                throw CDbError(QStringLiteral("无法传给数据库的值类型 %1").arg(QString::fromLatin1(v.typeName())),
                               QStringLiteral("22023"), step);
            }
            return text(v.toString(), step);
        }
    }

    // libpq sends a text value as a C string: a NUL would silently cut it, so it never leaves here
    static QByteArray text(const QString &s, const QString &step)
    {
        if (CTextLimits::hasNul(s)) {
            throw CDbError(QString::fromUtf8(CTextLimits::kBoundNul), QStringLiteral("22021"), step);
        }
        return s.toUtf8();
    }

    std::vector<QByteArray> m_data;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    std::vector<Oid> m_types;
};

bool succeeded(const PGresult *r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

QString sqlStateOf(const PGresult *r)
{
    const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

// A text without values goes as written, as it always did ('?' may be an operator there). libpq
// takes the text as a C string: cut at a NUL, a statement typed or pasted by a user would run as
// its beginning only, so such a text is refused.
QByteArray statementText(const QString &sql, bool bound, const QString &step)
{
    if (CTextLimits::hasNul(sql)) {
        throw CDbError(QString::fromUtf8(CTextLimits::kStatementNul), QStringLiteral("22021"), step);
    }
    return (bound ? CSqlPlaceholders::numbered(sql) : sql).toUtf8();
}

int affectedRows(const PGresult *r)
{
    const char *n = PQcmdTuples(const_cast<PGresult *>(r));
    bool ok = false;
    const int count = QByteArray(n).toInt(&ok);
    return ok ? count : -1;
}

QByteArray arrayLiteral(const QStringList &texts)
{
    QByteArray out("{");
    for (const QString &t : texts) {
        if (out.size() > 1) {
            out += ',';
        }
        QByteArray e = t.toUtf8();
        e.replace('\\', "\\\\").replace('"', "\\\"");
        out += '"' + e + '"';
    }
    return out + '}';
}
} // namespace

CDatabase::CDatabase() = default;

QString CDatabase::textArray(const QStringList &texts)
{
    return QString::fromUtf8(arrayLiteral(texts));
}

QString CDatabase::intArray(const QList<int> &values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (int v : values) {
        texts << QString::number(v);
    }
    return textArray(texts);
}

CDatabase::CDatabase(const CDbParams &params)
{
    open(params);
}

CDatabase::~CDatabase()
{
    close();
}

void CDatabase::open(const CDbParams &params)
{
    close();
    m_params = params;
    const QByteArray host = params.host.toUtf8();
    const QByteArray port = QByteArray::number(params.port);
    const QByteArray database = params.database.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray timeout = QByteArray::number(qMax(1, params.connectTimeout));
    const QByteArray application = params.applicationName.toUtf8();
    std::vector<const char *> keys{"host", "port", "dbname", "user", "connect_timeout", "client_encoding", "options"};
    // Dates and times are read in ISO form; the input order (MDY) stays the server's default. A
    // session's temporary tables (the reports' working tables, some tens of megabytes on a book of
    // a million lines) stay in its own buffers: the server's default of 8 MB would write them out
    // while they are made and read them back, page by page, at every reading. The buffers are
    // taken as tables need them, each table going on round the pool from where the last one
    // stopped, so a session holds the whole of it after its first few large reports; the size
    // can be set only before a session's first temporary table.
    std::vector<const char *> values{host.constData(),    port.constData(), database.constData(), user.constData(),
                                     timeout.constData(), "UTF8",           "-c datestyle=ISO -c temp_buffers=64MB"};
    if (!params.password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    if (!params.applicationName.isEmpty()) {
        keys.push_back("application_name");
        values.push_back(application.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const QString text = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)) : QStringLiteral("out of memory");
        close();
        CDbError e(CDbError::cleanMessage(text), QStringLiteral("08001"), QStringLiteral("connecting"));
        e.setConnectionError(true);
        throw e;
    }
    PQsetErrorVerbosity(m_conn, PQERRORS_TERSE);
    PQsetNoticeProcessor(m_conn, dropNotice, nullptr);
    m_session = s_sessions.fetchAndAddOrdered(1) + 1;
}

void CDatabase::reopen()
{
    const CDbParams params = m_params;
    open(params);
}

void CDatabase::close()
{
    m_depth = 0;
    m_beginPending = false;
    m_session = 0;
    m_statements.clear();
    m_seenOnce.clear();
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

bool CDatabase::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool CDatabase::isIdle() const
{
    return transactionState() == TxState::Idle;
}

CDatabase::TxState CDatabase::transactionState() const
{
    if (!isOpen()) {
        return TxState::Unknown;
    }
    if (m_beginPending) {
        return TxState::InTransaction;
    }
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_IDLE:
        return TxState::Idle;
    case PQTRANS_ACTIVE:
        return TxState::Active;
    case PQTRANS_INTRANS:
        return TxState::InTransaction;
    case PQTRANS_INERROR:
        return TxState::InError;
    case PQTRANS_UNKNOWN:
        break;
    }
    return TxState::Unknown;
}

void CDatabase::resetSession(const QString &step)
{
    if (m_depth > 0) {
        throw CDbError(QStringLiteral("事务未结束,不能重置会话"), QStringLiteral("25001"), step);
    }
    // discard all deallocates the prepared statements: forget them first, whatever it answers
    m_statements.clear();
    m_seenOnce.clear();
    command("discard all", step);
}

std::shared_ptr<CDbCanceller> CDatabase::canceller() const
{
    if (!isOpen()) {
        return nullptr;
    }
    pg_cancel *handle = PQgetCancel(m_conn);
    return handle ? std::make_shared<CDbCanceller>(handle) : nullptr;
}

pg_conn *CDatabase::requireConnection(const QString &step) const
{
    if (!isOpen()) {
        throw notOpen(step);
    }
    return m_conn;
}

// The session is gone with everything it held: prepared statements and the open transaction.
void CDatabase::lost()
{
    m_depth = 0;
    m_beginPending = false;
    m_statements.clear();
    m_seenOnce.clear();
}

void CDatabase::fail(const PGresult *result, const QString &step, int row)
{
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString message = primary ? QString::fromUtf8(primary).trimmed() : QString();
    if (message.isEmpty() && result) {
        message = CDbError::cleanMessage(QString::fromUtf8(PQresultErrorMessage(result)));
    }
    if (message.isEmpty()) {
        message = CDbError::cleanMessage(QString::fromUtf8(PQerrorMessage(m_conn)));
    }
    const QString serverText = message;
    const bool linkLost = PQstatus(m_conn) != CONNECTION_OK;
    message = linkLost ? QString::fromUtf8(CDbError::kConnectionLost) : CDbError::readable(sqlStateOf(result), message);
    if (row >= 0) {
        message = QStringLiteral("第 %1 行：%2").arg(row + 1).arg(message);
    }
    CDbError e(message, sqlStateOf(result), step);
    e.setRow(row);
    if (serverText != message) {
        e.setDetail(serverText);
    }
    if (linkLost) {
        e.setConnectionError(true);
        lost();
    }
    throw e;
}

CDatabase::Result CDatabase::check(PGresult *result, const QString &step)
{
    Result r(result, PQclear);
    if (!result || !succeeded(result)) {
        fail(result, step);
    }
    return r;
}

CDatabase::Result CDatabase::command(const QByteArray &sql, const QString &step)
{
    pg_conn *conn = requireConnection(step);
    if (m_beginPending) {
        // one simple query of two statements: an error in the second leaves the transaction
        // begun and failed, as two round trips would
        m_beginPending = false;
        return check(PQexec(conn, QByteArray("begin;\n" + sql).constData()), step);
    }
    return check(PQexec(conn, sql.constData()), step);
}

pg_result *CDatabase::exchange(pg_conn *conn, const std::function<int(pg_conn *)> &send)
{
    m_beginPending = false;
    if (!PQenterPipelineMode(conn)) {
        return nullptr;
    }
    const bool sent =
        PQsendQueryParams(conn, "begin", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 && send(conn) == 1;
    const bool synced = PQpipelineSync(conn) == 1;
    // the begin's result and a null, the statement's and a null, then the sync
    pg_result *results[2] = {nullptr, nullptr};
    int query = 0;
    int nulls = 0;
    while (synced) {
        pg_result *r = PQgetResult(conn);
        if (!r) {
            if (++nulls > 1 || PQstatus(conn) != CONNECTION_OK) {
                break;
            }
            ++query;
            continue;
        }
        nulls = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (query < 2 && !results[query]) {
            results[query] = r;
        } else {
            PQclear(r);
        }
    }
    PQexitPipelineMode(conn);
    if (!sent) {
        // what failed to go out: the connection tells why
        PQclear(results[0]);
        PQclear(results[1]);
        return nullptr;
    }
    // a begin that failed tells why; the statement was not run
    if (results[0] && !succeeded(results[0])) {
        PQclear(results[1]);
        return results[0];
    }
    PQclear(results[0]);
    return results[1];
}

void CDatabase::sendBegin(const QString &step)
{
    if (m_beginPending) {
        m_beginPending = false;
        command(QByteArrayLiteral("begin"), step);
    }
}

CDatabase::Result CDatabase::runOnce(const QString &sql, const QVariantList &values, const QString &step)
{
    const BoundValues bound(values, step);
    const QByteArray text = statementText(sql, !values.isEmpty(), step);
    pg_conn *conn = requireConnection(step);
    if (m_beginPending) {
        return check(exchange(conn,
                              [&](pg_conn *c) {
                                  return PQsendQueryParams(c, text.constData(), bound.count(), bound.types(),
                                                           bound.values(), bound.lengths(), bound.formats(), 0);
                              }),
                     step);
    }
    return check(PQexecParams(conn, text.constData(), bound.count(), bound.types(), bound.values(), bound.lengths(),
                              bound.formats(), 0),
                 step);
}

QHash<QString, CDatabase::Statement>::iterator CDatabase::prepared(const QString &sql, int valueCount,
                                                                   const unsigned *types, const QString &step)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        it->lastUse = ++m_useClock;
        return it;
    }
    pg_conn *conn = requireConnection(step);
    if (m_statements.size() >= kMaxStatements) {
        auto oldest = m_statements.begin();
        for (auto i = m_statements.begin(); i != m_statements.end(); ++i) {
            if (i->lastUse < oldest->lastUse) {
                oldest = i;
            }
        }
        forget(oldest);
    }
    Statement s;
    s.name = "qv_s" + QByteArray::number(++m_statementSerial);
    s.lastUse = ++m_useClock;
    // parameter types are left to the server, except bytea which travels binary and names itself
    const QByteArray text = statementText(sql, valueCount > 0, step);
    check(PQprepare(conn, s.name.constData(), text.constData(), valueCount, types), step);
    m_seenOnce.remove(sql);
    return m_statements.insert(sql, s);
}

void CDatabase::forget(QHash<QString, Statement>::iterator it)
{
    // a failed deallocate (inside a failed transaction) only leaves the statement until the session ends
    if (isOpen()) {
        PQclear(PQexec(m_conn, ("deallocate " + it->name).constData()));
    }
    m_statements.erase(it);
}

CDatabase::Result CDatabase::run(const QString &sql, const QVariantList &values, const QString &step)
{
    pg_conn *conn = requireConnection(step);
    if (!m_statements.contains(sql) && !m_seenOnce.contains(sql)) {
        if (m_seenOnce.size() >= kMaxSeenOnce) {
            m_seenOnce.clear();
        }
        m_seenOnce.insert(sql);
        return runOnce(sql, values, step);
    }
    const BoundValues bound(values, step);
    for (int attempt = 0;; ++attempt) {
        auto it = prepared(sql, bound.count(), bound.types(), step);
        PGresult *r = m_beginPending
            ? exchange(conn,
                       [&](pg_conn *c) {
                           return PQsendQueryPrepared(c, it->name.constData(), bound.count(), bound.values(),
                                                      bound.lengths(), bound.formats(), 0);
                       })
            : PQexecPrepared(conn, it->name.constData(), bound.count(), bound.values(), bound.lengths(),
                             bound.formats(), 0);
        if (r && succeeded(r)) {
            return Result(r, PQclear);
        }
        const QString state = sqlStateOf(r);
        // the statement no longer fits the schema ("cached plan must not change result type") or was
        // dropped behind our back: prepare it afresh, and run it again where no transaction was lost
        if (state == QLatin1String("0A000") || state == QLatin1String("26000")) {
            forget(it);
            if (attempt == 0 && m_depth == 0 && isIdle()) {
                PQclear(r);
                continue;
            }
        }
        const Result failed(r, PQclear);
        fail(r, step);
    }
}

int CDatabase::execute(const QString &sql, const QVariantList &values, const QString &step)
{
    return affectedRows(run(sql, values, step).get());
}

CRecordset CDatabase::query(const QString &sql, const QVariantList &values, const QString &step)
{
    return CRecordset(run(sql, values, step));
}

QVariant CDatabase::scalar(const QString &sql, const QVariantList &values, const QString &step)
{
    CRecordset rs(run(sql, values, step));
    if (!rs.next()) {
        return QVariant();
    }
    return rs.value(0);
}

QList<int> CDatabase::executeBatch(const QString &sql, const QList<QVariantList> &rows, const QString &step)
{
    QList<int> counts;
    if (rows.isEmpty()) {
        return counts;
    }
    pg_conn *conn = requireConnection(step);
    // a row's values are encoded before anything is sent, so a value refused here names its row
    // and leaves no pipeline half sent
    const auto encode = [&](qsizetype i) {
        try {
            return BoundValues(rows.at(i), step);
        } catch (const CDbError &e) {
            CDbError named(QStringLiteral("第 %1 行：%2").arg(i + 1).arg(e.userText()), e.sqlState(), e.step());
            named.setRow(int(i));
            throw named;
        }
    };
    BoundValues first = encode(0);
    const QByteArray name = prepared(sql, first.count(), first.types(), step)->name;
    // one chunk is one implicit transaction of the pipeline; more need a transaction of ours
    const bool own = m_depth == 0 && rows.size() > kBatchChunk;
    if (own) {
        begin();
    }
    sendBegin(step);
    try {
        counts.reserve(rows.size());
        for (qsizetype start = 0; start < rows.size(); start += kBatchChunk) {
            const qsizetype end = qMin(start + kBatchChunk, rows.size());
            std::vector<BoundValues> chunk;
            chunk.reserve(size_t(end - start));
            for (qsizetype i = start; i < end; ++i) {
                chunk.push_back(i == 0 ? std::move(first) : encode(i));
            }
            if (!PQenterPipelineMode(conn)) {
                fail(nullptr, step);
            }
            int failedRow = -1;
            Result failure;
            for (qsizetype i = start; i < end; ++i) {
                const BoundValues &bound = chunk.at(size_t(i - start));
                if (!PQsendQueryPrepared(conn, name.constData(), bound.count(), bound.values(), bound.lengths(),
                                         bound.formats(), 0)) {
                    failedRow = int(i);
                    break;
                }
            }
            const bool synced = PQpipelineSync(conn) == 1;
            // one result and a null per statement sent, then the sync
            qsizetype row = start;
            int nulls = 0;
            while (synced) {
                PGresult *r = PQgetResult(conn);
                if (!r) {
                    if (++nulls > 1 || PQstatus(conn) != CONNECTION_OK) {
                        break;
                    }
                    continue;
                }
                nulls = 0;
                const ExecStatusType status = PQresultStatus(r);
                if (status == PGRES_PIPELINE_SYNC) {
                    PQclear(r);
                    break;
                }
                if (succeeded(r)) {
                    counts.append(affectedRows(r));
                    PQclear(r);
                } else if (status == PGRES_PIPELINE_ABORTED) {
                    PQclear(r);
                } else {
                    if (!failure) {
                        failure = Result(r, PQclear);
                        failedRow = int(row);
                    } else {
                        PQclear(r);
                    }
                }
                ++row;
            }
            PQexitPipelineMode(conn);
            if (failure || failedRow >= 0 || !synced || PQstatus(conn) != CONNECTION_OK) {
                fail(failure.get(), step, failedRow >= 0 ? failedRow : int(row));
            }
        }
        if (own) {
            commit();
        }
    } catch (...) {
        if (own) {
            rollback();
        }
        throw;
    }
    return counts;
}

void CDatabase::executeScript(const QString &script, const QString &step)
{
    command(script.toUtf8(), step);
}

QByteArray CDatabase::savepointName(int depth) const
{
    return "qv_savepoint_" + QByteArray::number(depth);
}

void CDatabase::begin()
{
    if (m_depth == 0) {
        requireConnection(QStringLiteral("begin"));
        m_beginPending = true;
    } else {
        command("savepoint " + savepointName(m_depth + 1), QStringLiteral("begin"));
    }
    ++m_depth;
}

void CDatabase::commit()
{
    const QString step = QStringLiteral("commit");
    if (m_depth == 0) {
        throw CDbError(QStringLiteral("没有可提交的事务"), QStringLiteral("25P01"), step);
    }
    if (m_depth > 1) {
        // fails when a statement inside failed: the caller's rollback then returns to the savepoint
        command("release savepoint " + savepointName(m_depth), step);
        --m_depth;
        return;
    }
    m_depth = 0;
    if (m_beginPending) {
        m_beginPending = false; // nothing was run
        return;
    }
    const Result r = command(QByteArrayLiteral("commit"), step);
    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
        throw CDbError(QStringLiteral("事务中有语句失败，全部更改已撤销"), QStringLiteral("25P02"), step);
    }
}

void CDatabase::rollback()
{
    if (!isOpen()) {
        lost();
        return;
    }
    if (m_beginPending) {
        m_beginPending = false; // nothing was run
        m_depth = 0;
        return;
    }
    QByteArray sql;
    if (m_depth > 1) {
        const QByteArray savepoint = savepointName(m_depth);
        sql = "rollback to savepoint " + savepoint + "; release savepoint " + savepoint;
    } else if (m_depth == 1 || PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
        sql = QByteArrayLiteral("rollback");
    }
    m_depth = qMax(0, m_depth - 1);
    if (!sql.isEmpty()) {
        PQclear(PQexec(m_conn, sql.constData()));
    }
    if (PQstatus(m_conn) != CONNECTION_OK) {
        lost();
    }
}

QVariantList CDatabase::lockKeyArrays(const QList<CDbLockKey> &keys)
{
    QStringList spaces;
    QStringList names;
    for (const CDbLockKey &k : keys) {
        spaces << QString::number(k.space);
        names << k.name;
    }
    return {QString::fromLatin1('{' + spaces.join(QLatin1Char(',')).toLatin1() + '}'), textArray(names)};
}

void CDatabase::lockKeys(const QList<CDbLockKey> &keys, const QString &step)
{
    if (m_depth == 0) {
        throw CDbError(QStringLiteral("咨询锁只能在事务中取得"), QStringLiteral("25P01"), step);
    }
    if (keys.isEmpty()) {
        return;
    }
    // the order is that of the lock keys themselves, hashes included: two names that share a hash
    // are one lock, and sorting by name alone could then take it out of turn
    run(QStringLiteral("select count(pg_advisory_xact_lock(k.space, k.hash))\n"
                       "  from (select distinct u.space, hashtext(u.name) as hash\n"
                       "          from unnest(?::int[], ?::text[]) as u(space, name)\n"
                       "         order by 1, 2) as k"),
        lockKeyArrays(keys), step);
}

bool CDatabase::tryLockKeys(const QList<CDbLockKey> &keys, const QString &step)
{
    if (m_depth == 0) {
        throw CDbError(QStringLiteral("咨询锁只能在事务中取得"), QStringLiteral("25P01"), step);
    }
    if (keys.isEmpty()) {
        return true;
    }
    // every key is tried (an aggregate does not stop early), in the same order as lockKeys
    return scalar(QStringLiteral("select bool_and(pg_try_advisory_xact_lock(k.space, k.hash))\n"
                                 "  from (select distinct u.space, hashtext(u.name) as hash\n"
                                 "          from unnest(?::int[], ?::text[]) as u(space, name)\n"
                                 "         order by 1, 2) as k"),
                  lockKeyArrays(keys), step)
        .toBool();
}
