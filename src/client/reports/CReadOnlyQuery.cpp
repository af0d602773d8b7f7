#include "CReadOnlyQuery.h"

#include "CDatabase.h"
#include "CDbCursor.h"
#include "CDbError.h"
#include "CRecordset.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {
const char *const kStep = "running a free query";
constexpr int kBatch = 5000; // rows fetched at a time
const QLatin1String kQueryCanceled("57014");
} // namespace

const char *const CReadOnlyQuery::kTimedOut = "查询超时";
const char *const CReadOnlyQuery::kEmpty = "查询语句为空!";

CReadOnlyQuery::CReadOnlyQuery(const CDbParams &params)
    : m_params(params)
{
}

CReadOnlyQuery::~CReadOnlyQuery() = default;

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

CResultOf<CQueryRows> CReadOnlyQuery::run(const QString &sql, const QVariantList &values)
{
    const QString text = withoutFinalSemicolon(sql);
    if (text.trimmed().isEmpty()) {
        return CResultOf<CQueryRows>::refused(QString::fromUtf8(kEmpty));
    }
    try {
        if (!m_db) {
            m_db = std::make_unique<CDatabase>();
        }
        if (!m_db->isOpen()) {
            m_db->open(m_params);
        }
        return CResultOf<CQueryRows>::done(read(text, values));
    } catch (const CDbError &e) {
        if (m_db && m_db->isOpen()) {
            while (m_db->inTransaction()) {
                m_db->rollback();
            }
        }
        if (e.sqlState() == kQueryCanceled) {
            return CResultOf<CQueryRows>::refused(QString::fromUtf8(kTimedOut));
        }
        if (e.isConnectionError()) {
            if (m_db) {
                m_db->close(); // the next run opens afresh
            }
            return CResultOf<CQueryRows>::failed(e.userText());
        }
        return CResultOf<CQueryRows>::refused(e.userText());
    }
}

CQueryRows CReadOnlyQuery::read(const QString &sql, const QVariantList &values)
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

    db.begin();
    db.execute(QStringLiteral("set transaction read only"), {}, step);
    db.execute(QStringLiteral("select set_config('statement_timeout', ?, true)"), {m_timeout}, step);
    db.execute(QStringLiteral("set local cursor_tuple_fraction = 1"), {}, step);
    // the first query takes the snapshot: from here on the transaction cannot be made writable
    db.scalar(QStringLiteral("select 1"), {}, step);

    CQueryRows out;
    CDbCursor cursor(db, sql, values, step);
    bool first = true;
    static const QString kNonNullEmpty = QStringLiteral("");
    while (out.rows.size() < m_rowLimit) {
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
        out.cut = cursor.fetch(1).size() > 0;
    }
    return out;
}
