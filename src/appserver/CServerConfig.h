#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

class CProfile;

// The settings of section [Server] that the link hands to clients and the book pages use.
// The UI thread writes them, the link's receive thread copies them: every access holds the lock.
class CServerConfig
{
public:
    struct Values
    {
        QString sevName; // database server handed to clients: "host" or "host,port"
        QString sevPort; // UDP port of the link, as typed
        QString logName; // database log-in handed to clients
        QString logPwd;
        // password of the read-only role of free SQL, whose name follows from logName (CReaderRole);
        // empty: none is handed out and the clients refuse free SQL
        QString readerPwd;
        bool operator==(const Values &) const = default;
        QString readerName() const;
    };

    static const char *const Section; // "Server"
    static Values defaults();

    Values values() const;
    void setValues(const Values &values);

    // Key PgBin: the folder of the PostgreSQL tools the book pages run (pg_dump, pg_restore); empty:
    // PATH. It is set in the file by hand, so the page neither shows nor writes it.
    QString pgBin() const;

    // Reads the section in full (missing keys take the defaults). Returns warnings for the log:
    // a missing or unreadable file, values too long for their field in the link record.
    QStringList load(const CProfile &profile);
    // Writes the five keys in one go; other sections and lines stay as they are.
    bool save(CProfile &profile, QString *error) const;

    // The refusal text for values that cannot be applied, empty when they are fine.
    static QString validate(const Values &values);
    // A digit-first text is read as a decimal number ("5000.9" is 5000), any other text as a
    // UDP service name; 0 and numbers above 65535 are refused.
    static bool parsePort(const QString &text, quint16 *port);

private:
    mutable QMutex m_mutex;
    Values m_values = defaults();
    QString m_pgBin;
};
