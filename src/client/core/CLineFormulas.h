#pragma once

#include "CColumnDef.h"
#include "CDecimal.h"
#include "CGridFormulas.h"
#include "CResult.h"
#include "CStatementBuilder.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

class CDatabase;
class CGridModel;

// The grid formulas of SYSFMA as a rule over the lines a document saves, whoever filled them:
// numbers go to the book's decimals, a line is computed again from the field typed last in it
// (as the grid does while typing), and every line must then be what typing one of its fields last
// gives. The formulas are evaluated on the server as the grid evaluates them, a few statements for
// all lines together.
class CLineFormulas
{
public:
    // formulas: the form's SYSFMA rows in trigger and number order; lineRows: the grid columns.
    CLineFormulas(CDatabase &db, const QList<CGridFormulas::Formula> &formulas, const QList<CColumnDef> &lineRows,
                  const CStatementBuilder::Decimals &decimals);

    // typed: grid row -> grid column typed last in it (a column that triggers no formula counts
    // as none). The grid is changed in place: the numbers of the formulas' fields rounded to the
    // book's decimals and the typed lines computed again. Refused for the first line that agrees
    // with no field typed last, naming the line and the field at fault (its caption). A line
    // agrees when, for some field F that triggers formulas, F's formulas give a value each and
    // change no number at its decimals, and every other computed field but F equals what one of
    // its formulas gives. Throws CDbError.
    CResult reconcile(CGridModel &grid, const QList<int> &lines, int firstLine, const QHash<int, int> &typed);

private:
    struct Field
    {
        QString name;    // as the dictionary spells it
        QString caption;
        int col = -1;
        int decimals = 6; // the book's, or the grid's 6 for a plain number
    };
    struct Step
    {
        QString expression;
        QString target;
    };
    using Values = QList<std::optional<CDecimal>>; // one per step or formula; empty: no value

    QList<Step> chainOf(const QString &trigger) const;
    void chain(const QString &trigger, QStringList &path, QList<Step> &out) const;
    // The steps evaluated in order for each row, later steps reading what earlier ones gave.
    QHash<int, Values> evaluate(const CGridModel &grid, const QList<int> &rows, const QList<Step> &steps,
                                bool chained);
    QString rowsJson(const CGridModel &grid, const QList<int> &rows);
    QStringList namesIn(const QString &expression) const;
    void roundLines(CGridModel &grid, const QList<int> &rows) const;
    bool agrees(const Field &f, const std::optional<CDecimal> &computed, const CGridModel &grid, int row) const;
    CResult refusal(const CGridModel &grid, int row, int lineNo, const QHash<int, Values> &own,
                    const QString &first);

    CDatabase &m_db;
    QList<CGridFormulas::Formula> m_formulas; // those whose trigger and target are grid columns
    QHash<QString, Field> m_fields;           // every line field, by name
    QStringList m_triggers;                   // in formula order
    QStringList m_targets;                    // in grid column order
    QList<Step> m_own;                        // each target's formulas, once each
    QStringList m_referenced;                 // the fields the expressions read
    QRegularExpression m_names;               // any field name, whole, the longest first
    struct Member
    {
        QString key; // ,"name":
        int col = -1;
    };
    QList<Member> m_members;     // the referenced fields as rowsJson writes them
    QHash<int, QString> m_rowJson; // grid row -> its object, during one reconcile
};
