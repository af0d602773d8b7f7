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
// refresh is still there, rows and all. A build that finds nothing is no refusal: it hands back
// an empty statement and the refresh commits. The build never prompts; it returns its refusal.
//
// The transaction reads one snapshot (REPEATABLE READ), taken by its first read: the newest
// closing stock a build finds, the balance it reads from it, the movements after it and the
// grid's fill all see the book as it was then, so a close, reopen or year close that commits
// meanwhile never mixes two states. It cannot be READ ONLY: PostgreSQL refuses CREATE TABLE AS,
// DROP TABLE, ALTER TABLE and TRUNCATE in a read-only transaction, temporary tables included
// (insert, update, delete and analyze of one it allows). The refresh writes its session's
// temporary tables only, which no other session can touch, so repeatable read never fails it
// with a serialization error. Run inside a caller's transaction, the refresh is a savepoint of it
// and reads in the caller's snapshot.
class CReportRefresh
{
public:
    using Build = std::function<CResultOf<CSqlStatement>(CDatabase &)>;
    // Fills the grid from the built statement, inside the refresh's transaction; it prompts on
    // its own failure, which the commit does not undo (the working table stays).
    using Fill = std::function<void(const CSqlStatement &)>;

    explicit CReportRefresh(CDatabase &db);

    // The working table of a view class: rpt_<name>; name is an ASCII word of the program.
    static QString workingTable(const QString &name);

    // Runs the build in one transaction, then the fill when one is given, and commits when the
    // build hands back a statement. An empty one is the build's word that nothing qualifies: it
    // commits too, with no fill, and comes back done and empty, with kNoRows as its message.
    CResultOf<CSqlStatement> run(const Build &build, const Fill &fill = {});

    // Steps a build takes, inside the transaction.
    // Drops the session's table of that name and makes it again from the select.
    static void createTable(CDatabase &db, const QString &table, const CSqlStatement &select);
    // Fresh statistics, so the statements after the options plan on the real row count; columns:
    // only those (the ones a statement groups by), else every column.
    static void analyze(CDatabase &db, const QString &table, const QStringList &columns = {});
    static bool hasRows(CDatabase &db, const QString &table);

    static const char *const kNoRows; // what a report that found nothing tells
    // The memory each sort and hash of a refresh may take: a report sums and sorts a line per
    // key of the book's stock, and on a book of a million lines that is tens of megabytes, which
    // the server's default would write to temporary files.
    static const char *const kWorkMem;

private:
    CDatabase &m_db;
};
