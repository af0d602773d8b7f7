#include "CServerTransferSocket.h"

#include "CErrorText.h"
#include "CFileReceiver.h"
#include "CFileSender.h"
#include "CHeldFolder.h"
#include "CPlainFileName.h"
#include "CTransferHosts.h"
#include "CTransferSocket.h"
#include "CVostrelDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
const auto kConfigName = QStringLiteral("qvConfig.vor");
const auto kUploadFolder = QStringLiteral("upload");
const auto kReceived = QStringLiteral("文件接收成功");
const auto kReceiveFailed = QStringLiteral("文件接收失败");
const auto kOpenFailed = QStringLiteral("文件打开失败");
const auto kError = QStringLiteral("错误");

QString line(const QString &text)
{
    return text + QStringLiteral("\r\n");
}
} // namespace

CServerTransferSocket::CServerTransferSocket(const QString &folder, quint16 dataPort, CTransferHosts &hosts,
                                             QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_dataPort(dataPort)
    , m_hosts(hosts)
    , m_control(new CTransferSocket(this))
    , m_sender(new CFileSender(this))
    , m_receiver(new CFileReceiver(this))
    , m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, &CServerTransferSocket::onIdle);
    m_sender->setStallTimeout(transferLimit());
    m_receiver->setStallTimeout(transferLimit());
    m_receiver->setMinimumRate(MinUploadRate, UploadGrace);
    connect(m_control, &CTransferSocket::messageReceived, this, &CServerTransferSocket::OnReceive);
    connect(m_control, &CTransferSocket::protocolError, this, [this](const QString &reason) {
        log(QStringLiteral("%1 协议错误, 连接已关闭: %2").arg(peerText(), reason));
    });
    connect(m_control, &CTransferSocket::closed, this, [this] {
        m_idle->stop();
        m_announced.clear();
        log(QStringLiteral("%1 更新连接已断开").arg(peerText()));
        endIfIdle();
    });
    connect(m_sender, &CFileSender::finished, this, &CServerTransferSocket::onSendFinished);
    connect(m_receiver, &CFileReceiver::finished, this, &CServerTransferSocket::onReceiveFinished);
}

CServerTransferSocket::~CServerTransferSocket()
{
    m_sender->disconnect(this);
    m_receiver->disconnect(this);
    m_control->disconnect(this);
    if (m_bSending) {
        m_hosts.endSending(m_sendingTo);
    }
    if (m_bReceiving) {
        m_hosts.setReceiving(false);
    }
}

void CServerTransferSocket::endIfIdle()
{
    if (!m_control->isOpen() && !isBusy()) {
        emit ended();
    }
}

void CServerTransferSocket::setTimeouts(int connectMs, int idleMs)
{
    m_connectTimeout = connectMs;
    m_idleTimeout = idleMs;
    m_sender->setStallTimeout(transferLimit());
    m_receiver->setStallTimeout(transferLimit());
}

void CServerTransferSocket::setUploadRate(qint64 minBytesPerSecond, int graceMs)
{
    m_receiver->setMinimumRate(minBytesPerSecond, graceMs);
}

void CServerTransferSocket::watchIdle(bool fresh)
{
    if (fresh || !m_sinceMessage.isValid()) {
        m_sinceMessage.start();
    }
    if (m_control->isOpen() && !isBusy()) {
        m_idle->start(int(qMax<qint64>(grace(), m_idleTimeout - m_sinceMessage.elapsed())));
    } else {
        m_idle->stop();
    }
}

void CServerTransferSocket::onIdle()
{
    if (!m_control->isOpen() || isBusy()) {
        return;
    }
    log(QStringLiteral("%1 %2 毫秒内没有完整的消息, 连接已断开").arg(peerText()).arg(m_idleTimeout));
    m_control->abort();
}

QString CServerTransferSocket::uploadFolder() const
{
    return QDir(m_folder).filePath(kUploadFolder);
}

bool CServerTransferSocket::hasConnection() const
{
    return m_control->isOpen();
}

bool CServerTransferSocket::isBusy() const
{
    return m_bSending || m_bReceiving;
}

QString CServerTransferSocket::peerText() const
{
    return QStringLiteral("%1:%2").arg(m_control->peerAddress().toString()).arg(m_control->peerPort());
}

void CServerTransferSocket::log(const QString &text)
{
    emit logLine(line(text));
}

