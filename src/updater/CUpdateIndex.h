#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One file that the update index names.
struct CUpdateEntry
{
    enum Kind {
        Program, // [exeUpdate]: version a.b.c.d
        DataFile // [FileUpdate]: stamp yyyymmddhh
    };
    Kind kind = Program;
    QString name;    // a plain file name in the program folder
    QString version; // the version or the stamp, as the index writes it
    bool operator==(const CUpdateEntry &other) const = default;
};

// The update index jxcupdate.ini: its program and data-file entries in key order (numbered from 1,
// the first missing or empty key ends a section), the database versions that have a script, and
// what was wrong with it. Both roads list it the same way.
class CUpdateIndex
{
public:
    static constexpr int MaxFiles = 20;   // newestApp1..20, newestFile1..20
    static constexpr int MaxScripts = 49; // fitversion1..49
    static const QString kNew;            // "新增"
    static const QString kUpdate;         // "更新"
    static const QString kCurrent;        // "不需更新"

    // Reads the index (GBK INI). A file that cannot be read gives isReadable() false.
    static CUpdateIndex read(const QString &path);

    bool isReadable() const { return m_readable; }
    // Valid entries: programs first, then data files, each in key order. Entries without a comma
    // are skipped; entries whose name is not a plain name are left out and named in invalidNames(),
    // and so are script versions that would not name a plain script file.
    const QList<CUpdateEntry> &entries() const { return m_entries; }
    const QStringList &invalidNames() const { return m_invalidNames; }
    // [SqlUpdate] fitversion values: the text before the first comma.
    const QStringList &fitVersions() const { return m_fitVersions; }
    // The first fitversion value without a comma (the whole index is refused then), else empty.
    const QString &scriptFormatError() const { return m_scriptFormatError; }
    bool hasScriptFormatError() const { return !m_scriptFormatError.isEmpty(); }

    // kNew when the installed file is missing, kUpdate when it is older than the entry, else kCurrent.
    static QString statusOf(const QString &programFolder, const CUpdateEntry &entry);
    static bool needsFetch(const QString &status) { return status == kNew || status == kUpdate; }

private:
    bool m_readable = false;
    QList<CUpdateEntry> m_entries;
    QStringList m_invalidNames;
    QStringList m_fitVersions;
    QString m_scriptFormatError;
};
