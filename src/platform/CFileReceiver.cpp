#include "CFileReceiver.h"

#include "CErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kLinkRefused = QStringLiteral("目标是符号链接, 不予写入");
} // namespace

CFileReceiver::CFileReceiver(QObject *parent)
    : QObject(parent)
    , m_acceptTimer(new QTimer(this))
    , m_stallTimer(new QTimer(this))
    , m_rateTimer(new QTimer(this))
{
    m_acceptTimer->setSingleShot(true);
    connect(m_acceptTimer, &QTimer::timeout, this,
            [this] { finish(false, CErrorText::socket(QAbstractSocket::SocketTimeoutError)); });
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this,
            [this] { finish(false, QStringLiteral("%1 毫秒内未收到数据").arg(m_stallTimeoutMs)); });
    m_rateTimer->setSingleShot(true);
    connect(m_rateTimer, &QTimer::timeout, this, &CFileReceiver::watchRate);
}

CFileReceiver::~CFileReceiver()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
    closeListener();
    dropTemporary();
}

qint64 CFileReceiver::rateDeadline(qint64 received, qint64 bytesPerSecond, int graceMs)
{
    // the first millisecond past the one at which the bytes received average the rate exactly; the
    // grace is no credit on top of the bytes, only the time before the rule applies
    const qint64 belowRate = received * 1000 / qMax<qint64>(1, bytesPerSecond) + 1;
    return qMax<qint64>(graceMs, belowRate);
}

void CFileReceiver::setMinimumRate(qint64 bytesPerSecond, int graceMs)
{
    m_minRate = qMax<qint64>(0, bytesPerSecond);
    m_rateGraceMs = qMax(0, graceMs);
}

bool CFileReceiver::listen(const QString &target, qint64 expected, quint16 port, const QHostAddress &peer,
                           int acceptTimeoutMs, QAbstractSocket::SocketError *error, QString *reason,
                           const QHostAddress &local)
{
    const QFileInfo info(target);
    CHeldFolder folder;
    if (!m_running && !folder.open(info.absolutePath(), QString(), false, reason)) {
        if (error) {
            *error = QAbstractSocket::OperationError;
        }
        return false;
    }
    return listen(std::move(folder), info.fileName(), expected, port, peer, acceptTimeoutMs, error, reason, local);
}

bool CFileReceiver::listen(CHeldFolder folder, const QString &name, qint64 expected, quint16 port,
                           const QHostAddress &peer, int acceptTimeoutMs, QAbstractSocket::SocketError *error,
                           QString *reason, const QHostAddress &local)
{
    if (m_running || !folder.isOpen()) {
        if (error) {
            *error = QAbstractSocket::OperationError;
        }
        return false;
    }
    auto *server = new QTcpServer(this);
    server->setListenBacklogSize(5);
    if (!server->listen(local, port)) {
        if (error) {
            *error = server->serverError();
        }
        if (reason) {
            *reason = server->errorString();
        }
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QTcpServer::newConnection, this, &CFileReceiver::onNewConnection);
    m_folder = std::move(folder);
    m_name = name;
    m_target = QDir(m_folder.path()).filePath(name);
    m_expected = expected;
    m_received = 0;
    m_peer = peer;
    m_running = true;
    m_acceptTimer->start(acceptTimeoutMs);
    return true;
}

quint16 CFileReceiver::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void CFileReceiver::abort()
{
    if (m_running) {
        finish(false, CErrorText::file(QFileDevice::AbortError));
    }
}

void CFileReceiver::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        bool v4 = false;
        const QHostAddress from(socket->peerAddress().toIPv4Address(&v4));
        // only the peer that announced the file may deliver it
        if (m_socket || (!m_peer.isNull() && (!v4 || from != m_peer))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_acceptTimer->stop();
        m_socket = socket;
        socket->setParent(this);
        closeListener();
        QString error;
        if (!openTemporary(&error)) {
            finish(false, error);
            return;
        }
        m_sinceConnected.start();
        if (m_stallTimeoutMs > 0) {
            m_stallTimer->start(m_stallTimeoutMs);
        }
        m_block.resize(BlockSize);
        connect(socket, &QTcpSocket::readyRead, this, &CFileReceiver::readPending);
        connect(socket, &QTcpSocket::disconnected, this, &CFileReceiver::complete);
        connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError) {
                complete(); // a failed read ends the file as well
            }
        });
        watchRate();
        readPending();
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState) {
            complete();
        }
    }
}

