#pragma once

#include <QObject>
#include <QString>

class CServerTransferSocket;
class QTcpServer;

// The file-transfer side in its own thread: the control listener and the one transfer socket
// with its data connections, created, served and closed there.
class CTransferWorker : public QObject
{
    Q_OBJECT
public:
    CTransferWorker(const QString &folder, quint16 dataPort);
    ~CTransferWorker() override;

    void setTimeouts(int connectMs, int idleMs);
    // Called in the transfer thread only.
    bool listen(quint16 port, QString *error);
    void closeAll();
    quint16 port() const;

signals:
    void logLine(const QString &text);
    void notice(const QString &text, const QString &title, bool error);

private:
    void OnAccept();

    QTcpServer *m_server = nullptr;
    CServerTransferSocket *m_transfer;
};
