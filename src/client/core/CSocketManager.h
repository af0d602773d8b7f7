#pragma once

#include "CSocketComm.h"

#include <QByteArray>
#include <QPointer>

class CLinkSink;
class QObject;

// The client's link handler: hands the log-in of "MSG-LINK" answers and the "MSG-HEART" echoes
// to its sink; every other datagram is dropped.
class CSocketManager : public CSocketComm
{
public:
    explicit CSocketManager(CLinkSink *sink);
    ~CSocketManager() override;

    // A window told of link events: its slot socketEvent(int) is queued on its own thread with the
    // event code. Set it before the link starts; the client sets none.
    void SetMessageWindow(QObject *window) { m_pMsgCtrl = window; }
    QObject *GetMessageWindow() const { return m_pMsgCtrl; }
    // Shows the log-in name a link record carries (UI thread).
    static void DisplayData(const QByteArray &record);

protected:
    void OnDataReceived(const char *buffer, qint64 length) override;
    void OnEvent(int code) override;

private:
    CLinkSink *m_pSink;
    QPointer<QObject> m_pMsgCtrl;
};
