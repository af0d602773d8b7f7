#pragma once

#include "CUpdateIndex.h"
#include "CUpdateRoad.h"
#include "CUpdateTransferSocket.h"

#include <QList>
#include <QStringList>

class QTimer;

// The LAN road of the update tool: the index and then every missing or older file come from the
// application server's program folder into update/, and only when all of them have arrived are
// they installed, so a release is never installed by halves.
class CLanUpdate : public CUpdateRoad
{
    Q_OBJECT
public:
    explicit CLanUpdate(const CUpdateSettings &settings, QObject *parent = nullptr);
    ~CLanUpdate() override;
    void run() override;

    // The files this run received, in order (the index first).
    QStringList receivedNames() const { return m_received; }

signals:
    // The data port listens for the named file, just before the server is told to send it.
    void dataPortListening(const QString &name);

private:
    enum class Phase {
        Idle,
        Connecting,
        Index,
        Fetching,
        Installing,
        Done
    };

    void onConnected();
    void onFileReceived(const QString &name, qint64 bytes);
    void onFailed(CUpdateTransferSocket::Failure failure, const QString &detail);
    void onIndexTick();
    void onQueueTick();
    void processServerIndex();
    void replaceFiles();
    void setActionFor(const QString &name, const QString &text);
    void abortRun(const QString &reason = {}, Prompt kind = Prompt::Error);
    QString updateFolder() const;

    CUpdateTransferSocket *m_transfer = nullptr;
    QTimer *m_indexTimer;
    QTimer *m_queueTimer;
    Phase m_phase = Phase::Idle;
    int m_ticks = 0;
    bool m_indexReceived = false;
    QList<ListedEntry> m_listed;
    QStringList m_queue; // names still to fetch; the first stays until its file has arrived
    QStringList m_received;
};
