#pragma once

#include "CResult.h"

#include <QString>

// 连接测试 of the properties page: one real connection attempt to a database of the configured
// server with the log-in on the page. Nothing stays open afterwards.
class CConnectionTest
{
public:
    static constexpr int TimeoutSeconds = 2;
    // the input a malformed server name is refused for (the properties page's edit carries it)
    static constexpr const char *ServerField = "serverEdit";

    // serverName is "host" or "host,port"; database is the register database "master" unless a
    // caller (a test) names another. Refused for a malformed server name; failed with the
    // server's message line when the connection does not open.
    static CResult run(const QString &serverName, const QString &user, const QString &password,
                       const QString &database = QStringLiteral("master"));
};
