#include "CConnectionTest.h"

#include "CDbError.h"
#include "CDbParams.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>

CConnectionTest::Result CConnectionTest::run(const QString &serverName, const QString &user, const QString &password,
                                             const QString &database)
{
    Result result;
    QString host;
    int port = 0;
    if (!CDbParams::parseServerName(serverName, &host, &port)) {
        result.message = QStringLiteral("数据服务器名无效, 应为 主机名 或 主机名,端口");
        return result;
    }
    static QAtomicInteger<int> counter;
    const QString name = QStringLiteral("qv_contest_%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        // every part is set on its own: a blank or quote in the password cannot break a conninfo text
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(TimeoutSeconds));
        result.ok = db.open();
        if (!result.ok) {
            const QSqlError e = db.lastError();
            result.message = CDbError::cleanMessage(e.databaseText().trimmed().isEmpty() ? e.driverText()
                                                                                         : e.databaseText());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
