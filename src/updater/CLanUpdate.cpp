#include "CLanUpdate.h"

#include "CProfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

namespace {
const auto kIndexName = QStringLiteral("jxcupdate.ini");
const auto kUpdateFolder = QStringLiteral("update");
const auto kConfirmTitle = QStringLiteral("用户确认");
const auto kIndexTimeout = QStringLiteral("获取配置文件超时!操作被取消");
const auto kIndexUnreadable = QStringLiteral("列表文件下载失败!");
const auto kIndexNotSaved = QStringLiteral("列表文件保存失败: %1");
const auto kDownloading = QStringLiteral("正在下载...");
const auto kDownloaded = QStringLiteral("下载完成");
const auto kDownloadFailed = QStringLiteral("下载失败");
const auto kInstalling = QStringLiteral("正在覆盖...");
const auto kInstalled = QStringLiteral("已更新...");
const auto kInstallFailed = QStringLiteral("覆盖失败");
const auto kAborted = QStringLiteral("升级已中止!");
const auto kEnded = QStringLiteral("升级已结束!");
const auto kIncomplete = QStringLiteral("升级未完成!");
const auto kAddressNotWritten = QStringLiteral("服务器地址未能保存: %1");
} // namespace

CLanUpdate::CLanUpdate(const CUpdateSettings &settings, QObject *parent)
    : CUpdateRoad(settings, parent)
    , m_indexTimer(new QTimer(this))
    , m_queueTimer(new QTimer(this))
{
    connect(m_indexTimer, &QTimer::timeout, this, &CLanUpdate::onIndexTick);
    connect(m_queueTimer, &QTimer::timeout, this, &CLanUpdate::onQueueTick);
}

CLanUpdate::~CLanUpdate()
{
    if (m_transfer) {
        m_transfer->disconnect(this);
        m_transfer->CloseAll();
    }
}

QString CLanUpdate::updateFolder() const
{
    return QDir(settings().programFolder).filePath(kUpdateFolder) + QLatin1Char('/');
}

void CLanUpdate::run()
{
    // the sockets are made here, on the thread the road runs on
    m_transfer = new CUpdateTransferSocket(updateFolder(), settings().dataPort, this);
    m_transfer->setTimeouts(settings().connectTimeoutMs, settings().stallTimeoutMs);
    connect(m_transfer, &CUpdateTransferSocket::connected, this, &CLanUpdate::onConnected);
    connect(m_transfer, &CUpdateTransferSocket::fileReceived, this, &CLanUpdate::onFileReceived);
    connect(m_transfer, &CUpdateTransferSocket::failed, this, &CLanUpdate::onFailed);
    connect(m_transfer, &CUpdateTransferSocket::listening, this, &CLanUpdate::dataPortListening);
    m_indexTimer->setInterval(settings().tickMs);
    m_queueTimer->setInterval(settings().tickMs);
    m_phase = Phase::Connecting;
    m_transfer->connectTo(settings().serverIp, settings().controlPort);
}

void CLanUpdate::onConnected()
{
    if (stopRequested()) {
        abortRun();
        return;
    }
    // the server has answered at this address: the next start offers it again
    if (!settings().configPath.isEmpty()) {
        CProfile profile(settings().configPath);
        if (!profile.writeString(QStringLiteral("Update"), QStringLiteral("SevIP"), settings().serverIp)) {
            addStatusRow(kAddressNotWritten.arg(profile.errorString()));
        }
    }
    m_phase = Phase::Index;
    m_ticks = 0;
    m_indexReceived = false;
    m_transfer->RequestFile(kIndexName);
    m_indexTimer->start();
}

void CLanUpdate::onFailed(CUpdateTransferSocket::Failure failure, const QString &detail)
{
    if (m_phase == Phase::Installing || m_phase == Phase::Done) {
        return; // everything needed has arrived; the connection is no longer used
    }
    QString text = CUpdateTransferSocket::text(failure);
    if (!detail.isEmpty()) {
        text += QLatin1Char('\n') + detail;
    }
    const Prompt kind = failure == CUpdateTransferSocket::Failure::Refused ? Prompt::Warning : Prompt::Error;
    if (failure == CUpdateTransferSocket::Failure::ConnectFailed) {
        m_phase = Phase::Done;
        prompt(kind, text);
        finish(false);
        return;
    }
    abortRun(text, kind);
}

