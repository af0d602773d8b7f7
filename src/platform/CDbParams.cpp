#include "CDbParams.h"

bool CDbParams::parseServerName(const QString &serverName, QString *host, int *port)
{
    const QString text = serverName.trimmed();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString h = (comma < 0 ? text : text.left(comma)).trimmed();
    int p = 5432;
    if (comma >= 0) {
        bool ok = false;
        p = text.mid(comma + 1).trimmed().toInt(&ok);
        if (!ok || p <= 0 || p > 65535) {
            return false;
        }
    }
    if (h.isEmpty()) {
        return false;
    }
    if (host) {
        *host = h;
    }
    if (port) {
        *port = p;
    }
    return true;
}

bool CDbParams::setServerName(const QString &serverName)
{
    return parseServerName(serverName, &host, &port);
}

QString CDbParams::serverName() const
{
    return port == 5432 ? host : host + QLatin1Char(',') + QString::number(port);
}
