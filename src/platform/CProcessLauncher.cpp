#include "CProcessLauncher.h"

#include "CErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool CProcessLauncher::startDetached(const QString &program, const QStringList &arguments, QString *error,
                                     const QString &workingDirectory)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingDirectory.isEmpty() ? QFileInfo(program).absolutePath() : workingDirectory);
    if (p.startDetached()) {
        return true;
    }
    if (error) {
        *error =
            QStringLiteral("无法启动 %1: %2").arg(QDir::toNativeSeparators(program), CErrorText::process(p.error()));
    }
    return false;
}
