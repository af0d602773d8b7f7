#include "CUpdateRoad.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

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
