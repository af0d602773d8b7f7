#pragma once

#include <QString>

// 连接测试 of the properties page: one real connection attempt to a database of the configured
// server with the log-in on the page. Nothing stays open afterwards.
class CConnectionTest
{
public:
    struct Result
    {
        bool ok = false;
        QString message;   // the server's message line when it failed
    };

    static constexpr int TimeoutSeconds = 2;

    // serverName is "host" or "host,port"; database is the register database "master" unless a
    // caller (a test) names another.
    static Result run(const QString &serverName, const QString &user, const QString &password,
                      const QString &database = QStringLiteral("master"));
};
