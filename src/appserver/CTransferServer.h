#pragma once

#include "CTransferListener.h"

#include <QObject>
#include <QString>

class CPrompts;
class CTransferWorker;
class QThread;

// The server's file transfer for the update tool: the control port (5050) and the data port
// of the requesters (5060), serving the program folder. The sockets live in a thread of their
// own; log lines and messages for the user arrive on this object's thread.
class CTransferServer : public QObject, public CTransferListener
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultControlPort = 5050;
    static constexpr quint16 DefaultDataPort = 5060;

    // folder is the program folder that is served; uploads go to its upload folder.
    explicit CTransferServer(const QString &folder, quint16 controlPort = DefaultControlPort,
                             quint16 dataPort = DefaultDataPort, QObject *parent = nullptr);
    ~CTransferServer() override;

    bool listen(QString *error) override;
    void close() override;
    bool isListening() const override { return m_worker != nullptr; }

    // The control port bound (the given one, or the one picked for 0); 0 when not listening.
    quint16 port() const { return m_port; }
    QString folder() const { return m_folder; }
    // Shorter waits for tests: the connect of a send, and the idle limit of a silent peer
    // (CServerTransferSocket::IdleTimeout); taken at the next listen().
    void setTimeouts(int connectMs, int idleMs);
    // The least average rate of an upload after its grace (CServerTransferSocket::MinUploadRate);
    // taken at the next listen().
    void setUploadRate(qint64 minBytesPerSecond, int graceMs);
    // Where messages for the user go; not owned. Without one, CPrompts::instance().
    void setPrompts(CPrompts *prompts) { m_prompts = prompts; }

signals:
    void logLine(const QString &text);

private:
    void showNotice(const QString &text, const QString &title, bool error);
    void endThread();

    QString m_folder;
    quint16 m_controlPort;
    quint16 m_dataPort;
    quint16 m_port = 0;
    int m_connectTimeout;
    int m_idleTimeout;
    qint64 m_minUploadRate;
    int m_uploadGrace;
    CPrompts *m_prompts = nullptr;
    QThread *m_thread = nullptr;
    CTransferWorker *m_worker = nullptr;
};
