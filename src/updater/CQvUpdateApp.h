#pragma once

#include "CDbParams.h"

#include <QString>

class CDatabase;

// The update tool as a program: its start-up, the settings it reads from qvConfig.vor and the
// one-value lookup that the book script updates use.
class CQvUpdateApp
{
public:
    CQvUpdateApp();

    // The program's whole life: removes the copy left by a self-replacement, reads the
    // configuration and runs the dialog. Returns the exit code.
    int InitInstance();

    // The running program's path + ".tmp", left by a self-replacement; gone at every start.
    static void RemoveLeftover(const QString &runningProgram);
    // The program folder with a trailing '/'.
    static QString GetAppPath();
    // The web source shown before the configuration names one (the build's QV_UPDATE_URL).
    static QString defaultWebAddress();
    // The program's name on screen: window and message-box titles (the application display name).
    static QString displayName();

    // Reads [Server] SevName/logname/logpwd and [Update] ADD in full; a missing file or key gives
    // the defaults. The application server of the LAN road is [Update] SevIP, which the road writes
    // once the server has answered; before that the client's [CLIENT] SevIP, the same machine.
    void ReadConfig(const QString &configPath);
    // The register database on the server that [Server] names, as the update tool logs on.
    CDbParams registerParams() const;

    // The first row's resultColumn of table where keyColumn = key (the key column "1" with key "1"
    // means any row), plus an extra condition written by the program; "" for no row or NULL.
    // Names must be plain identifiers (optionally schema-qualified); a bad name throws CDbError.
    static QString GetFieldValueWhere(CDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                                      const QString &resultColumn, const QString &extra = {});

    QString m_strSevName = QStringLiteral("填入主机名");
    QString m_strLogName = QStringLiteral("sa");
    QString m_strLogPwd;
    QString m_strUpdateAddress;
    QString m_strServerIp; // as read; the dialog takes it when it is a dotted IPv4 address
    QString m_strRegisterDb = QStringLiteral("master"); // the register database of the server
};
