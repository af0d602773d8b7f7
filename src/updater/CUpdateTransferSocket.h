#pragma once

#include "CMessg.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class CFileReceiver;
class CTransferSocket;
class QTcpSocket;
class QTimer;

// The update tool's end of the file transfer: the control connection to the application server,
// one request at a time, and the data connection of each file, received into one folder.
class CUpdateTransferSocket : public QObject
{
    Q_OBJECT
public:
    // Why the exchange cannot go on; text() gives what the user is shown.
    enum class Failure {
        ConnectFailed,
        Refused,            // 6
        Busy,               // 8
        ConnectedElsewhere, // 1
        PeerClosed,         // 2
        ConnectionLost,     // the control connection closed or broke the protocol
        ReceiveFailed       // an announcement that does not fit the request, or a missing, stalled or short file
    };
    static QString text(Failure failure);

    CUpdateTransferSocket(const QString &receiveFolder, quint16 dataPort, QObject *parent = nullptr);
    ~CUpdateTransferSocket() override;

    void setTimeouts(int connectMs, int stallMs);
    // Connects to the server's control port; connected() or failed(ConnectFailed) follows, never
    // from within this call.
    void connectTo(const QString &address, quint16 port);
    bool isConnected() const;
    // Asks for one file into receiveFolder + name; false while a request is outstanding or
    // without a connection.
    bool RequestFile(const QString &name);
    bool isBusy() const { return m_bBusy; }
    QString currentFile() const { return m_strCurFile; }
    // Closes the control connection and drops a file in progress; no failure is reported after it.
    void CloseAll();

signals:
    void connected();
    // The data port listens for the file just announced; the ready message goes out next.
    void listening(const QString &name, qint64 size);
    // The file is in place with exactly the announced size.
    void fileReceived(const QString &name, qint64 bytes);
    // The exchange has ended (the connection is closed); detail may add the reason.
    void failed(CUpdateTransferSocket::Failure failure, const QString &detail);

private:
    void OnReceive(const CMessg &message);
    void onFileInfo(const CMessg &message);
    void onReceiveFinished(bool ok, qint64 bytes, const QString &error);
    void watchStall();
    void fail(Failure failure, const QString &detail = {});
    void dropReceiver();

    QString m_folder;
    quint16 m_dataPort;
    int m_connectTimeout = 5000;
    int m_stallTimeout = 30000;
    CTransferSocket *m_control;
    QPointer<QTcpSocket> m_connecting;
    QPointer<CFileReceiver> m_receiver;
    QTimer *m_connectTimer;
    QTimer *m_stallTimer;
    QElapsedTimer m_sinceProgress;
    qint64 m_lastCount = 0;
    QByteArray m_requested; // the name as it went out, so the announcement must echo it
    QString m_strCurFile;
    QString m_strRecvPath;
    qint32 m_nRecvSize = 0;
    bool m_bBusy = false;
    bool m_open = false; // failures are reported only while this is set
};
