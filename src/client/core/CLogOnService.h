#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class CQVSoftApp;

// What the log-on and server-address dialogs do, without their widgets: the [CLIENT] section,
// the handshake with the application server, the register of books and the user check.
// Every refusal shows its message through the prompts.
class CLogOnService
{
public:
    enum class MasterResult {
        Connected,
        NoConfig,
        NoAnswer,
        DbFailed,
        Reconfigure
    };
    enum class LogOnResult {
        Ok,
        UnknownBook,
        BadUser,
        Error
    };
    // A quiet attempt (the log-on dialog trying again by itself) shows nothing, asks nothing and
    // waits only briefly for the server.
    enum class Attempt {
        Interactive,
        Quiet
    };
    static constexpr int QuietWaitMs = 150;

    explicit CLogOnService(CQVSoftApp &app);

    // Folder of qvConfig.vor (the program folder unless a test sets another).
    void setConfigFolder(const QString &folder) { m_configFolder = folder; }
    QString configPath() const;

    bool ReadServerConfig(Attempt attempt = Attempt::Interactive); // [CLIENT] SevIP/SevPort into the application object
    MasterResult ConnectMaster(Attempt attempt = Attempt::Interactive); // handshake and register database
    bool isMasterOpen() const;
    QStringList LoadBookList(); // "number(name)" entries, sorted
    LogOnResult LogOn(const QString &bookEntry, const QString &user, const QString &password,
                      const QDateTime &bookDate);

    // The server-address dialog's keys; false (message shown) when a key is missing.
    bool ReadNetSettings(QString *address, QString *port);
    bool WriteNetSettings(const QString &address, const QString &port);

    static QString BookNumber(const QString &bookEntry); // the text before "("

private:
    CQVSoftApp &m_app;
    QString m_configFolder;
};
