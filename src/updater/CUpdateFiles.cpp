#include "CUpdateFiles.h"

int CUpdateFiles::CompareVersion(const QString &, const QString &)
{
    return 0;
}

QString CUpdateFiles::GetFileVersionText(const QString &)
{
    return QString();
}

bool CUpdateFiles::IsFileOlderThan(const QString &, const QString &)
{
    return false;
}

bool CUpdateFiles::markerMatches(const QString &, const QString &)
{
    return false;
}

bool CUpdateFiles::installFile(const QString &, const QString &, bool, QString *)
{
    return false;
}

bool CUpdateFiles::ReplaceFileInUse(const QString &, QString *)
{
    return false;
}

bool CUpdateFiles::StartProgram(const QString &, QString *)
{
    return false;
}

bool CUpdateFiles::selfReplace(const QString &, const QString &, bool, QString *)
{
    return false;
}
