#include "CProcessLauncher.h"

#include <QFileInfo>
#include <QProcess>

bool CProcessLauncher::startDetached(const QString &program, const QStringList &arguments, QString *error,
                                     const QString &workingDirectory)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingDirectory.isEmpty() ? QFileInfo(program).absolutePath() : workingDirectory);
    if (p.startDetached())
        return true;
    if (error)
        *error = p.errorString();
    return false;
}
