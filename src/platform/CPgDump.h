#pragma once

#include "CDbParams.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Backs up a database with the server's pg_dump and runs its sibling tools (pg_restore) for one
// log-in. The tools come from a folder given (the server's PgBin) or else from PATH; the password
// travels only in the tool's environment. An archive is written to a part file of its own run and
// only then renamed to its name, so a failed or cut-off dump never looks like a backup.
//
// Widget-free and without a connection of its own; every failure throws CDbError with a message
// for the user.
class CPgDump
{
public:
    static constexpr int MaxBackupsPerSecond = 999; // of one stem: the stem and its suffixes

    explicit CPgDump(const CDbParams &login, const QString &toolFolder = {});

    // The tool's path; throws "找不到数据库工具 <name>" when it is not there.
    QString tool(const QString &name) const;
    // Runs a tool to its end; throws with "<what>: " and the tool's first error line when it fails.
    void run(const QString &name, const QStringList &args, const QString &what) const;
    // The libpq connection string of the log-in for a database (the password is not in it).
    QString connectionString(const QString &database) const;

    // A custom-format archive of the database, kept as folder/stem.bak or, when that is taken,
    // folder/stem_2.bak and so on, never over an existing file; the folder is made when missing.
    // snapshot: the id pg_export_snapshot() gave a transaction that stays open until this returns,
    // so the archive holds what that transaction sees; empty: the dump's own snapshot. Returns
    // the archive's path without ".bak".
    QString dump(const QString &database, const QString &folder, const QString &stem,
                 const QString &snapshot = {}) const;

    // "<database>(y-mm-dd-h-m-s)", the server's name of a backup taken at that moment.
    static QString backupBaseName(const QString &database, const QDateTime &at);
    // "<database>(y-mm-dd-h-m)年结前", the client's name of the backup taken before a year close.
    static QString yearCloseBaseName(const QString &database, const QDateTime &at);

private:
    // "y-mm-dd-h-m", with "-s" when seconds are wanted.
    static QString stamp(const QDateTime &at, bool seconds);
    // Moves the finished part to the first free name; the name without ".bak".
    static QString keepUnderFreeName(const QString &part, const QString &folder, const QString &stem);

    CDbParams m_login;
    QString m_toolFolder;
};
