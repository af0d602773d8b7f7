#include "CPlainFileName.h"

namespace {

bool refuse(QString *reason, const QString &text)
{
    if (reason) {
        *reason = text;
    }
    return false;
}

} // namespace

bool CPlainFileName::check(const QString &name, QString *reason)
{
    if (name.isEmpty()) {
        return refuse(reason, QStringLiteral("文件名为空"));
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
            return refuse(reason, QStringLiteral("文件名含有分隔符或控制字符"));
        }
    }
    if (name.startsWith(QLatin1Char('.'))) {
        return refuse(reason, QStringLiteral("文件名以点开头"));
    }
    return true;
}
