#include "CAppVersion.h"

#include <QDir>
#include <QFile>
#include <QStringList>

QString CAppVersion::current()
{
    return QStringLiteral(QV_VERSION);
}

int CAppVersion::compare(const QString &a, const QString &b)
{
    const QStringList x = a.trimmed().split(QLatin1Char('.'));
    const QStringList y = b.trimmed().split(QLatin1Char('.'));
    const qsizetype n = qMax(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qlonglong u = i < x.size() ? x.at(i).toLongLong() : 0;
        const qlonglong v = i < y.size() ? y.at(i).toLongLong() : 0;
        if (u != v) {
            return u < v ? -1 : 1;
        }
    }
    return 0;
}

QString CAppVersion::fromManifest(const QString &folder, const QString &program)
{
    QFile f(QDir(folder).filePath(program + QStringLiteral(".manifest")));
    if (!f.open(QIODevice::ReadOnly)) {
        return QString();
    }
    const QString line = QString::fromUtf8(f.readLine()).trimmed();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1).trimmed();
}
