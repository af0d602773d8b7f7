#include "CConnectionTest.h"

#include "CDbError.h"
#include "CDbParams.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>

CResult CConnectionTest::run(const QString &serverName, const QString &user, const QString &password,
                             const QString &database)
{
    QString host;
    int port = 0;
    if (!CDbParams::parseServerName(serverName, &host, &port)) {
        return CResult::refused(QStringLiteral("数据服务器名无效, 应为 主机名 或 主机名,端口"),
                                QString::fromLatin1(ServerField));
    }
    CResult result = CResult::done();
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
        if (!db.open()) {
            const QSqlError e = db.lastError();
            result = CResult::failed(CDbError::connectionFailureWithCause(
                e.databaseText().trimmed().isEmpty() ? e.driverText() : e.databaseText()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
