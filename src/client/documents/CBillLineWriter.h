#pragma once

#include "CColumnDef.h"
#include "CResult.h"

#include <QList>
#include <QString>

#include <functional>

class CDatabase;
class CDbError;
class CGridModel;
class CStatementBuilder;

// Writes the lines of one document save inside the save's transaction: the stored lines the form
// took off are deleted, the stored lines left on it updated and the new ones inserted, each kind
// with one statement whose values travel as bound arrays, so that the line table's statement
// triggers (the stock balance) run once per kind and save however many lines the document has.
class CBillLineWriter
{
public:
    struct Line
    {
        int row = 0;    // the grid row
        int number = 0; // the line's number on the form, from 1
        bool stored = false; // it has a key (_ID): updated, else inserted
    };

    // insertRows, updateRows: the dictionary rows as a save inserts and updates lines (the key
    // marked in updateRows); keyColumn and serialColumn: the line table's _ID and _LSBH.
    CBillLineWriter(CDatabase &db, CStatementBuilder &builder, const QString &lineTable, const QString &keyColumn,
                    const QString &serialColumn, const QList<CColumnDef> &insertRows,
                    const QList<CColumnDef> &updateRows);

    // Deletes the removed lines (keys) of the document, updates its stored lines and inserts its
    // new ones. Refused, the caller rolling back, when a removed or a stored line is no longer a
    // line of the document (another user's save took it). A server error throws CDbError; one
    // that a line's values caused names the line ("第%1行分录: ...").
    CResult write(int serial, const QList<int> &removed, const QList<Line> &lines, const CGridModel &grid);

private:
    bool remove(int serial, const QList<int> &keys);
    int update(int serial, const QList<Line> &lines, const CGridModel &grid); // the first line gone, or 0
    void insert(const QList<Line> &lines, const CGridModel &grid);
    static QList<int> rowsOf(const QList<Line> &lines);
    // Runs the statement of the lines. A server's refusal names the line at fault: the only one, or
    // the one that the server refuses alone when the lines are tried one statement each, back at a
    // savepoint taken before the statement (many lines only: one line needs none).
    void runNamed(const QList<Line> &lines, const CGridModel &grid, bool stored, int serial,
                  const std::function<void()> &statement);
    static bool isServersRefusal(const CDbError &e);
    static CDbError named(const CDbError &e, const Line &line);

    CDatabase &m_db;
    CStatementBuilder &m_builder;
    QString m_table;
    QString m_key;
    QString m_serial;
    QList<CColumnDef> m_insertRows;
    QList<CColumnDef> m_updateRows;
};
