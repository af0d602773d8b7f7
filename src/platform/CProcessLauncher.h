#pragma once

#include <QString>
#include <QStringList>

// Starts programs that outlive the caller (re-login, self-replacement).
class CProcessLauncher
{
public:
    // Returns false and sets *error when the program cannot be started.
    static bool startDetached(const QString &program, const QStringList &arguments = {}, QString *error = nullptr,
                              const QString &workingDirectory = {});
};
