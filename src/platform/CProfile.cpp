#include "CProfile.h"

#include "CErrorText.h"
#include "CGbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const auto kNotWritten = QStringLiteral("无法保存 %1: %2");
} // namespace

CProfile::CProfile(const QString &path)
    : m_path(path)
{
}

QString CProfile::configPath(const QString &folder)
{
    const QString wanted = QStringLiteral("qvConfig.vor");
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &name : entries) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return dir.filePath(name);
        }
    }
    return dir.filePath(wanted);
}

CProfile::Lines CProfile::load() const
{
    Lines out;
    QFile f(m_path);
    if (!f.exists()) {
        m_status = Status::Missing;
        return out;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        m_status = Status::Unreadable;
        return out;
    }
    m_status = Status::Ok;
    const QByteArray bytes = f.readAll();
    QString text = CGbk::decode(bytes);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    if (text.contains(QLatin1String("\r\n"))) {
        out.eol = QStringLiteral("\r\n");
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.lines = text.split(QLatin1Char('\n'));
    if (!out.lines.isEmpty() && out.lines.last().isEmpty()) {
        out.lines.removeLast();
    }
    return out;
}

CProfile::Status CProfile::status() const
{
    load();
    return m_status;
}

QString CProfile::statusText() const
{
    switch (status()) {
    case Status::Missing:
        return QStringLiteral("配置文件 %1 不存在").arg(QDir::toNativeSeparators(m_path));
    case Status::Unreadable:
        return QStringLiteral("配置文件 %1 无法读取").arg(QDir::toNativeSeparators(m_path));
    case Status::Ok:
        break;
    }
    return QString();
}

int CProfile::findSection(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) &&
            t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int CProfile::sectionEnd(const QStringList &lines, int sectionLine)
{
    int i = sectionLine + 1;
    while (i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1Char('['))) {
        ++i;
    }
    return i;
}

bool CProfile::splitEntry(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
        return false;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        return false;
    }
    *key = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        v = v.mid(1, v.size() - 2);
    }
    *value = v;
    return true;
}

QString CProfile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Lines l = load();
    const int s = findSection(l.lines, section);
    if (s < 0) {
        return defaultValue;
    }
    const int end = sectionEnd(l.lines, s);
    for (int i = s + 1; i < end; ++i) {
        QString k, v;
        if (splitEntry(l.lines.at(i), &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return defaultValue;
}

int CProfile::readInt(const QString &section, const QString &key, int defaultValue) const
{
    const QString v = readString(section, key, QString());
    if (v.isEmpty()) {
        return defaultValue;
    }
    // leading digits count, as the old profile call read them
    qsizetype n = 0;
    if (n < v.size() && (v.at(0) == QLatin1Char('-') || v.at(0) == QLatin1Char('+'))) {
        ++n;
    }
    while (n < v.size() && v.at(n).isDigit()) {
        ++n;
    }
    bool ok = false;
    const int value = v.left(n).toInt(&ok);
    return ok ? value : 0;
}

bool CProfile::contains(const QString &section, const QString &key) const
{
    static const QString absent = QStringLiteral("\x01absent\x01");
    return readString(section, key, absent) != absent;
}

QStringList CProfile::keys(const QString &section) const
{
    QStringList out;
    const Lines l = load();
    const int s = findSection(l.lines, section);
    if (s < 0) {
        return out;
    }
    const int end = sectionEnd(l.lines, s);
    for (int i = s + 1; i < end; ++i) {
        QString k, v;
        if (splitEntry(l.lines.at(i), &k, &v)) {
            out << k;
        }
    }
    return out;
}

bool CProfile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings(section, {{key, value}});
}

bool CProfile::writeStrings(const QString &section, const QList<QPair<QString, QString>> &values)
{
    m_error.clear();
    Lines l = load();
    if (m_status == Status::Unreadable) {
        m_error = statusText();
        return false;
    }
    int s = findSection(l.lines, section);
    if (s < 0) {
        if (!l.lines.isEmpty() && !l.lines.last().trimmed().isEmpty()) {
            l.lines << QString();
        }
        l.lines << QLatin1Char('[') + section + QLatin1Char(']');
        s = int(l.lines.size()) - 1;
    }
    for (const auto &[key, value] : values) {
        const int end = sectionEnd(l.lines, s);
        bool done = false;
        int lastEntry = s;
        for (int i = s + 1; i < end; ++i) {
            QString k, v;
            if (!splitEntry(l.lines.at(i), &k, &v)) {
                continue;
            }
            lastEntry = i;
            if (k.compare(key, Qt::CaseInsensitive) == 0) {
                l.lines[i] = k + QLatin1Char('=') + value;
                done = true;
                break;
            }
        }
        if (!done) {
            l.lines.insert(lastEntry + 1, key + QLatin1Char('=') + value);
        }
    }
    bool ok = false;
    const QByteArray bytes = CGbk::encode(l.lines.join(l.eol) + l.eol, &ok);
    if (!ok) {
        m_error = QStringLiteral("文本中含有无法保存的字符");
        return false;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = kNotWritten.arg(QDir::toNativeSeparators(m_path), CErrorText::file(f.error()));
        return false;
    }
    f.write(bytes);
    if (!f.commit()) {
        m_error = kNotWritten.arg(QDir::toNativeSeparators(m_path), CErrorText::file(f.error()));
        return false;
    }
    return true;
}