void CLanUpdate::onFileReceived(const QString &name, qint64 bytes)
{
    Q_UNUSED(bytes);
    m_received << name;
    if (m_phase == Phase::Index) {
        m_indexReceived = true;
        return;
    }
    if (!m_queue.isEmpty()) {
        m_queue.removeFirst();
    }
    setActionFor(name, kDownloaded);
    pause(200);
}

void CLanUpdate::onIndexTick()
{
    ++m_ticks;
    if (stopRequested()) {
        abortRun();
        return;
    }
    if (m_indexReceived) {
        m_indexTimer->stop();
        processServerIndex();
        return;
    }
    if (m_ticks >= settings().indexTicks) {
        m_indexTimer->stop();
        prompt(Prompt::Information, kIndexTimeout, kConfirmTitle);
        abortRun();
    }
}

void CLanUpdate::processServerIndex()
{
    const QString listedPath = settings().programFolder + kIndexName;
    QFile received(updateFolder() + kIndexName);
    QSaveFile copy(listedPath);
    if (!received.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) ||
        copy.write(received.readAll()) != received.size() || !copy.commit()) {
        addStatusRow(kIndexNotSaved.arg(copy.errorString()));
        abortRun();
        return;
    }
    const CUpdateIndex index = CUpdateIndex::read(listedPath);
    if (!index.isReadable()) {
        addStatusRow(kIndexUnreadable);
        abortRun();
        return;
    }
    m_listed = listEntries(index);
    listInvalidNames(index);
    pause(1000);
    if (stopRequested()) {
        abortRun();
        return;
    }
    m_queue.clear();
    for (const ListedEntry &listed : std::as_const(m_listed)) {
        // a name listed twice is fetched once
        if (CUpdateIndex::needsFetch(listed.status) && !m_queue.contains(listed.entry.name)) {
            m_queue << listed.entry.name;
        }
    }
    m_phase = Phase::Fetching;
    m_queueTimer->start();
}

void CLanUpdate::onQueueTick()
{
    if (stopRequested()) {
        abortRun();
        return;
    }
    if (m_transfer->isBusy()) {
        return;
    }
    if (m_queue.isEmpty()) {
        m_queueTimer->stop();
        replaceFiles();
        return;
    }
    const QString name = m_queue.constFirst();
    setActionFor(name, kDownloading);
    if (!m_transfer->RequestFile(name)) {
        abortRun(CUpdateTransferSocket::text(CUpdateTransferSocket::Failure::ConnectionLost));
    }
}

void CLanUpdate::replaceFiles()
{
    m_phase = Phase::Installing;
    m_transfer->CloseAll(); // everything has arrived
    pause(1000);
    QSet<QString> done;
    bool complete = true;
    for (const ListedEntry &listed : std::as_const(m_listed)) {
        const QString &name = listed.entry.name;
        if (!CUpdateIndex::needsFetch(listed.status) || done.contains(name)) {
            continue;
        }
        if (stopRequested()) {
            abortRun();
            return;
        }
        done.insert(name);
        setActionFor(name, kInstalling);
        pause(1000);
        QString error;
        const Installed installed = installEntry(listed.entry, updateFolder() + name, &error);
        if (installed == Installed::ReplacedSelf) {
            setActionFor(name, kInstalled);
            m_phase = Phase::Done;
            finish(true);
            return;
        }
        const bool ok = installed == Installed::Ok;
        setActionFor(name, ok ? kInstalled : kInstallFailed);
        complete = complete && ok;
        pause(500);
    }
    m_phase = Phase::Done;
    addStatusRow(complete ? kEnded : kIncomplete);
    finish(complete);
}

void CLanUpdate::setActionFor(const QString &name, const QString &text)
{
    for (const ListedEntry &listed : std::as_const(m_listed)) {
        if (listed.entry.name == name) {
            setAction(listed.row, text);
        }
    }
}

void CLanUpdate::abortRun(const QString &reason, Prompt kind)
{
    if (m_phase == Phase::Done) {
        return;
    }
    if (m_phase == Phase::Fetching && !m_queue.isEmpty()) {
        setActionFor(m_queue.constFirst(), kDownloadFailed); // the file being fetched did not arrive
    }
    m_phase = Phase::Done;
    m_indexTimer->stop();
    m_queueTimer->stop();
    if (m_transfer) {
        m_transfer->CloseAll();
    }
    if (!reason.isEmpty()) {
        prompt(kind, reason);
    }
    addStatusRow(kAborted);
    finish(false);
}
