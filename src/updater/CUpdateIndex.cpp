#include "CUpdateIndex.h"

const QString CUpdateIndex::kNew = QStringLiteral("新增");
const QString CUpdateIndex::kUpdate = QStringLiteral("更新");
const QString CUpdateIndex::kCurrent = QStringLiteral("不需更新");

CUpdateIndex CUpdateIndex::read(const QString &path)
{
    Q_UNUSED(path);
    return CUpdateIndex();
}

QString CUpdateIndex::statusOf(const QString &programFolder, const CUpdateEntry &entry)
{
    Q_UNUSED(programFolder);
    Q_UNUSED(entry);
    return kNew;
}