bool CFileReceiver::openTemporary(QString *error)
{
    // the folder named at the announcement, not whatever its name leads to now
    if (!m_folder.stillInPlace(error)) {
        return false;
    }
    const QByteArray name = QFile::encodeName(m_name);
    struct stat st {};
    if (::fstatat(m_folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        *error = kLinkRefused;
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = '.' + name + '.' +
            QByteArray::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
        const int fd = ::openat(m_folder.fd(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0600);
        if (fd >= 0) {
            m_tempFd = fd;
            m_tempName = temp;
            return true;
        }
        if (errno != EEXIST) {
            *error = qt_error_string(errno);
            return false;
        }
    }
    *error = qt_error_string(EEXIST);
    return false;
}

bool CFileReceiver::writeAll(const char *data, qint64 size, QString *error)
{
    while (size > 0) {
        const ssize_t n = ::write(m_tempFd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = qt_error_string(errno);
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void CFileReceiver::readPending()
{
    while (m_running && m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 got = m_socket->read(m_block.data(), BlockSize);
        if (got <= 0) {
            return;
        }
        m_received += got;
        if (m_stallTimeoutMs > 0) {
            m_stallTimer->start(m_stallTimeoutMs);
        }
        if (m_received > m_expected) {
            // more than announced can only fail: stop before it fills the disk
            finish(false, QStringLiteral("收到的字节数超过声明的文件长度 %1").arg(m_expected));
            return;
        }
        QString error;
        if (!writeAll(m_block.constData(), got, &error)) {
            finish(false, error);
            return;
        }
    }
    if (m_running && m_minRate > 0) {
        watchRate();
    }
}

void CFileReceiver::watchRate()
{
    if (!m_running || m_minRate <= 0 || !m_sinceConnected.isValid() || m_received >= m_expected) {
        m_rateTimer->stop(); // a file that is all here waits only for the close, under the stall limit
        return;
    }
    const qint64 elapsed = m_sinceConnected.elapsed();
    const qint64 due = rateDeadline(m_received, m_minRate, m_rateGraceMs);
    if (elapsed >= due) {
        finish(false, QStringLiteral("传输过慢: %1 毫秒只收到 %2 字节, 低于每秒 %3 字节")
                          .arg(elapsed)
                          .arg(m_received)
                          .arg(m_minRate));
        return;
    }
    m_rateTimer->start(int(qBound<qint64>(1, due - elapsed, qint64(INT_MAX))));
}

void CFileReceiver::complete()
{
    if (!m_running) {
        return;
    }
    readPending();
    if (!m_running) {
        return;
    }
    if (m_received != m_expected) {
        finish(false, QStringLiteral("收到 %1 字节, 声明的文件长度为 %2 字节").arg(m_received).arg(m_expected));
        return;
    }
    QString error;
    if (!putInPlace(&error)) {
        finish(false, error);
        return;
    }
    finish(true, QString());
}

bool CFileReceiver::putInPlace(QString *error)
{
    // on disk before the name points at it: a crash must not leave an empty file under the target's name
    if (::fsync(m_tempFd) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    if (!m_folder.stillInPlace(error)) {
        return false;
    }
    const QByteArray name = QFile::encodeName(m_name);
    struct stat old {};
    const bool exists = ::fstatat(m_folder.fd(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(old.st_mode)) {
        *error = kLinkRefused;
        return false;
    }
    // a replaced file keeps its permissions, as the program files it updates must
    if (::fchmod(m_tempFd, exists && S_ISREG(old.st_mode) ? (old.st_mode & 0777) : 0644) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    ::close(m_tempFd);
    m_tempFd = -1;
    // both names in the held folder; renameat() replaces the name itself, so a link put there
    // meanwhile is replaced, not followed
    if (::renameat(m_folder.fd(), m_tempName.constData(), m_folder.fd(), name.constData()) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    m_tempName.clear();
    return true;
}

void CFileReceiver::dropTemporary()
{
    if (m_tempFd >= 0) {
        ::close(m_tempFd);
        m_tempFd = -1;
    }
    if (!m_tempName.isEmpty() && m_folder.isOpen()) {
        ::unlinkat(m_folder.fd(), m_tempName.constData(), 0);
    }
    m_tempName.clear();
    m_folder.close();
}

void CFileReceiver::finish(bool ok, const QString &error)
{
    if (!m_running) {
        return;
    }
    m_running = false;
    m_acceptTimer->stop();
    m_stallTimer->stop();
    m_rateTimer->stop();
    m_sinceConnected.invalidate();
    closeListener();
    dropTemporary(); // the target is left as it was
    if (QTcpSocket *socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    const qint64 received = m_received;
    QMetaObject::invokeMethod(
        this, [this, ok, received, error] { emit finished(ok, received, error); }, Qt::QueuedConnection);
}

void CFileReceiver::closeListener()
{
    if (QTcpServer *server = m_server) {
        m_server = nullptr;
        server->close();
        server->deleteLater();
    }
}
