#include "CReaderRole.h"

const char *const CReaderRole::kSuffix = "_reader";
const char *const CReaderRole::kScript = "scripts/readerrole.sh";
const char *const CReaderRole::kTemplateSuffix = "_template";

QString CReaderRole::nameFor(const QString &owner)
{
    return owner + QLatin1String(kSuffix);
}

QString CReaderRole::templateFor(const QString &owner)
{
    return owner + QLatin1String(kTemplateSuffix);
}

QString CReaderRole::ownerOf(const QString &reader)
{
    const QLatin1String suffix(kSuffix);
    return reader.endsWith(suffix) && reader.size() > suffix.size() ? reader.left(reader.size() - suffix.size())
                                                                    : QString();
}

QString CReaderRole::missingText(const QString &owner)
{
    const QString who = owner.isEmpty() ? QStringLiteral("<账套角色>") : owner;
    return QStringLiteral("数据库服务器上没有可用的只读查询角色 %1,自定义查询和用户报表不能运行"
                          "(它们从不以账套所有者的身份运行)。\n"
                          "请管理员以数据库超级用户在服务器上运行 %2 %3 ,建立该角色并授予各账套的只读权限,"
                          "再把它给出的口令填入应用服务器属性页的\"只读口令\"。")
        .arg(nameFor(who), QString::fromLatin1(kScript), who);
}
