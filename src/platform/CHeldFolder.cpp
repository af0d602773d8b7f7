#include "CHeldFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool failWith(QString *reason, const QString &text)
{
    if (reason) {
        *reason = text;
    }
    return false;
}

} // namespace

CHeldFolder::~CHeldFolder()
{
    close();
}

CHeldFolder::CHeldFolder(CHeldFolder &&other) noexcept
    : m_base(std::move(other.m_base))
    , m_below(std::move(other.m_below))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_dev(other.m_dev)
    , m_ino(other.m_ino)
{
}

CHeldFolder &CHeldFolder::operator=(CHeldFolder &&other) noexcept
{
    if (this != &other) {
        close();
        m_base = std::move(other.m_base);
        m_below = std::move(other.m_below);
        m_fd = std::exchange(other.m_fd, -1);
        m_dev = other.m_dev;
        m_ino = other.m_ino;
    }
    return *this;
}

void CHeldFolder::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

QString CHeldFolder::path() const
{
    return m_below.isEmpty() ? m_base : QDir(m_base).filePath(m_below);
}

int CHeldFolder::walk(bool create, QString *reason) const
{
    int fd = ::open(QFile::encodeName(m_base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        failWith(reason, QStringLiteral("无法打开文件夹 %1: %2").arg(QDir::toNativeSeparators(m_base), qt_error_string(errno)));
        return -1;
    }
    const QStringList parts = m_below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String(".")) {
            ::close(fd);
            failWith(reason, QStringLiteral("文件夹 %1 不在 %2 之内").arg(m_below, QDir::toNativeSeparators(m_base)));
            return -1;
        }
        const QByteArray name = QFile::encodeName(part);
        int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(fd, name.constData(), 0755) == 0 || errno == EEXIST) {
                next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
        }
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            const QString shown = QDir::toNativeSeparators(path());
            // O_NOFOLLOW reports a link as ELOOP, and O_DIRECTORY anything else as ENOTDIR
            failWith(reason, error == ELOOP    ? QStringLiteral("文件夹 %1 是符号链接").arg(shown)
                           : error == ENOTDIR ? QStringLiteral("%1 不是文件夹").arg(shown)
                                              : QStringLiteral("无法打开文件夹 %1: %2").arg(shown, qt_error_string(error)));
            return -1;
        }
        fd = next;
    }
    return fd;
}

bool CHeldFolder::open(const QString &base, const QString &below, bool create, QString *reason)
{
    close();
    m_base = base;
    m_below = below;
    const int fd = walk(create, reason);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return failWith(reason, qt_error_string(error));
    }
    m_fd = fd;
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    return true;
}

bool CHeldFolder::stillInPlace(QString *reason) const
{
    if (m_fd < 0) {
        return failWith(reason, QStringLiteral("文件夹未打开"));
    }
    const int fd = walk(false, reason);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const bool same = ::fstat(fd, &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino;
    ::close(fd);
    if (!same) {
        return failWith(reason, QStringLiteral("文件夹 %1 已被替换").arg(QDir::toNativeSeparators(path())));
    }
    return true;
}

qint64 CHeldFolder::bytesAvailable() const
{
    struct statvfs vfs {};
    if (m_fd < 0 || ::fstatvfs(m_fd, &vfs) != 0) {
        return -1;
    }
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}
