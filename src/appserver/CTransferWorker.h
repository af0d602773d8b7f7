#pragma once

#include "CTransferHosts.h"

#include <QList>
#include <QObject>
#include <QString>

class CServerTransferSocket;
class QTcpServer;
class QTcpSocket;

// The file-transfer side in its own thread: the control listener and one transfer socket per
// connected peer with its data connections, created, served and closed there.
class CTransferWorker : public QObject
{
    Q_OBJECT
public:
    // Peers served at once; the next is told 1 and closed until one of them has gone.
    static constexpr int MaxPeers = 8;
    // Of those, the places one host may hold; its next connection is told 8 and closed, so that
    // no single host takes the places of the others.
    static constexpr int MaxPeersPerHost = 2;

    CTransferWorker(const QString &folder, quint16 dataPort);
    ~CTransferWorker() override;

    void setTimeouts(int connectMs, int idleMs);
    void setUploadRate(qint64 minBytesPerSecond, int graceMs);
    // Called in the transfer thread only.
    bool listen(quint16 port, QString *error);
    void closeAll();
    quint16 port() const;

signals:
    void logLine(const QString &text);
    void notice(const QString &text, const QString &title, bool error);

private:
    void OnAccept();
    void refuse(QTcpSocket *socket, qint32 type, const QString &why);
    int placesOf(const QHostAddress &host) const;

    QString m_folder;
    quint16 m_dataPort;
    int m_connectTimeout;
    int m_idleTimeout;
    qint64 m_minUploadRate;
    int m_uploadGrace;
    QTcpServer *m_server = nullptr;
    CTransferHosts m_hosts;
    QList<CServerTransferSocket *> m_peers;
};
