#include "CHelpFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool CHelpFile::open(const QString &fileName, QString *error)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("帮助文件 %1 不存在").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        if (error)
            *error = QStringLiteral("无法打开帮助文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
