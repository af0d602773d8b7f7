#pragma once

#include <QString>
#include <QStringList>

// An INI file in GBK, read and written the way the old profile calls did: section and key names
// match regardless of case and keep their spelling on write, a missing key reads as the given
// default, a present empty key reads as "". Writes edit the file in place through a temporary
// file and a rename, so a failed write never leaves half a file.
class CProfile
{
public:
    enum class Status {
        Ok,
        Missing,
        Unreadable
    };

    explicit CProfile(const QString &path);

    // The file qvConfig.vor in the program's folder (matched regardless of case).
    static QString configPath(const QString &folder);

    const QString &path() const { return m_path; }
    Status status() const;      // of the last read
    QString statusText() const; // a user message for Missing / Unreadable

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInt(const QString &section, const QString &key, int defaultValue) const;
    bool contains(const QString &section, const QString &key) const;
    QStringList keys(const QString &section) const;

    bool writeString(const QString &section, const QString &key, const QString &value);
    // Writes several keys of one section at once (one rename).
    bool writeStrings(const QString &section, const QList<QPair<QString, QString>> &values);
    QString errorString() const { return m_error; }

private:
    struct Lines
    {
        QStringList lines;
        QString eol = QStringLiteral("\n");
    };
    Lines load() const;
    static int findSection(const QStringList &lines, const QString &section);
    static int sectionEnd(const QStringList &lines, int sectionLine);
    static bool splitEntry(const QString &line, QString *key, QString *value);

    QString m_path;
    mutable Status m_status = Status::Ok;
    QString m_error;
};
