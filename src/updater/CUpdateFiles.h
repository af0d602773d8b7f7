#pragma once

#include <QString>

// The file side of an update: versions of installed programs, stamps of data files, and putting
// a fetched file in place so that the old file stays whole whenever the new one cannot be.
class CUpdateFiles
{
public:
    static constexpr qint64 ScanChunk = 64 * 1024; // the marker is searched chunk by chunk

    // 1 when the installed version is older than the index version (numeric, field by field), else 0.
    static int CompareVersion(const QString &installed, const QString &index);
    // The version marker the build writes into every program ("QVFILEVERSION=a.b.c.d"); "" when the
    // file has none (one line goes to stderr then).
    static QString GetFileVersionText(const QString &path);
    // True when the file exists and the stamp (yyyymmddhh) is later than its local modification hour.
    static bool IsFileOlderThan(const QString &path, const QString &stamp);
    // A fetched program is installed only when its marker equals the version the index announced.
    static bool markerMatches(const QString &path, const QString &indexVersion);

    // Copies fetched over installed through a temporary file in the target's folder, synced and
    // renamed into place (a running program keeps its old file). Programs get mode 0755 and their
    // <name>.manifest rewritten from the new marker; other files keep the old mode, else 0644.
    static bool installFile(const QString &fetched, const QString &installed, bool program, QString *error = nullptr);

    // Keeps the present file as <path>.tmp (a hard link, replacing an older leftover), so that the
    // file can be replaced and put back.
    static bool ReplaceFileInUse(const QString &path, QString *error = nullptr);
    // Starts the program detached, without arguments.
    static bool StartProgram(const QString &path, QString *error = nullptr);
    // The self-replacement: keeps the running program as .tmp, installs newCopy over it and starts
    // it (when start). When the new copy cannot be installed or started, the old file is put back.
    static bool selfReplace(const QString &newCopy, const QString &runningProgram, bool start,
                            QString *error = nullptr);
};
