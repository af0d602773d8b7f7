#pragma once

#include "CResult.h"
#include "CResultOf.h"

#include <QList>
#include <QString>

class CDatabase;
class CGridModel;

// The column choice behind the column-configuration dialog: lists the grid columns of a form's
// dictionary name that users may show or hide (not those marked 不控) and stores the choice in
// the dictionary, for every user and every later opening of the form.
class CSysFieldShowService
{
public:
    struct Column
    {
        QString caption; // 显示名
        bool shown = true;
        int order = 0; // 顺序: the column's index in the form's grid
        bool operator==(const Column &) const = default;
    };

    explicit CSysFieldShowService(CDatabase &db);

    // The form's grid columns in column order; none for an empty name.
    CResultOf<QList<Column>> load(const QString &table);
    // Stores each column's choice, one statement per column, and shows or hides that column of
    // owner (may be null) as soon as its row is stored. A failure stops there: the columns before
    // it keep their new choice. Every row is written, changed or not.
    CResult save(const QString &table, const QList<Column> &columns, CGridModel *owner);

private:
    CDatabase &m_db;
};
