#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QString>
#include <QStringList>

#include <functional>

class CDatabase;

// The refresh of a fixed report as one transaction on the book connection, with the memory its
// statements need (kWorkMem): the view's build
// drops and makes its working table (a temporary table of the session, so two users never see
// each other's rows), applies the options, analyzes the table and runs its checks, and hands
// back the statement that fills the grid. That statement's columns are checked before the
// commit, so a filter naming a caption the report lacks fails here. A refusal or a database
// error rolls back: temporary tables follow the transaction, so the table of the last good
// refresh is still there, rows and all. The build never prompts; it returns its refusal.
class CReportRefresh
{
public:
    using Build = std::function<CResultOf<CSqlStatement>(CDatabase &)>;

    explicit CReportRefresh(CDatabase &db);

    // The working table of a view class: rpt_<name>; name is an ASCII word of the program.
    static QString workingTable(const QString &name);

    // Runs the build in one transaction and commits when it hands back a statement (an empty one
    // counts as nothing found).
    CResultOf<CSqlStatement> run(const Build &build);

    // Steps a build takes, inside the transaction.
    // Drops the session's table of that name and makes it again from the select.
    static void createTable(CDatabase &db, const QString &table, const CSqlStatement &select);
    // Fresh statistics, so the statements after the options plan on the real row count; columns:
    // only those (the ones a statement groups by), else every column.
    static void analyze(CDatabase &db, const QString &table, const QStringList &columns = {});
    static bool hasRows(CDatabase &db, const QString &table);

    static const char *const kNoRows; // the refusal of a report that found nothing
    // The memory each sort and hash of a refresh may take: a report sums and sorts a line per
    // key of the book's stock, and on a book of a million lines that is tens of megabytes, which
    // the server's default would write to temporary files.
    static const char *const kWorkMem;

private:
    CDatabase &m_db;
};
