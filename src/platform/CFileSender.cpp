#include "CFileSender.h"

#include "CErrorText.h"

#include <QTcpSocket>

CFileSender::CFileSender(QObject *parent)
    : QObject(parent)
    , m_connectTimer(new QTimer(this))
    , m_stallTimer(new QTimer(this))
{
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this, [this] {
        m_socketError = QAbstractSocket::SocketTimeoutError;
        finish(false, QStringLiteral("%1 毫秒内对方未接收数据").arg(m_stallTimeoutMs));
    });
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] {
        m_socketError = QAbstractSocket::SocketTimeoutError;
        finish(false, CErrorText::socket(QAbstractSocket::SocketTimeoutError));
    });
}

CFileSender::~CFileSender()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void CFileSender::start(const QString &path, const QHostAddress &address, quint16 port, int connectTimeoutMs)
{
    if (m_running) {
        return;
    }
    m_running = true;
    m_connected = false;
    m_lastWritten = false;
    m_sent = 0;
    m_socketError = QAbstractSocket::UnknownSocketError;
    m_file.setFileName(path);
    auto *socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, &CFileSender::onConnected);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_stallTimeoutMs > 0) {
            m_stallTimer->start(m_stallTimeoutMs);
        }
        writeNext();
    });
    connect(socket, &QTcpSocket::disconnected, this, &CFileSender::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &CFileSender::onError);
    m_connectTimer->start(connectTimeoutMs);
    socket->connectToHost(address, port);
}

void CFileSender::abort()
{
    if (m_running) {
        finish(false, CErrorText::file(QFileDevice::AbortError));
    }
}

void CFileSender::onConnected()
{
    m_connectTimer->stop();
    m_connected = true;
    if (m_stallTimeoutMs > 0) {
        m_stallTimer->start(m_stallTimeoutMs);
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        finish(false, QStringLiteral("文件打开失败: %1").arg(CErrorText::file(m_file.error())));
        return;
    }
    m_block.resize(BlockSize);
    writeNext();
}

void CFileSender::writeNext()
{
    if (!m_socket || !m_connected || m_lastWritten || m_socket->bytesToWrite() > 0) {
        return;
    }
    const qint64 got = m_file.read(m_block.data(), BlockSize);
    if (got < 0) {
        finish(false, CErrorText::file(m_file.error()));
        return;
    }
    if (got == 0) {
        // the end of the file: the close tells the receiver
        m_lastWritten = true;
        m_socket->disconnectFromHost();
        return;
    }
    if (m_socket->write(m_block.constData(), got) != got) {
        finish(false, CErrorText::socket(m_socket->error()));
        return;
    }
    m_sent += got;
}

void CFileSender::onDisconnected()
{
    if (!m_running) {
        return;
    }
    if (m_lastWritten) {
        finish(true, QString());
    } else {
        finish(false, CErrorText::socket(QAbstractSocket::RemoteHostClosedError));
    }
}

void CFileSender::onError(QAbstractSocket::SocketError error)
{
    if (!m_running || (m_lastWritten && error == QAbstractSocket::RemoteHostClosedError)) {
        return;
    }
    m_socketError = error;
    finish(false, CErrorText::socket(error));
}

void CFileSender::finish(bool ok, const QString &error)
{
    if (!m_running) {
        return;
    }
    m_running = false;
    m_connectTimer->stop();
    m_stallTimer->stop();
    m_file.close();
    if (QTcpSocket *socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        if (!ok) {
            socket->abort();
        }
        socket->deleteLater();
    }
    const qint64 sent = m_sent;
    // reported from the event loop, so a caller of start() or abort() never sees it re-entrantly
    QMetaObject::invokeMethod(
        this, [this, ok, sent, error] { emit finished(ok, sent, error); }, Qt::QueuedConnection);
}
