#include "CLineFormulas.h"

#include "CDatabase.h"
#include "CDecimal.h"
#include "CGridModel.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
const char *const kStep = "checking the amounts of the lines";
const char *const kDisagrees = "第%1行分录的%2 %3 与%4算出的 %5 不符!";
const char *const kNoValue = "第%1行分录的%2无法由%3算出!";
const char *const kLineDisagrees = "第%1行分录的数量、单价与金额不符!";

// the grid's text of a formula's result: no value empties the cell
QString cellText(const std::optional<CDecimal> &value)
{
    return value ? value->toString() : QString();
}
} // namespace

CLineFormulas::CLineFormulas(CDatabase &db, const QList<CGridFormulas::Formula> &formulas,
                             const QList<CColumnDef> &lineRows, const CStatementBuilder::Decimals &decimals)
    : m_db(db)
{
    for (const CColumnDef &row : lineRows) {
        const QString name = row.field.trimmed();
        // a field on two rows is the first one's column, as the grid's formulas read it
        if (row.header || name.isEmpty() || m_fields.contains(name)) {
            continue;
        }
        Field f;
        f.name = name;
        f.caption = row.caption.trimmed();
        f.col = row.order;
        f.decimals = row.isNumeric() ? row.decimals(decimals.auxQuantity, decimals.quantity, decimals.price) : -1;
        m_fields.insert(name, f);
    }
    QStringList names = m_fields.keys();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString &name : std::as_const(names)) {
        alternatives << QRegularExpression::escape(name);
    }
    m_names = QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(alternatives.join(QLatin1Char('|'))),
                                 QRegularExpression::UseUnicodePropertiesOption);

    QSet<QString> targets;
    QSet<QString> referenced;
    for (const CGridFormulas::Formula &f : formulas) {
        // the grid runs a formula only for a trigger it has, and skips a target it has not
        if (!m_fields.contains(f.trigger) || !m_fields.contains(f.target)) {
            continue;
        }
        m_formulas << f;
        if (!m_triggers.contains(f.trigger)) {
            m_triggers << f.trigger;
        }
        targets.insert(f.target);
        const bool known = std::any_of(m_own.cbegin(), m_own.cend(), [&](const Step &s) {
            return s.target == f.target && s.expression == f.expression;
        });
        if (!known) {
            m_own << Step{f.expression, f.target};
        }
        for (const QString &name : namesIn(f.expression)) {
            referenced.insert(name);
        }
    }
    m_targets = QStringList(targets.cbegin(), targets.cend());
    std::sort(m_targets.begin(), m_targets.end(),
              [&](const QString &a, const QString &b) { return m_fields[a].col < m_fields[b].col; });
    m_referenced = QStringList(referenced.cbegin(), referenced.cend());
    m_referenced.sort();
}

QStringList CLineFormulas::namesIn(const QString &expression) const
{
    QStringList out;
    if (m_fields.isEmpty()) {
        return out;
    }
    for (auto it = m_names.globalMatch(expression); it.hasNext();) {
        const QString name = it.next().captured();
        if (!out.contains(name)) {
            out << name;
        }
    }
    return out;
}

// The formulas typing trigger runs, in the grid's order: its own by number, each followed by
// those of its target when the formula cascades and the target is not already on the way.
QList<CLineFormulas::Step> CLineFormulas::chainOf(const QString &trigger) const
{
    QList<Step> out;
    QStringList path;
    chain(trigger, path, out);
    return out;
}

void CLineFormulas::chain(const QString &trigger, QStringList &path, QList<Step> &out) const
{
    path << trigger;
    for (const CGridFormulas::Formula &f : m_formulas) {
        if (f.trigger != trigger) {
            continue;
        }
        out << Step{f.expression, f.target};
        if (f.cascade && !path.contains(f.target)) {
            chain(f.target, path, out);
        }
    }
    path.removeLast();
}

QString CLineFormulas::rowsJson(const CGridModel &grid, const QList<int> &rows)
{
    // the fields the expressions read, with their columns, once
    if (m_members.size() != m_referenced.size()) {
        m_members.clear();
        for (const QString &name : std::as_const(m_referenced)) {
            m_members << Member{QStringLiteral(",\"%1\":").arg(name.toLower()), m_fields[name].col};
        }
    }
    // numbers as the grid's formulas write them into their statements: six places, or 0; a line's
    // object is made once while its cells stay as they are
    QString out;
    out.reserve(int(rows.size()) * (16 + int(m_members.size()) * 24));
    out += QLatin1Char('[');
    for (int r : rows) {
        auto it = m_rowJson.find(r);
        if (it == m_rowJson.end()) {
            QString object = QStringLiteral("{\"r\":") + QString::number(r);
            for (const Member &m : std::as_const(m_members)) {
                const CDecimal v = grid.value(r, m.col);
                object += m.key;
                object += v.isZero() ? QStringLiteral("0") : v.toString(6);
            }
            object += QLatin1Char('}');
            it = m_rowJson.insert(r, object);
        }
        if (out.size() > 1) {
            out += QLatin1Char(',');
        }
        out += *it;
    }
    out += QLatin1Char(']');
    return out;
}

