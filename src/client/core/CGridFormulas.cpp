#include "CGridFormulas.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDecimal.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CRecordset.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {
const char *const kStep = "evaluating a grid formula";
const char *const kFormulasSql = "select sysfma_cfx, sysfma_bh, sysfma_gs, sysfma_mdx, sysfma_fxbz\n"
                                 "  from sysfma\n"
                                 " where sysfma_mc = ?\n"
                                 " order by sysfma_cfx, sysfma_bh";
const char *const kTriggeredSql = "select sysfma_cfx, sysfma_bh, sysfma_gs, sysfma_mdx, sysfma_fxbz\n"
                                  "  from sysfma\n"
                                  " where sysfma_mc = ?\n"
                                  "   and sysfma_cfx = ?\n"
                                  " order by sysfma_bh";
const char *const kFailed = "公式 %1 = %2 计算出错:%3";
const char *const kNoColumn = "找不到 %1";
const char *const kNoSerialColumn = "找不到列名:流水号";
const char *const kKeyCaption = "fid";
const char *const kEntryCaption = "分录号";
const char *const kSerialCaption = "流水号";

QList<CGridFormulas::Formula> readFormulas(CRecordset &rs)
{
    QList<CGridFormulas::Formula> out;
    while (rs.next()) {
        CGridFormulas::Formula f;
        f.trigger = rs.text(0).trimmed();
        f.order = rs.value(1).toInt();
        f.expression = rs.text(2);
        f.target = rs.text(3).trimmed();
        f.cascade = rs.value(4).toInt() != 0;
        out << f;
    }
    return out;
}

QString captionOfField(const QList<CColumnDef> &columns, const QString &field)
{
    for (const CColumnDef &row : columns) {
        if (!row.header && row.field.trimmed() == field) {
            return row.caption;
        }
    }
    return field;
}

// the rows a grid line spans: from the first data row to the one above the totals row
int firstLine(const CGridModel *grid)
{
    return qMax(1, grid->fixedRows());
}

int endOfLines(const CGridModel *grid)
{
    return grid->totalsRow() >= 0 ? grid->totalsRow() : grid->rows();
}
} // namespace

CGridFormulas::CGridFormulas(CDatabase &db)
    : m_db(db)
{
}

QList<CGridFormulas::Formula> CGridFormulas::formulasOf(const QString &name)
{
    CRecordset rs = m_db.query(QString::fromUtf8(kFormulasSql), {name}, QString::fromLatin1(kStep));
    return readFormulas(rs);
}

int CGridFormulas::columnOfField(const QList<CColumnDef> &columns, const QString &field)
{
    for (const CColumnDef &row : columns) {
        if (!row.header && row.field.trimmed() == field) {
            return row.order;
        }
    }
    return -1;
}

QString CGridFormulas::fieldOfColumn(const QList<CColumnDef> &columns, int col)
{
    for (const CColumnDef &row : columns) {
        if (!row.header && row.order == col) {
            return row.field.trimmed();
        }
    }
    return QString();
}

QString CGridFormulas::substitute(const QString &expression, const CGridModel *grid, const QList<CColumnDef> &columns,
                                  int row)
{
    // each field's number, read once; a field on two rows takes the first one's column
    QHash<QString, QString> numbers;
    QStringList names;
    for (const CColumnDef &column : columns) {
        const QString field = column.field.trimmed();
        if (column.header || field.isEmpty() || numbers.contains(field)) {
            continue;
        }
        const CDecimal value = grid->value(row, column.order);
        numbers.insert(
            field, QLatin1Char('(') + (value.isZero() ? QStringLiteral("0") : value.toString(6)) + QLatin1Char(')'));
        names << field;
    }
    if (names.isEmpty()) {
        return expression;
    }
    // longest first, so that of A_SL and A_SLX the longer wins where both could start
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString &name : std::as_const(names)) {
        alternatives << QRegularExpression::escape(name);
    }
    const QRegularExpression re(QStringLiteral("\\b(?:%1)\\b").arg(alternatives.join(QLatin1Char('|'))),
                                QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    qsizetype done = 0;
    for (auto it = re.globalMatch(expression); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(expression).mid(done, m.capturedStart() - done);
        out += numbers.value(m.captured());
        done = m.capturedEnd();
    }
    out += QStringView(expression).mid(done);
    return out;
}

