#pragma once

#include <QString>

class CDatabase;
class CRecordset;
class CVSFlexGrid;
class QApplication;

// The server program: one copy per machine, then the main window until 退出.
class CVostrelApp
{
public:
    static const char *const LockName; // "QVSERVER"
    // The program's name on screen: window and message-box titles (the application display name).
    static QString displayName();
    // What a second copy is told: that another server holds the lock file, and which.
    static QString alreadyRunningText(const QString &lockPath);

    // Runs the program in folder (where qvConfig.vor and the help file live); the exit code.
    static int InitInstance(QApplication &app, const QString &folder,
                            const QString &lockName = QString::fromLatin1(LockName));

    // Runs sql on db and writes its records into grid: each field as text into column (firstCol +
    // field index), NULL as an empty cell. mode places the rows (CGridRowPlacer::Mode); captions: the
    // grid gets firstCol + field count columns captioned with the field names; autoSize: the columns
    // from firstCol on fit their texts. A database error is shown; the grid keeps what it holds.
    static bool FillGridFromRecordset(CDatabase &db, const QString &sql, CVSFlexGrid *grid, int firstCol, int mode,
                                      bool captions, bool autoSize);
    // The writing part, for records read elsewhere (on a worker's connection).
    static void WriteRecordset(CRecordset &rs, CVSFlexGrid *grid, int firstCol, int mode, bool captions,
                               bool autoSize);
};
