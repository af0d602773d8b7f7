#include "CHelpFile.h"

#include "CHelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool CHelpFile::open(const QString &fileName, QString *error, const QString &folder)
{
    const QString path = QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        if (error) {
            *error = QStringLiteral("帮助文件 %1 不存在").arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    if (!CHelpWindow::instance()->showFile(path)) {
        if (error) {
            *error = QStringLiteral("无法读取帮助文件 %1").arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    return true;
}
