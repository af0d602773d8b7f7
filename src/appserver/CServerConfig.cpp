#include "CServerConfig.h"

#include "CDbParams.h"
#include "CGbk.h"
#include "CLinkRecord.h"
#include "CProfile.h"
#include "CReaderRole.h"

#include <QMutexLocker>

#include <arpa/inet.h>
#include <netdb.h>

const char *const CServerConfig::Section = "Server";

namespace {
const auto kServerTooLong = QStringLiteral("数据服务器名不能超过19字节");
const auto kLogTooLong = QStringLiteral("用户名和口令不能超过49字节");
const auto kReaderTooLong = QStringLiteral("只读用户名 %1 超过49字节, 口令不能超过50字节");
const auto kBadPort = QStringLiteral("侦听端口无效");
const auto kBadServer = QStringLiteral("数据服务器名无效, 应为 主机名 或 主机名,端口");
const auto kBadChars = QStringLiteral("设置中含有无法保存的字符");
const auto kTooLongInFile = QStringLiteral("配置项 %1 超过 %2 字节, 发给客户机时将被截断\r\n");

// The profile reader trims values and strips one pair of quotes: quote a value that would lose
// its blanks or its own quotes on the way back.
QString profileText(const QString &value)
{
    const bool blanks = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    return blanks || quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}
} // namespace

CServerConfig::Values CServerConfig::defaults()
{
    return {QStringLiteral("填入主机名"), QStringLiteral("5000"), QStringLiteral("sa"), QString(), QString()};
}

QString CServerConfig::Values::readerName() const
{
    return CReaderRole::nameFor(logName);
}

CServerConfig::Values CServerConfig::values() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void CServerConfig::setValues(const Values &values)
{
    QMutexLocker lock(&m_mutex);
    m_values = values;
}

QString CServerConfig::pgBin() const
{
    QMutexLocker lock(&m_mutex);
    return m_pgBin;
}

QStringList CServerConfig::load(const CProfile &profile)
{
    QStringList warnings;
    const QString section = QString::fromLatin1(Section);
    const Values d = defaults();
    Values v;
    v.sevName = profile.readString(section, QStringLiteral("SevName"), d.sevName);
    v.sevPort = profile.readString(section, QStringLiteral("SevPort"), d.sevPort);
    v.logName = profile.readString(section, QStringLiteral("logname"), d.logName);
    v.logPwd = profile.readString(section, QStringLiteral("logpwd"), d.logPwd);
    v.readerPwd = profile.readString(section, QStringLiteral("readerpwd"), d.readerPwd);
    if (profile.status() != CProfile::Status::Ok) {
        warnings << profile.statusText() + QStringLiteral(", 使用默认设置\r\n");
    }
    if (!CLinkRecord::fits(v.sevName, CLinkRecord::DbServer)) {
        warnings << kTooLongInFile.arg(QStringLiteral("SevName")).arg(CLinkRecord::DbServer.width - 1);
    }
    if (!CLinkRecord::fits(v.logName, CLinkRecord::DbUser)) {
        warnings << kTooLongInFile.arg(QStringLiteral("logname")).arg(CLinkRecord::DbUser.width - 1);
    }
    if (!CLinkRecord::fits(v.logPwd, CLinkRecord::DbPassword)) {
        warnings << kTooLongInFile.arg(QStringLiteral("logpwd")).arg(CLinkRecord::DbPassword.width - 1);
    }
    if (!v.readerPwd.isEmpty() && !CLinkRecord::fits(v.readerName(), CLinkRecord::ReaderUser)) {
        warnings << kTooLongInFile.arg(QStringLiteral("logname")).arg(CLinkRecord::ReaderUser.width - 8);
    }
    if (!CLinkRecord::fits(v.readerPwd, CLinkRecord::ReaderPassword)) {
        warnings << kTooLongInFile.arg(QStringLiteral("readerpwd")).arg(CLinkRecord::ReaderPassword.width - 1);
    }
    setValues(v);
    const QString pgBin = profile.readString(section, QStringLiteral("PgBin"), QString()).trimmed();
    QMutexLocker lock(&m_mutex);
    m_pgBin = pgBin;
    return warnings;
}

bool CServerConfig::save(CProfile &profile, QString *error) const
{
    const Values v = values();
    const bool ok = profile.writeStrings(QString::fromLatin1(Section),
                                         {{QStringLiteral("SevName"), profileText(v.sevName)},
                                          {QStringLiteral("SevPort"), profileText(v.sevPort)},
                                          {QStringLiteral("logname"), profileText(v.logName)},
                                          {QStringLiteral("logpwd"), profileText(v.logPwd)},
                                          {QStringLiteral("readerpwd"), profileText(v.readerPwd)}});
    if (!ok && error) {
        *error = profile.errorString();
    }
    return ok;
}

QString CServerConfig::validate(const Values &values)
{
    for (const QString *text : {&values.sevName, &values.sevPort, &values.logName, &values.logPwd, &values.readerPwd}) {
        if (!CGbk::canEncode(*text)) {
            return kBadChars;
        }
    }
    quint16 port = 0;
    if (!parsePort(values.sevPort, &port)) {
        return kBadPort;
    }
    if (!CLinkRecord::fits(values.sevName, CLinkRecord::DbServer)) {
        return kServerTooLong;
    }
    if (!CDbParams::parseServerName(values.sevName, nullptr, nullptr)) {
        return kBadServer;
    }
    if (!CLinkRecord::fits(values.logName, CLinkRecord::DbUser) ||
        !CLinkRecord::fits(values.logPwd, CLinkRecord::DbPassword)) {
        return kLogTooLong;
    }
    if (!values.readerPwd.isEmpty() && (!CLinkRecord::fits(values.readerName(), CLinkRecord::ReaderUser) ||
                                        !CLinkRecord::fits(values.readerPwd, CLinkRecord::ReaderPassword))) {
        return kReaderTooLong.arg(values.readerName());
    }
    return QString();
}

bool CServerConfig::parsePort(const QString &text, quint16 *port)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    qint64 value = 0;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (isDigit(t.front())) {
        for (qsizetype i = 0; i < t.size() && isDigit(t.at(i)) && value <= 65535; ++i) {
            value = value * 10 + (t.at(i).unicode() - '0');
        }
    } else {
        for (QChar c : t) {
            if (c.unicode() > 127 || c.isSpace()) {
                return false;
            }
        }
        const servent *service = ::getservbyname(t.toLatin1().constData(), "udp");
        if (!service) {
            return false;
        }
        value = ntohs(quint16(service->s_port));
    }
    if (value <= 0 || value > 65535) {
        return false;
    }
    if (port) {
        *port = quint16(value);
    }
    return true;
}
