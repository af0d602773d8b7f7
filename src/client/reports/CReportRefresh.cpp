#include "CReportRefresh.h"

#include "CDatabase.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"

namespace {
const QString kStep = QStringLiteral("refreshing the report");
} // namespace

const char *const CReportRefresh::kNoRows = "没有找到符合条件的记录!";
const char *const CReportRefresh::kWorkMem = "64MB";

CReportRefresh::CReportRefresh(CDatabase &db)
    : m_db(db)
{
}

QString CReportRefresh::workingTable(const QString &name)
{
    return CSqlQuote::identifier(QStringLiteral("rpt_") + name.toLower());
}

CResultOf<CSqlStatement> CReportRefresh::run(const Build &build, const Fill &fill)
{
    return CResultOf<CSqlStatement>::guarded([&] {
        const bool outermost = !m_db.inTransaction();
        CDbTransaction tx(m_db);
        if (outermost) {
            // before any read: the snapshot is taken by the first statement that reads
            m_db.execute(QStringLiteral("set transaction isolation level repeatable read"), {}, kStep);
        }
        m_db.execute(QStringLiteral("set local work_mem = '%1'").arg(QString::fromLatin1(kWorkMem)), {}, kStep);
        // a report's statements run once each: compiling them would cost more than it saves
        m_db.execute(QStringLiteral("set local jit = off"), {}, kStep);
        const CResultOf<CSqlStatement> built = build(m_db);
        if (!built.ok) {
            return built;
        }
        if (built.value.isEmpty()) {
            // nothing found is an answer, not a refusal: the empty working table is the report's now
            tx.commit();
            return CResultOf<CSqlStatement>::done(CSqlStatement(), QString::fromUtf8(kNoRows));
        }
        // parsing the statement is enough to find a caption it lacks; no row is read
        m_db.query(QStringLiteral("select * from (%1) q where false").arg(built.value.sql), built.value.values,
                   kStep);
        if (fill) {
            fill(built.value);
        }
        tx.commit();
        return built;
    });
}

void CReportRefresh::createTable(CDatabase &db, const QString &table, const CSqlStatement &select)
{
    const QString name = CSqlQuote::identifier(table);
    // pg_temp: never a table of the book that happens to bear the name
    db.execute(QStringLiteral("drop table if exists pg_temp.%1").arg(name), {}, kStep);
    db.execute(QStringLiteral("create temporary table %1 as\n%2").arg(name, select.sql), select.values, kStep);
}

void CReportRefresh::analyze(CDatabase &db, const QString &table, const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns) {
        names << CSqlQuote::identifier(column);
    }
    const QString some = names.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
    db.execute(QStringLiteral("analyze pg_temp.%1%2").arg(CSqlQuote::identifier(table), some), {}, kStep);
}

bool CReportRefresh::hasRows(CDatabase &db, const QString &table)
{
    return db.scalar(QStringLiteral("select 1 from pg_temp.%1 limit 1").arg(CSqlQuote::identifier(table)), {}, kStep)
        .isValid();
}