QString CServerTransferSocket::peerText(const QTcpSocket *socket)
{
    bool v4 = false;
    const quint32 address = socket->peerAddress().toIPv4Address(&v4);
    return QStringLiteral("%1:%2")
        .arg(v4 ? QHostAddress(address).toString() : socket->peerAddress().toString())
        .arg(socket->peerPort());
}

void CServerTransferSocket::OnAcceptTransfer(QTcpSocket *socket)
{
    const QString from = peerText(socket);
    m_host = socket->peerAddress();
    m_announced.clear();
    m_control->Init(socket);
    watchIdle();
    emit logLine(QStringLiteral("%1已连接准备更新操作。 \t").arg(from));
}

void CServerTransferSocket::CloseAll()
{
    m_control->abort();
    if (m_bSending) {
        log(QStringLiteral("文件发送中断: %1").arg(m_sendingName));
    }
    if (m_bReceiving) {
        log(QStringLiteral("%1: %2, 传输已中断").arg(kReceiveFailed, m_receivingName));
    }
    // cleared first: the late reports of what is cut here are then ignored
    if (m_bSending) {
        m_hosts.endSending(m_sendingTo);
    }
    if (m_bReceiving) {
        m_hosts.setReceiving(false);
    }
    m_bSending = false;
    m_bReceiving = false;
    m_sender->abort();
    m_receiver->abort();
    m_bSending = false;
    m_bReceiving = false;
    m_announced.clear();
}

bool CServerTransferSocket::plainName(const QByteArray &text, QString *name, QString *reason)
{
    const CMessg probe(0, text);
    bool gbk = false;
    const QString n = probe.name(&gbk);
    if (!gbk) {
        *reason = QStringLiteral("文件名不是有效的 GBK 文本");
        return false;
    }
    if (!CPlainFileName::check(n, reason)) {
        return false;
    }
    if (n.compare(kConfigName, Qt::CaseInsensitive) == 0) {
        *reason = QStringLiteral("配置文件不提供");
        return false;
    }
    *name = n;
    return true;
}

bool CServerTransferSocket::servable(const QString &folder, const QByteArray &text, QString *path, qint64 *size,
                                     QString *reason)
{
    QString name;
    if (!plainName(text, &name, reason)) {
        return false;
    }
    const QString full = QDir(folder).filePath(name);
    const QFileInfo info(full);
    if (!info.exists()) {
        *reason = QStringLiteral("文件不存在");
        return false;
    }
    if (!info.isFile()) {
        *reason = QStringLiteral("不是普通文件");
        return false;
    }
    // a link may point anywhere: what it leads to must lie in the folder itself
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo target(info.canonicalFilePath());
    if (canonicalFolder.isEmpty() || target.absolutePath() != canonicalFolder) {
        *reason = QStringLiteral("文件不在程序文件夹中");
        return false;
    }
    if (info.size() > MaxFileSize) {
        *reason = QStringLiteral("文件超过 2 GB");
        return false;
    }
    QFile probe(full);
    if (!probe.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("%1: %2").arg(kOpenFailed, CErrorText::file(probe.error()));
        return false;
    }
    *path = full;
    *size = info.size();
    return true;
}

void CServerTransferSocket::reply(const CMessg &message, qint32 type)
{
    CMessg answer = message;
    answer.type = type;
    m_control->SendMessage(answer);
}

void CServerTransferSocket::OnReceive(const CMessg &message)
{
    watchIdle();
    switch (message.type) {
    case CMessg::ConnectedElsewhere:
    case CMessg::PeerClosed:
        m_control->CloseAll();
        break;
    case CMessg::RequestFile:
        onRequest(message);
        break;
    case CMessg::FileInfo:
        onFileInfo(message);
        break;
    case CMessg::Ready:
        onReady(message);
        break;
    default:
        break; // 0, 6, 7 and types of no meaning here
    }
}

void CServerTransferSocket::onRequest(const CMessg &message)
{
    const QString shown = message.name();
    if (isBusy() || m_hosts.sendingTo(m_control->peerAddress())) {
        reply(message, CMessg::Busy);
        log(QStringLiteral("请求 %1: 正在传输文件, 答复忙").arg(shown));
        return;
    }
    QString path;
    QString reason;
    qint64 size = 0;
    if (!servable(m_folder, message.text, &path, &size, &reason)) {
        m_announced.clear();
        reply(message, CMessg::NotFound);
        log(QStringLiteral("请求 %1 被拒绝: %2").arg(shown, reason));
        return;
    }
    m_announced = message.text;
    m_strFilePath = path;
    m_control->SendMessage(CMessg(CMessg::FileInfo, message.text, qint32(size)));
    log(QStringLiteral("请求 %1: %2 字节").arg(shown).arg(size));
}

