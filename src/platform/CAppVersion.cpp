#include "CAppVersion.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <limits>

QString CAppVersion::current()
{
    return QStringLiteral(QV_VERSION);
}

namespace {

// A field counts by its leading digits ("3rc1" is 3, "rc" is 0); absurdly long fields saturate.
qulonglong fieldValue(const QString &field)
{
    qulonglong value = 0;
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        const unsigned digit = unsigned(c.unicode() - u'0');
        if (value > (std::numeric_limits<qulonglong>::max() - digit) / 10) {
            return std::numeric_limits<qulonglong>::max();
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

int CAppVersion::compare(const QString &a, const QString &b)
{
    const QStringList x = a.trimmed().split(QLatin1Char('.'));
    const QStringList y = b.trimmed().split(QLatin1Char('.'));
    const qsizetype n = qMax(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qulonglong u = i < x.size() ? fieldValue(x.at(i)) : 0;
        const qulonglong v = i < y.size() ? fieldValue(y.at(i)) : 0;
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
