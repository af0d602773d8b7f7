#pragma once

#include <QString>

// Where and as whom to connect: host, port, database and log-in of one PostgreSQL connection.
struct CDbParams
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    int connectTimeout = 4; // seconds
    QString applicationName;

    // A server name as the application server hands it out: "host" or "host,port" (port 5432 when absent).
    // Returns false for an empty host or a port that is not 1..65535.
    static bool parseServerName(const QString &serverName, QString *host, int *port);
    bool setServerName(const QString &serverName);
    QString serverName() const;
};
