#include "CFileReceiver.h"

#include "CErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {
const QString kLinkRefused = QStringLiteral("目标是符号链接, 不予写入");
} // namespace

CFileReceiver::CFileReceiver(QObject *parent)
    : QObject(parent)
    , m_acceptTimer(new QTimer(this))
    , m_stallTimer(new QTimer(this))
{
    m_acceptTimer->setSingleShot(true);
    connect(m_acceptTimer, &QTimer::timeout, this,
            [this] { finish(false, CErrorText::socket(QAbstractSocket::SocketTimeoutError)); });
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this,
            [this] { finish(false, QStringLiteral("%1 毫秒内未收到数据").arg(m_stallTimeoutMs)); });
}

CFileReceiver::~CFileReceiver()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
    closeListener();
}

bool CFileReceiver::listen(const QString &target, qint64 expected, quint16 port, const QHostAddress &peer,
                           int acceptTimeoutMs, QAbstractSocket::SocketError *error, QString *reason,
                           const QHostAddress &local)
{
    if (m_running) {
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
    m_target = target;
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
        if (QFileInfo(m_target).isSymLink()) {
            finish(false, kLinkRefused);
            return;
        }
        const QFileInfo target(m_target);
        m_file = std::make_unique<QTemporaryFile>(
            target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
        if (!m_file->open()) {
            finish(false, CErrorText::file(m_file->error()));
            return;
        }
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
        readPending();
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState) {
            complete();
        }
    }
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
        if (m_file->write(m_block.constData(), got) != got) {
            finish(false, CErrorText::file(m_file->error()));
            return;
        }
    }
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
    if (!m_file->flush()) {
        *error = CErrorText::file(m_file->error());
        return false;
    }
    // on disk before the name points at it: a crash must not leave an empty file under the target's name
    if (::fsync(m_file->handle()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const QFileInfo old(m_target);
    if (old.isSymLink()) {
        *error = kLinkRefused;
        return false;
    }
    // a replaced file keeps its permissions, as the program files it updates must
    m_file->setPermissions(old.isFile() ? old.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_file->close();
    // rename() replaces the name itself: a link put there meanwhile is replaced, not followed
    if (std::rename(QFile::encodeName(m_file->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_file->setAutoRemove(false);
    m_file.reset();
    return true;
}

void CFileReceiver::finish(bool ok, const QString &error)
{
    if (!m_running) {
        return;
    }
    m_running = false;
    m_acceptTimer->stop();
    m_stallTimer->stop();
    closeListener();
    m_file.reset(); // drops the temporary file; the target is left as it was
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