void CServerTransferSocket::onReady(const CMessg &message)
{
    if (isBusy() || m_announced.isNull() || message.text != m_announced ||
        m_hosts.sendingTo(m_control->peerAddress())) {
        log(QStringLiteral("准备就绪消息 %1 不对应刚才提供的文件, 不予处理").arg(message.name()));
        return;
    }
    m_announced.clear(); // one send per announcement
    m_bSending = true;
    m_sendingName = message.name();
    m_sendingTo = m_control->peerAddress();
    m_hosts.startSending(m_sendingTo);
    m_idle->stop();
    m_sender->start(m_strFilePath, m_sendingTo, m_dataPort, qMin(m_connectTimeout, transferLimit()));
}

void CServerTransferSocket::onSendFinished(bool ok, qint64 bytes, const QString &error)
{
    if (!m_bSending) {
        return;
    }
    m_bSending = false;
    m_hosts.endSending(m_sendingTo);
    watchIdle(ok);
    if (ok) {
        log(QStringLiteral("文件发送完毕: %1, %2 字节").arg(m_sendingName).arg(bytes));
    } else {
        log(QStringLiteral("文件发送失败: %1, 已发送 %2 字节: %3").arg(m_sendingName).arg(bytes).arg(error));
        if (error.startsWith(kOpenFailed)) {
            emit notice(kOpenFailed, QString(), true);
        }
    }
    endIfIdle();
}

void CServerTransferSocket::refuseUpload(const CMessg &message, const QString &reason)
{
    reply(message, CMessg::NotFound);
    log(QStringLiteral("上传 %1 被拒绝: %2").arg(message.name(), reason));
}

void CServerTransferSocket::onFileInfo(const CMessg &message)
{
    const QString shown = message.name();
    // the server's data port takes one upload at a time
    if (isBusy() || m_hosts.receiving() || m_hosts.sendingTo(m_control->peerAddress())) {
        reply(message, CMessg::Busy);
        log(QStringLiteral("上传 %1: 正在传输文件, 答复忙").arg(shown));
        return;
    }
    QString name;
    QString reason;
    if (!plainName(message.text, &name, &reason)) {
        refuseUpload(message, reason);
        return;
    }
    // the upload folder is entered from the program folder without following a link and held open
    // from here on: the file is made in this very folder, whatever upload/ is made to be meanwhile
    CHeldFolder folder;
    if (!folder.open(m_folder, kUploadFolder, true, &reason)) {
        refuseUpload(message, reason);
        return;
    }
    struct stat existing {};
    if (::fstatat(folder.fd(), QFile::encodeName(name).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            refuseUpload(message, QStringLiteral("目标是符号链接"));
            return;
        }
        if (!S_ISREG(existing.st_mode)) {
            refuseUpload(message, QStringLiteral("目标不是普通文件"));
            return;
        }
    }
    if (message.size > folder.bytesAvailable()) {
        refuseUpload(message, QStringLiteral("磁盘空间不足"));
        return;
    }
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    QString qtReason;
    // on the address the peer reached: the peer sends there, and the port stays free on the others
    if (!m_receiver->listen(std::move(folder), name, message.size, m_dataPort, m_control->peerAddress(),
                            transferLimit(), &error, &qtReason, m_control->localAddress())) {
        const QString text = CVostrelDlg::SocketErrorText(error);
        log(QStringLiteral("上传 %1: 数据端口 %2 无法侦听: %3 (%4)").arg(shown).arg(m_dataPort).arg(text, qtReason));
        emit notice(text, kError, true);
        return;
    }
    m_bReceiving = true;
    m_hosts.setReceiving(true);
    m_receivingName = name;
    m_idle->stop();
    reply(message, CMessg::Ready);
    log(QStringLiteral("上传 %1: %2 字节, 等待数据连接").arg(shown).arg(message.size));
}

void CServerTransferSocket::onReceiveFinished(bool ok, qint64 bytes, const QString &error)
{
    if (!m_bReceiving) {
        return;
    }
    m_bReceiving = false;
    m_hosts.setReceiving(false);
    watchIdle(ok);
    // the activity log only: a box per upload would let any host of the network stack them up
    if (ok) {
        log(QStringLiteral("%1: %2, %3 字节").arg(kReceived, m_receivingName).arg(bytes));
    } else {
        log(QStringLiteral("%1: %2: %3").arg(kReceiveFailed, m_receivingName, error));
    }
    endIfIdle();
}