CResult CGridFormulas::ApplyFormulas(const QString &name, CGridModel *grid, const QList<CColumnDef> &columns, int row,
                                     int col)
{
    if (!grid || row < 0 || row >= grid->rows()) {
        return CResult::done();
    }
    QSet<int> path;
    return apply(name, grid, columns, row, col, path);
}

CResult CGridFormulas::apply(const QString &name, CGridModel *grid, const QList<CColumnDef> &columns, int row, int col,
                             QSet<int> &path)
{
    const QString field = fieldOfColumn(columns, col);
    if (field.isEmpty()) {
        return CResult::done();
    }
    QList<Formula> formulas;
    try {
        CRecordset rs = m_db.query(QString::fromUtf8(kTriggeredSql), {name, field}, QString::fromLatin1(kStep));
        formulas = readFormulas(rs);
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    path.insert(col);
    for (const Formula &f : std::as_const(formulas)) {
        const int target = columnOfField(columns, f.target);
        if (target < 0 || target >= grid->cols()) {
            continue;
        }
        const QString expression = substitute(f.expression, grid, columns, row);
        QString result;
        try {
            CRecordset rs = m_db.query(QStringLiteral("select round((%1)::numeric, 6) as 值").arg(expression), {},
                                       QString::fromLatin1(kStep));
            if (rs.next()) {
                result = rs.text(0);
            }
        } catch (const CDbError &e) {
            path.remove(col);
            return CResult::failed(
                QString::fromUtf8(kFailed).arg(captionOfField(columns, f.target), f.expression, e.userText()));
        }
        grid->setText(row, target, result);
        if (f.cascade && !path.contains(target)) {
            const CResult r = apply(name, grid, columns, row, target, path);
            if (!r.ok) {
                path.remove(col);
                return r;
            }
        }
    }
    path.remove(col);
    return CResult::done();
}

// ---------------------------------------------------------------- lines

int CGridFormulas::FindColumn(const CGridModel *grid, const QString &caption)
{
    return grid ? grid->findCol(caption) : -1;
}

int CGridFormulas::FindFirstEmptyRow(const CGridModel *grid, const QString &caption)
{
    const int c = FindColumn(grid, caption);
    if (c < 0) {
        CPrompts::instance().warning(QString::fromUtf8(kNoColumn).arg(caption));
        return -1;
    }
    // a NULL filled into a captioned column reads " ": that line is unused too
    for (int r = firstLine(grid); r < endOfLines(grid); ++r) {
        if (grid->text(r, c).trimmed().isEmpty()) {
            return r;
        }
    }
    return 0;
}

void CGridFormulas::RenumberEntries(CGridModel *grid)
{
    if (!grid) {
        return;
    }
    const int entry = FindColumn(grid, QString::fromUtf8(kEntryCaption));
    if (entry < 0) {
        return;
    }
    const int key = FindColumn(grid, QString::fromUtf8(kKeyCaption));
    const int first = firstLine(grid);
    for (int r = first; r < endOfLines(grid); ++r) {
        const bool stored = key >= 0 && !grid->text(r, key).trimmed().isEmpty();
        if (r == first && grid->text(r, entry).trimmed().isEmpty()) {
            grid->setText(r, entry, QStringLiteral("00001"));
        } else if (!stored) {
            // the caption row above the first line reads as 0
            const qlonglong above = r == first ? 0 : grid->value(r - 1, entry).rounded(0).toString().toLongLong();
            grid->setText(r, entry, QString::asprintf("%05lld", above + 1));
        }
    }
}

bool CGridFormulas::FillSerialColumn(CGridModel *grid, const QString &serial)
{
    const int c = FindColumn(grid, QString::fromUtf8(kSerialCaption));
    if (c < 0) {
        CPrompts::instance().warning(QString::fromUtf8(kNoSerialColumn));
        return false;
    }
    for (int r = firstLine(grid); r < endOfLines(grid); ++r) {
        grid->setText(r, c, serial);
    }
    return true;
}
