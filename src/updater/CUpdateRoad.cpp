#include "CUpdateRoad.h"

#include "CUpdateFiles.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {
const QString kInvalidName = QStringLiteral("文件名无效: %1");
const QString kSelfReplace = QStringLiteral("升级工具将关闭进行更新。");
const QString kSelfReplaceTitle = QStringLiteral("用户确认");
const QString kSelfReplaceFailed = QStringLiteral("err!");
} // namespace

CUpdateRoad::CUpdateRoad(const CUpdateSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

CUpdateRoad::~CUpdateRoad() = default;

void CUpdateRoad::requestStop()
{
    m_stop.storeRelease(1);
}

bool CUpdateRoad::stopRequested() const
{
    return m_stop.loadAcquire() != 0;
}

QString CUpdateRoad::rowName(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}

QString CUpdateRoad::rowStatus(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).status : QString();
}

QString CUpdateRoad::rowAction(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).action : QString();
}

QStringList CUpdateRoad::statusRows() const
{
    QStringList texts;
    for (const Row &row : m_rows) {
        if (row.statusRow) {
            texts << row.name;
        }
    }
    return texts;
}

int CUpdateRoad::addRow(const QString &name, const QString &version, const QString &status)
{
    m_rows.append(Row{name, version, status, QString(), false});
    const int row = int(m_rows.size()) - 1;
    emit rowAdded(row, name, version, status);
    return row;
}

void CUpdateRoad::setAction(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    m_rows[row].action = text;
    emit actionChanged(row, text);
}

int CUpdateRoad::addStatusRow(const QString &text)
{
    m_rows.append(Row{text, QString(), QString(), QString(), true});
    const int row = int(m_rows.size()) - 1;
    emit statusRowAdded(row, text);
    pause(500);
    return row;
}

void CUpdateRoad::pause(int ms)
{
    if (!m_settings.pacing || ms <= 0 || stopRequested()) {
        return;
    }
    // Sliced, so that a stop request ends the wait soon and the thread's sockets keep working.
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    while (!deadline.hasExpired() && !stopRequested()) {
        QTimer::singleShot(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime())), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void CUpdateRoad::prompt(Prompt kind, const QString &text, const QString &title)
{
    emit promptRequested(int(kind), text, title);
}

void CUpdateRoad::requestClose()
{
    emit closeRequested();
}

void CUpdateRoad::finish(bool ok)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    emit finished(ok);
}

QList<CUpdateRoad::ListedEntry> CUpdateRoad::listEntries(const CUpdateIndex &index, int pauseMs)
{
    QList<ListedEntry> listed;
    for (const CUpdateEntry &entry : index.entries()) {
        const QString status = CUpdateIndex::statusOf(m_settings.programFolder, entry);
        listed.append(ListedEntry{addRow(entry.name, entry.version, status), entry, status});
        pause(pauseMs);
    }
    return listed;
}

void CUpdateRoad::listInvalidNames(const CUpdateIndex &index)
{
    for (const QString &name : index.invalidNames()) {
        addStatusRow(kInvalidName.arg(name));
    }
}

CUpdateRoad::Installed CUpdateRoad::installEntry(const CUpdateEntry &entry, const QString &fetched, QString *error)
{
    error->clear();
    const bool program = entry.kind == CUpdateEntry::Program;
    // a program of another version would be fetched again on every run
    if (program && !CUpdateFiles::markerMatches(fetched, entry.version)) {
        return Installed::WrongVersion;
    }
    if (program && entry.name == QFileInfo(m_settings.runningProgram).fileName()) {
        prompt(Prompt::Information, kSelfReplace, kSelfReplaceTitle);
        if (CUpdateFiles::selfReplace(fetched, m_settings.runningProgram, m_settings.startReplacement, error)) {
            requestClose();
            return Installed::ReplacedSelf;
        }
        prompt(Prompt::Error, error->isEmpty() ? kSelfReplaceFailed : kSelfReplaceFailed + QLatin1Char('\n') + *error);
        error->clear();
        return Installed::Failed;
    }
    return CUpdateFiles::installFile(fetched, m_settings.programFolder + entry.name, program, error)
        ? Installed::Ok
        : Installed::Failed;
}
