#include "CUpdateTransferSocket.h"

#include "CFileReceiver.h"
#include "CTransferSocket.h"

#include <QDir>
#include <QTcpSocket>
#include <QTimer>

CUpdateTransferSocket::CUpdateTransferSocket(const QString &receiveFolder, quint16 dataPort, QObject *parent)
    : QObject(parent)
    , m_folder(receiveFolder)
    , m_dataPort(dataPort)
    , m_control(new CTransferSocket(this))
    , m_connectTimer(new QTimer(this))
    , m_stallTimer(new QTimer(this))
{
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] { fail(Failure::ConnectFailed); });
    connect(m_stallTimer, &QTimer::timeout, this, &CUpdateTransferSocket::watchStall);
    connect(m_control, &CTransferSocket::messageReceived, this, &CUpdateTransferSocket::OnReceive);
    connect(m_control, &CTransferSocket::protocolError, this,
            [this](const QString &reason) { fail(Failure::ConnectionLost, reason); });
    connect(m_control, &CTransferSocket::closed, this, [this] { fail(Failure::ConnectionLost); });
}

CUpdateTransferSocket::~CUpdateTransferSocket()
{
    m_open = false;
    dropReceiver();
    if (m_connecting) {
        m_connecting->abort();
    }
    m_control->disconnect(this);
    m_control->abort();
}

QString CUpdateTransferSocket::text(Failure failure)
{
    switch (failure) {
    case Failure::ConnectFailed:
        return QStringLiteral("套接字连接失败,请确认地址正确性同时应用服务器必须开启!");
    case Failure::Refused:
        return QStringLiteral("请求被拒绝");
    case Failure::Busy:
        return QStringLiteral("服务器忙,请稍候再试!");
    case Failure::ConnectedElsewhere:
        return QStringLiteral("服务器已经和另外的客户端建立连接，请等一下再连接。");
    case Failure::PeerClosed:
        return QStringLiteral("对方已经关闭");
    case Failure::ConnectionLost:
        return QStringLiteral("与服务器的连接已断开");
    case Failure::ReceiveFailed:
        return QStringLiteral("文件接收失败");
    }
    return QString();
}

void CUpdateTransferSocket::setTimeouts(int connectMs, int stallMs)
{
    m_connectTimeout = connectMs;
    m_stallTimeout = stallMs;
}

void CUpdateTransferSocket::connectTo(const QString &address, quint16 port)
{
    CloseAll();
    m_open = true;
    auto *socket = new QTcpSocket(this);
    m_connecting = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        m_connectTimer->stop();
        socket->disconnect(this);
        m_connecting = nullptr;
        m_control->Init(socket);
        emit connected();
    });
    connect(
        socket, &QTcpSocket::errorOccurred, this,
        [this, socket] {
            if (m_connecting == socket) {
                fail(Failure::ConnectFailed, socket->errorString());
            }
        },
        Qt::QueuedConnection);
    m_connectTimer->start(m_connectTimeout);
    socket->connectToHost(address, port);
}

bool CUpdateTransferSocket::isConnected() const
{
    return m_control->isOpen();
}

bool CUpdateTransferSocket::RequestFile(const QString &name)
{
    if (m_bBusy || !m_open || !m_control->isOpen()) {
        return false;
    }
    const CMessg request = CMessg::fromText(CMessg::RequestFile, name);
    m_requested = request.text;
    m_strCurFile = name;
    m_strRecvPath = QDir(m_folder).filePath(name);
    m_bBusy = true;
    return m_control->SendMessage(request);
}

void CUpdateTransferSocket::CloseAll()
{
    m_open = false;
    m_bBusy = false;
    m_connectTimer->stop();
    m_stallTimer->stop();
    dropReceiver();
    if (QTcpSocket *socket = m_connecting) {
        m_connecting = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_control->CloseAll();
}

void CUpdateTransferSocket::OnReceive(const CMessg &message)
{
    switch (message.type) {
    case CMessg::FileInfo:
        onFileInfo(message);
        break;
    case CMessg::NotFound:
        if (m_bBusy) {
            fail(Failure::Refused, m_strCurFile);
        }
        break;
    case CMessg::Busy:
        fail(Failure::Busy);
        break;
    case CMessg::ConnectedElsewhere:
        fail(Failure::ConnectedElsewhere);
        break;
    case CMessg::PeerClosed:
        fail(Failure::PeerClosed);
        break;
    default:
        break; // 0, 5 and 7: this side never sends a file
    }
}

void CUpdateTransferSocket::onFileInfo(const CMessg &message)
{
    // the file lands where the request said, never where the answer points
    if (!m_bBusy || m_receiver || message.text != m_requested || message.size < 0) {
        fail(Failure::ReceiveFailed, QStringLiteral("服务器通告的文件与请求不符: %1").arg(message.name()));
        return;
    }
    if (!QDir().mkpath(m_folder)) {
        fail(Failure::ReceiveFailed, QStringLiteral("无法创建文件夹 %1").arg(m_folder));
        return;
    }
    m_nRecvSize = message.size;
    auto *receiver = new CFileReceiver(this);
    QString reason;
    if (!receiver->listen(m_strRecvPath, m_nRecvSize, m_dataPort, m_control->peerAddress(), m_stallTimeout, nullptr,
                          &reason)) {
        delete receiver;
        fail(Failure::ReceiveFailed, reason);
        return;
    }
    m_receiver = receiver;
    connect(receiver, &CFileReceiver::finished, this, &CUpdateTransferSocket::onReceiveFinished);
    m_lastCount = 0;
    m_sinceProgress.start();
    m_stallTimer->start(qBound(10, m_stallTimeout / 10, 1000));
    emit listening(m_strCurFile, m_nRecvSize);
    if (m_open) {
        m_control->SendMessage(CMessg(CMessg::Ready, message.text, message.size));
    }
}

void CUpdateTransferSocket::onReceiveFinished(bool ok, qint64 bytes, const QString &error)
{
    m_stallTimer->stop();
    if (m_receiver) {
        m_receiver->deleteLater();
        m_receiver = nullptr;
    }
    if (!ok) {
        fail(Failure::ReceiveFailed, error);
        return;
    }
    m_bBusy = false;
    emit fileReceived(m_strCurFile, bytes);
}

void CUpdateTransferSocket::watchStall()
{
    if (!m_receiver) {
        m_stallTimer->stop();
        return;
    }
    // nothing new for the whole timeout, whether the data connection never came or went quiet
    const qint64 count = m_receiver->received();
    if (count != m_lastCount) {
        m_lastCount = count;
        m_sinceProgress.start();
    } else if (m_sinceProgress.elapsed() >= m_stallTimeout) {
        fail(Failure::ReceiveFailed, QStringLiteral("%1 毫秒内未收到数据").arg(m_stallTimeout));
    }
}

void CUpdateTransferSocket::fail(Failure failure, const QString &detail)
{
    if (!m_open) {
        return;
    }
    CloseAll();
    emit failed(failure, detail);
}

void CUpdateTransferSocket::dropReceiver()
{
    if (CFileReceiver *receiver = m_receiver) {
        m_receiver = nullptr;
        receiver->disconnect(this);
        receiver->abort(); // the temporary file goes; an older copy stays
        receiver->deleteLater();
    }
}
