#include "CReadOnlyQuery.h"

#include "CDatabase.h"
#include "CDbCanceller.h"
#include "CDbCursor.h"
#include "CDbError.h"
#include "CReaderRole.h"
#include "CRecordset.h"

#include <QMutexLocker>
#include <QSqlField>
#include <QSqlRecord>

namespace {
const char *const kStep = "running a free query";
constexpr int kBatch = 5000;         // rows fetched at a time
constexpr int kConnectSeconds = 4;   // at most, and never beyond the run's deadline
const QLatin1String kQueryCanceled("57014");

// The server's refusals of a log-in, as libpq words them (they carry no SQLSTATE of their own).
bool logInRefused(const QString &message)
{
    static const char *const refusals[] = {"password authentication failed", "no password supplied",
                                           "does not exist",                 "permission denied for database",
                                           "pg_hba.conf",                    "not permitted to log in"};
    for (const char *text : refusals) {
        if (message.contains(QLatin1String(text), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
} // namespace

const char *const CReadOnlyQuery::kTimedOut = "查询超时,已中止:整个查询(包括读取结果)不能超过 %1 秒。";
const char *const CReadOnlyQuery::kCancelled = "查询已取消";
const char *const CReadOnlyQuery::kStoppedByServer =
    "查询被数据库服务器中止:服务器结束了查询所用的连接(管理员结束、服务器的时限或网络中断)。"
    "再次执行查询即可,不必重新登录。";
const char *const CReadOnlyQuery::kCancelledByServer = "查询被数据库服务器取消(管理员取消了该查询),已中止。";
const char *const CReadOnlyQuery::kBadCharacter = "查询语句或变量的值中含有空字符(\\0)或无效字符,不能执行";
const char *const CReadOnlyQuery::kEmpty = "查询语句为空!";
const char *const CReadOnlyQuery::kTooMighty =
    "只读查询角色 %1 的权限超出了只读(超级用户、账套所有者或其他角色的成员),自定义查询被拒绝。"
    "请管理员以数据库超级用户运行 scripts/readerrole.sh %2 修正该角色。";

CReadOnlyQuery::CReadOnlyQuery(const CDbParams &reader)
    : m_params(reader)
{
}

CReadOnlyQuery::~CReadOnlyQuery()
{
    closeConnection();
}

QString CReadOnlyQuery::withoutFinalSemicolon(const QString &sql)
{
    qsizetype end = sql.size();
    while (end > 0 && sql.at(end - 1).isSpace()) {
        --end;
    }
    if (end > 0 && sql.at(end - 1) == QLatin1Char(';')) {
        --end;
        while (end > 0 && sql.at(end - 1).isSpace()) {
            --end;
        }
    }
    return sql.left(end);
}

void CReadOnlyQuery::cancel()
{
    m_cancelled = true;
    QMutexLocker lock(&m_cancelLock);
    if (m_canceller) {
        m_canceller->cancel();
    }
}

void CReadOnlyQuery::clearCancel()
{
    m_cancelled = false;
}

int CReadOnlyQuery::remainingMs() const
{
    const qint64 left = m_timeLimitMs - m_clock.elapsed();
    return left <= 0 ? 0 : int(left);
}

void CReadOnlyQuery::closeConnection()
{
    {
        QMutexLocker lock(&m_cancelLock);
        m_canceller.reset();
    }
    if (m_db) {
        m_db->close();
    }
}

CResultOf<CQueryRows> CReadOnlyQuery::run(const QString &sql, const QVariantList &values)
{
    m_clock.start();
    const QString text = withoutFinalSemicolon(sql);
    if (text.trimmed().isEmpty()) {
        return CResultOf<CQueryRows>::refused(QString::fromUtf8(kEmpty));
    }
    CResultOf<CQueryRows> r = runOnce(text, values);
    resetSession();
    return r;
}

CResultOf<CQueryRows> CReadOnlyQuery::runOnce(const QString &sql, const QVariantList &values)
{
    const QString timedOut = QString::fromUtf8(kTimedOut).arg(m_timeLimitMs / 1000.0);
    if (m_cancelled) {
        return CResultOf<CQueryRows>::refused(QString::fromUtf8(kCancelled));
    }
    // A connection kept from the last run may have been ended meanwhile (the server restarted, the
    // book restored, an idle session ended); it looks open until used. Lost before the user's text
    // went out, the run connects again once: nothing of it ran.
    for (bool reused = m_db && m_db->isOpen();; reused = false) {
        if (const CResult opened = connect(); !opened.ok) {
            return opened.failure ? CResultOf<CQueryRows>::failed(opened.message)
                                  : CResultOf<CQueryRows>::refused(opened.message);
        }
        m_textSent = false;
        try {
            return readRows(sql, values, timedOut);
        } catch (const CDbError &e) {
            if (!reused || m_textSent || m_cancelled || !(e.isConnectionError() || !m_db->isOpen())) {
                return refusal(e);
            }
            closeConnection();
        }
    }
}

CResultOf<CQueryRows> CReadOnlyQuery::readRows(const QString &sql, const QVariantList &values, const QString &timedOut)
{
    try {
        Stop stop = Stop::None;
        CQueryRows rows = read(sql, values, &stop);
        if (stop == Stop::Cancelled) {
            return CResultOf<CQueryRows>::refused(QString::fromUtf8(kCancelled));
        }
        if (stop == Stop::Deadline) {
            return CResultOf<CQueryRows>::refused(timedOut);
        }
        return CResultOf<CQueryRows>::done(std::move(rows));
    } catch (const CDbError &e) {
        if (e.sqlState() == kQueryCanceled) {
            if (m_cancelled) {
                return CResultOf<CQueryRows>::refused(QString::fromUtf8(kCancelled));
            }
            if (remainingMs() == 0 || e.detail().contains(QLatin1String("statement timeout"))) {
                return CResultOf<CQueryRows>::refused(timedOut);
            }
            return CResultOf<CQueryRows>::refused(QString::fromUtf8(kCancelledByServer));
        }
        if (!m_textSent && (e.isConnectionError() || !m_db->isOpen())) {
            throw; // the connection was gone before the run: runOnce connects again
        }
        return refusal(e);
    }
}

CResultOf<CQueryRows> CReadOnlyQuery::refusal(const CDbError &e)
{
    if (e.isConnectionError() || (m_db && !m_db->isOpen())) {
        closeConnection(); // the next run opens afresh
        // this run's own connection, not the book's: no new log-in is needed
        return CResultOf<CQueryRows>::failed(QString::fromUtf8(kStoppedByServer));
    }
    // the database layer's words are a save's ("不能保存"): this is a run
    if (e.sqlState() == QLatin1String("22021") ||
        (e.sqlState() == QLatin1String("54000") && e.detail().contains(QLatin1String("null character")))) {
        return CResultOf<CQueryRows>::refused(QString::fromUtf8(kBadCharacter));
    }
    return CResultOf<CQueryRows>::refused(e.userText());
}

CResult CReadOnlyQuery::connect()
{
    if (m_db && m_db->isOpen()) {
        return CResult::done();
    }
    const QString owner = CReaderRole::ownerOf(m_params.user);
    if (m_params.user.isEmpty()) {
        return CResult::refused(CReaderRole::missingText(owner));
    }
    CDbParams p = m_params;
    p.connectTimeout = qBound(1, (remainingMs() + 999) / 1000, kConnectSeconds);
    if (!m_db) {
        m_db = std::make_unique<CDatabase>();
    }
    try {
        m_db->open(p);
    } catch (const CDbError &e) {
        closeConnection();
        if (logInRefused(e.message())) {
            return CResult::refused(CReaderRole::missingText(owner));
        }
        return CResult::failed(CDbError::connectionFailure(e.userText()));
    }
    try {
        // a reader is no superuser, no owner of the book and a member of no role (not the owner's,
        // not pg_signal_backend's), and reads this book: anything else is refused, never used
        CRecordset probe = m_db->query(
            QStringLiteral("select r.rolsuper or r.oid = d.datdba\n"
                           "       or exists (select 1 from pg_auth_members m where m.member = r.oid),\n"
                           "       coalesce(has_table_privilege(to_regclass('lsztxx'), 'select'), false),\n"
                           "       pg_get_userbyid(d.datdba)\n"
                           "  from pg_roles r, pg_database d\n"
                           " where r.rolname = current_user and d.datname = current_database()"),
            {}, QString::fromLatin1(kStep));
        const bool row = probe.next();
        const QString bookOwner = row ? probe.text(2) : owner;
        if (!row || probe.value(0).toBool()) {
            closeConnection();
            return CResult::refused(QString::fromUtf8(kTooMighty).arg(m_params.user, bookOwner));
        }
        if (!probe.value(1).toBool()) {
            closeConnection();
            return CResult::refused(CReaderRole::missingText(bookOwner));
        }
    } catch (const CDbError &e) {
        closeConnection();
        return CResult::failed(e.userText());
    }
    QMutexLocker lock(&m_cancelLock);
    m_canceller = m_db->canceller();
    return CResult::done();
}

void CReadOnlyQuery::resetSession()
{
    if (!m_db || !m_db->isOpen()) {
        return;
    }
    try {
        while (m_db->inTransaction()) {
            m_db->rollback();
        }
        m_db->resetSession(QString::fromLatin1(kStep));
    } catch (const CDbError &) {
        closeConnection(); // what the session held goes with it
    }
}

CQueryRows CReadOnlyQuery::read(const QString &sql, const QVariantList &values, Stop *stop)
{
    const QString step = QString::fromLatin1(kStep);
    CDatabase &db = *m_db;
    // a rollback on every path: what the text tried to change is never kept
    struct RollBack
    {
        CDatabase &db;
        ~RollBack()
        {
            while (db.inTransaction()) {
                db.rollback();
            }
        }
    } rollBack{db};

    // the server ends each statement at the run's deadline as well, should this side not get to ask
    const auto bound = [&]() {
        const int left = remainingMs();
        if (m_cancelled) {
            *stop = Stop::Cancelled;
        } else if (left == 0) {
            *stop = Stop::Deadline;
        } else {
            db.execute(QStringLiteral("select set_config('statement_timeout', ?, true)"), {QString::number(left)},
                       step);
        }
        return *stop == Stop::None;
    };

    db.begin();
    db.execute(QStringLiteral("set transaction read only"), {}, step);
    if (!bound()) {
        return {};
    }
    db.execute(QStringLiteral("set local cursor_tuple_fraction = 1"), {}, step);
    // the first query takes the snapshot: from here on the transaction cannot be made writable
    db.scalar(QStringLiteral("select 1"), {}, step);

    CQueryRows out;
    m_textSent = true;
    CDbCursor cursor(db, sql, values, step);
    bool first = true;
    static const QString kNonNullEmpty = QStringLiteral("");
    while (out.rows.size() < m_rowLimit) {
        if (!bound()) {
            return {};
        }
        CRecordset rs = cursor.fetch(int(qMin<qsizetype>(kBatch, m_rowLimit - out.rows.size())));
        const int n = rs.fieldCount();
        if (first) {
            first = false;
            for (int i = 0; i < n; ++i) {
                out.fields << rs.fieldName(i);
                out.kinds << CPrintData::kindOf(rs.record().field(i).metaType());
            }
        }
        while (rs.next()) {
            QStringList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) {
                if (rs.isNull(i)) {
                    row << QString();
                } else {
                    const QString t = rs.text(i);
                    row << (t.isEmpty() ? kNonNullEmpty : t);
                }
            }
            out.rows << row;
        }
        if (cursor.atEnd()) {
            break;
        }
    }
    if (!cursor.atEnd() && out.rows.size() >= m_rowLimit) {
        if (!bound()) {
            return {};
        }
        out.cut = cursor.fetch(1).size() > 0;
    }
    return out;
}
