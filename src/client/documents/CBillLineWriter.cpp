#include "CBillLineWriter.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbRetry.h"
#include "CDbTransaction.h"
#include "CGridModel.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"

#include <QSet>
#include <QStringList>

namespace {
const char *const kRemovedLineGone = "删除的分录已不存在,可能已被其他用户删除,保存被取消!";
const char *const kStoredLineGone = "第%1行分录已不存在,可能已被其他用户删除,保存被取消!";
const char *const kLineFailed = "第%1行分录: %2";
const QString kStep = QStringLiteral("saving the lines");
} // namespace

CBillLineWriter::CBillLineWriter(CDatabase &db, CStatementBuilder &builder, const QString &lineTable,
                                 const QString &keyColumn, const QString &serialColumn,
                                 const QList<CColumnDef> &insertRows, const QList<CColumnDef> &updateRows)
    : m_db(db)
    , m_builder(builder)
    , m_table(lineTable)
    , m_key(CSqlQuote::identifier(keyColumn.toLower()))
    , m_serial(CSqlQuote::identifier(serialColumn.toLower()))
    , m_insertRows(insertRows)
    , m_updateRows(updateRows)
{
}

CResult CBillLineWriter::write(int serial, const QList<int> &removed, const QList<Line> &lines,
                               const CGridModel &grid)
{
    if (!remove(serial, removed)) {
        return CResult::refused(QString::fromUtf8(kRemovedLineGone));
    }
    QList<Line> stored;
    QList<Line> added;
    for (const Line &line : lines) {
        (line.stored ? stored : added) << line;
    }
    if (const int gone = update(serial, stored, grid)) {
        return CResult::refused(QString::fromUtf8(kStoredLineGone).arg(gone));
    }
    insert(added, grid);
    return CResult::done();
}

bool CBillLineWriter::remove(int serial, const QList<int> &keys)
{
    if (keys.isEmpty()) {
        return true;
    }
    const QSet<int> distinct(keys.cbegin(), keys.cend());
    QStringList texts;
    for (int key : distinct) {
        texts << QString::number(key);
    }
    const int deleted = m_db.execute(QStringLiteral("delete from %1 where %2 = any(?::integer[]) and %3 = ?")
                                         .arg(CSqlQuote::identifier(m_table), m_key, m_serial),
                                     {CDatabase::textArray(texts), serial}, QStringLiteral("deleting lines"));
    return deleted == distinct.size();
}

int CBillLineWriter::update(int serial, const QList<Line> &lines, const CGridModel &grid)
{
    if (lines.isEmpty()) {
        return 0;
    }
    // only the document's own lines: a key of another document's line updates nothing
    const CSqlStatement s = m_builder.updateFromGridRows(m_table, m_updateRows, rowsOf(lines), &grid,
                                                         QStringLiteral("and t.%1 = ?").arg(m_serial), {serial});
    QSet<int> updated;
    runNamed(lines, grid, true, serial, [&]() {
        CRecordset rs = m_db.query(s.sql, s.values, kStep);
        while (rs.next()) {
            updated.insert(rs.value(0).toInt());
        }
    });
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!updated.contains(int(i) + 1)) {
            return lines.at(i).number;
        }
    }
    return 0;
}

void CBillLineWriter::insert(const QList<Line> &lines, const CGridModel &grid)
{
    if (lines.isEmpty()) {
        return;
    }
    const CSqlStatement s = m_builder.insertFromGridRows(m_insertRows, m_table, rowsOf(lines), &grid);
    runNamed(lines, grid, false, 0, [&]() { m_db.execute(s.sql, s.values, kStep); });
}

QList<int> CBillLineWriter::rowsOf(const QList<Line> &lines)
{
    QList<int> rows;
    rows.reserve(lines.size());
    for (const Line &line : lines) {
        rows << line.row;
    }
    return rows;
}

void CBillLineWriter::runNamed(const QList<Line> &lines, const CGridModel &grid, bool stored, int serial,
                               const std::function<void()> &statement)
{
    // one line is the line at fault: no savepoint to pay for
    if (lines.size() == 1) {
        try {
            statement();
        } catch (const CDbError &e) {
            throw named(e, lines.first());
        }
        return;
    }
    try {
        CDbTransaction savepoint(m_db);
        statement();
        savepoint.commit();
    } catch (const CDbError &e) {
        if (!isServersRefusal(e)) {
            throw;
        }
        // back at the savepoint: the lines one statement each find the one the server refuses
        QString sql;
        QList<QVariantList> values;
        for (const Line &line : lines) {
            CSqlStatement one = stored ? m_builder.updateFromGridRow(m_table, m_updateRows, line.row, &grid)
                                       : m_builder.insertFromGridRow(m_insertRows, m_table, line.row, &grid);
            if (stored) {
                one.sql += QStringLiteral(" and %1 = ?").arg(m_serial);
                one.values << serial;
            }
            sql = one.sql;
            values << one.values;
        }
        try {
            CDbTransaction trial(m_db);
            m_db.executeBatch(sql, values, kStep);
        } catch (const CDbError &alone) {
            if (alone.row() >= 0 && alone.row() < lines.size()) {
                throw named(alone, lines.at(alone.row()));
            }
            throw;
        }
        throw;
    }
}

bool CBillLineWriter::isServersRefusal(const CDbError &e)
{
    // a deadlock or serialization failure is no line's fault: it goes up as it is, to be retried
    return !e.sqlState().isEmpty() && !e.isConnectionError() && !CDbRetry::isConflict(e);
}

CDbError CBillLineWriter::named(const CDbError &e, const Line &line)
{
    if (!isServersRefusal(e)) {
        return e;
    }
    CDbError n(QString::fromUtf8(kLineFailed).arg(line.number).arg(e.userText()), e.sqlState(), e.step());
    n.setDetail(e.detail());
    return n;
}