QHash<int, CLineFormulas::Values> CLineFormulas::evaluate(const CGridModel &grid, const QList<int> &rows,
                                                          const QList<Step> &steps, bool chained)
{
    QHash<int, Values> out;
    if (rows.isEmpty() || steps.isEmpty()) {
        return out;
    }
    QStringList columns{QStringLiteral("r int")};
    for (const QString &name : m_referenced) {
        columns << CSqlQuote::identifier(name.toLower()) + QStringLiteral(" numeric");
    }
    QStringList values;
    QString laterals;
    QHash<QString, int> written; // field -> the step that gave it last
    for (int i = 0; i < steps.size(); ++i) {
        QString expression;
        qsizetype done = 0;
        const QString &text = steps.at(i).expression;
        for (auto it = m_names.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            expression += QStringView(text).mid(done, m.capturedStart() - done);
            const auto w = written.constFind(m.captured());
            // a formula without a value leaves an empty cell, which the next one reads as 0
            expression += chained && w != written.cend()
                ? QStringLiteral("coalesce(s%1.v, 0)").arg(w.value())
                : QStringLiteral("l.") + CSqlQuote::identifier(m.captured().toLower());
            done = m.capturedEnd();
        }
        expression += QStringView(text).mid(done);
        if (chained) {
            laterals += QStringLiteral("\n cross join lateral (select round((%1)::numeric, 6) as v) s%2")
                            .arg(expression)
                            .arg(i);
            values << QStringLiteral("s%1.v").arg(i);
            written.insert(steps.at(i).target, i);
        } else {
            values << QStringLiteral("round((%1)::numeric, 6)").arg(expression);
        }
    }
    const QString sql = QStringLiteral("select l.r, %1\n  from jsonb_to_recordset(?::jsonb) as l(%2)%3")
                            .arg(values.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")), laterals);
    CRecordset rs = m_db.query(sql, {rowsJson(grid, rows)}, QString::fromLatin1(kStep));
    while (rs.next()) {
        Values v;
        for (int i = 0; i < steps.size(); ++i) {
            v << (rs.isNull(i + 1) ? std::nullopt : std::optional<CDecimal>(CDecimal::fromString(rs.text(i + 1))));
        }
        out.insert(rs.value(0).toInt(), v);
    }
    return out;
}

void CLineFormulas::roundLines(CGridModel &grid, const QList<int> &rows) const
{
    for (const Field &f : m_fields) {
        if (f.decimals < 0) {
            continue;
        }
        for (int r : rows) {
            if (grid.text(r, f.col).trimmed().isEmpty()) {
                continue;
            }
            const CDecimal v = grid.value(r, f.col);
            const CDecimal rounded = v.rounded(f.decimals);
            if (rounded != v) {
                grid.setText(r, f.col, rounded.toString());
            }
        }
    }
}

bool CLineFormulas::agrees(const Field &f, const std::optional<CDecimal> &computed, const CGridModel &grid,
                           int row) const
{
    const int places = f.decimals < 0 ? 6 : f.decimals;
    return computed && computed->rounded(places) == grid.value(row, f.col).rounded(places);
}

CResult CLineFormulas::reconcile(CGridModel &grid, const QList<int> &lines, int firstLine,
                                 const QHash<int, int> &typed)
{
    if (m_formulas.isEmpty() || lines.isEmpty()) {
        return CResult::done();
    }
    m_rowJson.clear();
    roundLines(grid, lines);

    // the typed lines computed again from the field typed last, as typing it did
    QStringList order;
    QHash<QString, QList<int>> typedRows;
    for (int r : lines) {
        const auto t = typed.constFind(r);
        if (t == typed.cend()) {
            continue;
        }
        for (const Field &f : m_fields) {
            if (f.col == t.value() && m_triggers.contains(f.name)) {
                if (!order.contains(f.name)) {
                    order << f.name;
                }
                typedRows[f.name] << r;
            }
        }
    }
    QList<int> recomputed;
    for (const QString &trigger : std::as_const(order)) {
        const QList<Step> steps = chainOf(trigger);
        const QHash<int, Values> results = evaluate(grid, typedRows[trigger], steps, true);
        for (auto it = results.cbegin(); it != results.cend(); ++it) {
            for (int i = 0; i < steps.size(); ++i) {
                grid.setText(it.key(), m_fields[steps.at(i).target].col, cellText(it.value().at(i)));
            }
            recomputed << it.key();
        }
    }
    roundLines(grid, recomputed);
    for (int r : std::as_const(recomputed)) {
        m_rowJson.remove(r); // its cells were written again
    }

    // every line as some typed field gives it
    const QHash<int, Values> own = evaluate(grid, lines, m_own, false);
    for (const QString &trigger : std::as_const(m_triggers)) {
        if (!order.contains(trigger)) {
            order << trigger;
        }
    }
    QList<int> pending = lines;
    for (const QString &trigger : std::as_const(order)) {
        if (pending.isEmpty()) {
            break;
        }
        const QList<Step> steps = chainOf(trigger);
        QHash<QString, int> last; // target -> the step that gives it last
        for (int i = 0; i < steps.size(); ++i) {
            last.insert(steps.at(i).target, i);
        }
        const QHash<int, Values> results = evaluate(grid, pending, steps, true);
        pending.removeIf([&](int r) {
            const Values &chained = results.value(r);
            if (chained.size() != steps.size()) {
                return false;
            }
            for (const std::optional<CDecimal> &v : chained) {
                if (!v) {
                    return false;
                }
            }
            for (auto it = last.cbegin(); it != last.cend(); ++it) {
                if (!agrees(m_fields[it.key()], chained.at(it.value()), grid, r)) {
                    return false;
                }
            }
            const Values &mine = own.value(r);
            for (const QString &target : std::as_const(m_targets)) {
                if (target == trigger || last.contains(target)) {
                    continue;
                }
                bool any = false;
                for (int i = 0; i < m_own.size() && !any; ++i) {
                    any = m_own.at(i).target == target && i < mine.size() &&
                        agrees(m_fields[target], mine.at(i), grid, r);
                }
                if (!any) {
                    return false;
                }
            }
            return true;
        });
    }
    if (pending.isEmpty()) {
        return CResult::done();
    }
    const int row = *std::min_element(pending.cbegin(), pending.cend());
    return refusal(grid, row, row - firstLine + 1, own, order.first());
}

CResult CLineFormulas::refusal(const CGridModel &grid, int row, int lineNo, const QHash<int, Values> &own,
                               const QString &first)
{
    const auto captionsOf = [&](const QString &expression) {
        QStringList captions;
        for (const QString &name : namesIn(expression)) {
            captions << m_fields[name].caption;
        }
        return captions.join(QStringLiteral("、"));
    };
    const auto disagrees = [&](const Field &f, const QString &expression, const CDecimal &computed) {
        const int places = f.decimals < 0 ? 6 : f.decimals;
        return CResult::refused(QString::fromUtf8(kDisagrees)
                                    .arg(lineNo)
                                    .arg(f.caption, grid.value(row, f.col).toString(places), captionsOf(expression),
                                         computed.toString(places)),
                                f.caption);
    };
    // the first computed field, in grid order, that none of its formulas gives
    const Values &mine = own.value(row);
    for (const QString &target : std::as_const(m_targets)) {
        const Field &f = m_fields[target];
        int valued = -1;
        bool any = false;
        for (int i = 0; i < m_own.size() && i < mine.size(); ++i) {
            if (m_own.at(i).target != target) {
                continue;
            }
            any = any || agrees(f, mine.at(i), grid, row);
            if (valued < 0 && mine.at(i)) {
                valued = i;
            }
        }
        if (!any && valued >= 0) {
            return disagrees(f, m_own.at(valued).expression, *mine.at(valued));
        }
    }
    // each field agrees with a formula, but not as one typed field gives them together
    const QList<Step> steps = chainOf(first);
    const Values chained = evaluate(grid, {row}, steps, true).value(row);
    for (int i = 0; i < steps.size() && i < chained.size(); ++i) {
        const Field &f = m_fields[steps.at(i).target];
        const bool later = std::any_of(steps.cbegin() + i + 1, steps.cend(),
                                       [&](const Step &s) { return s.target == steps.at(i).target; });
        if (later) {
            continue; // what the cell ends with is what counts
        }
        if (!chained.at(i)) {
            return CResult::refused(
                QString::fromUtf8(kNoValue).arg(lineNo).arg(f.caption, captionsOf(steps.at(i).expression)), f.caption);
        }
        if (!agrees(f, chained.at(i), grid, row)) {
            return disagrees(f, steps.at(i).expression, *chained.at(i));
        }
    }
    return CResult::refused(QString::fromUtf8(kLineDisagrees).arg(lineNo));
}
