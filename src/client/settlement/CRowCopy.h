#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CDatabase;

// Copies rows of a table into it by one insert ... select: every stored column but identities and
// generated ones, so that columns the dictionary added travel with the copy, some of them computed
// instead. The settlement makes its remainders, adjustments and rewritten lines with it.
class CRowCopy
{
public:
    struct Override
    {
        QString expr;
        QVariantList values;
    };

    explicit CRowCopy(CDatabase &db);

    QStringList columns(const QString &table);
    // insert into table (columns) select k.column or its override ... from; the source rows are
    // aliased "k". identity: when given, the table's identity column (key) takes this value
    // instead of the next one (overriding the system value). Returns the rows written.
    int copy(const QString &table, const QHash<QString, Override> &overrides, const QString &from,
             const QVariantList &fromValues, const QString &step, const QString &key = {},
             const QString &identity = {});

private:
    CDatabase &m_db;
    QHash<QString, QStringList> m_columns;
};
