#include "CPgDump.h"

#include "CDbError.h"
#include "CErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
QString quotedConnValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString cannotWrite(const QString &path, int error)
{
    return QStringLiteral("无法写入 %1: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}
} // namespace

CPgDump::CPgDump(const CDbParams &login, const QString &toolFolder)
    : m_login(login)
    , m_toolFolder(toolFolder)
{
}

QString CPgDump::tool(const QString &name) const
{
    const QString path = m_toolFolder.isEmpty() ? QStandardPaths::findExecutable(name)
                                                : QStandardPaths::findExecutable(name, {m_toolFolder});
    if (path.isEmpty()) {
        throw CDbError(QStringLiteral("找不到数据库工具 %1").arg(name));
    }
    return path;
}

QString CPgDump::connectionString(const QString &database) const
{
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4 connect_timeout=%5 application_name=%6")
        .arg(quotedConnValue(m_login.host))
        .arg(m_login.port)
        .arg(quotedConnValue(m_login.user), quotedConnValue(database))
        .arg(m_login.connectTimeout)
        .arg(quotedConnValue(m_login.applicationName));
}

void CPgDump::run(const QString &name, const QStringList &args, const QString &what) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_login.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(m_login.connectTimeout));
    process.setProcessEnvironment(env);
    process.setProgram(tool(name));
    process.setArguments(args);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        throw CDbError(QStringLiteral("%1: %2").arg(what, CErrorText::process(process.error())));
    }
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return;
    }
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'));
    QString message;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("error:"))) {
            message = line.mid(line.indexOf(QLatin1String("error:")) + 6).trimmed();
            break;
        }
        if (message.isEmpty() && !line.trimmed().isEmpty()) {
            message = line.trimmed();
        }
    }
    if (message.isEmpty()) {
        message = process.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit %1").arg(process.exitCode())
                                                               : CErrorText::process(process.error());
    }
    throw CDbError(QStringLiteral("%1: %2").arg(what, message));
}

QString CPgDump::dump(const QString &database, const QString &folder, const QString &stem,
                      const QString &snapshot) const
{
    const QString pgDump = QStringLiteral("pg_dump");
    tool(pgDump); // a missing tool is told before anything is made
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        throw CDbError(QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder)));
    }
    // a name of this run alone, claimed here so that an unwritable folder is told plainly
    const QString part = QDir(folder).filePath(
        QStringLiteral(".backup_%1.part").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    const QByteArray partName = QFile::encodeName(part);
    const int fd = ::open(partName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw CDbError(cannotWrite(part, errno));
    }
    ::close(fd);
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file=") + part};
    if (!snapshot.isEmpty()) {
        args << QStringLiteral("--snapshot=") + snapshot;
    }
    args << QStringLiteral("--dbname=") + connectionString(database);
    try {
        run(pgDump, args, pgDump);
        const QString base = keepUnderFreeName(part, folder, stem);
        QFile::remove(part);
        return base;
    } catch (const CDbError &) {
        QFile::remove(part);
        throw;
    }
}

QString CPgDump::keepUnderFreeName(const QString &part, const QString &folder, const QString &stem)
{
    // O_EXCL claims a name no one else holds, even another server on the same folder; rename() then
    // puts the dump over the empty claimed file. Unlike link() this works on every file system.
    for (int n = 1; n <= MaxBackupsPerSecond; ++n) {
        const QString name = n == 1 ? stem : QStringLiteral("%1_%2").arg(stem).arg(n);
        const QString target = QDir(folder).filePath(name + QStringLiteral(".bak"));
        const QByteArray to = QFile::encodeName(target);
        const int fd = ::open(to.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            throw CDbError(cannotWrite(target, errno));
        }
        ::close(fd);
        if (std::rename(QFile::encodeName(part).constData(), to.constData()) != 0) {
            const int failure = errno;
            ::unlink(to.constData());
            throw CDbError(cannotWrite(target, failure));
        }
        return QDir(folder).filePath(name);
    }
    throw CDbError(QStringLiteral("无法写入 %1: 同一秒内的备份过多").arg(QDir::toNativeSeparators(folder)));
}

QString CPgDump::stamp(const QDateTime &at, bool seconds)
{
    const QDate d = at.date();
    const QTime t = at.time();
    QString text = QStringLiteral("%1-%2-%3-%4-%5")
                       .arg(d.year())
                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                       .arg(d.day(), 2, 10, QLatin1Char('0'))
                       .arg(t.hour())
                       .arg(t.minute());
    if (seconds) {
        text += QLatin1Char('-') + QString::number(t.second());
    }
    return text;
}

QString CPgDump::backupBaseName(const QString &database, const QDateTime &at)
{
    return QStringLiteral("%1(%2)").arg(database, stamp(at, true));
}

QString CPgDump::yearCloseBaseName(const QString &database, const QDateTime &at)
{
    return QStringLiteral("%1(%2)年结前").arg(database, stamp(at, false));
}
