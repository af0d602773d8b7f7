#pragma once

#include <QString>

class QApplication;

// The server program: one copy per machine, then the main window until 退出.
class CVostrelApp
{
public:
    static const char *const LockName; // "QVSERVER"

    // Runs the program in folder (where qvConfig.vor and the help file live); the exit code.
    static int InitInstance(QApplication &app, const QString &folder,
                            const QString &lockName = QString::fromLatin1(LockName));
};
