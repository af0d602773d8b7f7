#include "CSocketManager.h"

#include "CLinkRecord.h"
#include "CLinkSink.h"
#include "CPrompts.h"

#include <QMetaObject>

CSocketManager::CSocketManager(CLinkSink *sink)
    : m_pSink(sink)
{
}

CSocketManager::~CSocketManager()
{
    // the receive thread calls back into this object: stop it before the object goes
    StopComm();
}

void CSocketManager::OnDataReceived(const char *buffer, qint64 length)
{
    // only whole records count; a short or long datagram is not ours
    if (length != CLinkRecord::Size || !m_pSink) {
        return;
    }
    const QByteArray datagram(buffer, CLinkRecord::Size);
    if (CLinkRecord::hasTag(datagram, CLinkRecord::TagLink)) {
        m_pSink->TakeLinkAnswer(CLinkRecord::fromBytes(datagram));
    } else if (CLinkRecord::hasTag(datagram, CLinkRecord::TagHeart)) {
        m_pSink->TakeHeartbeatEcho();
    }
}

void CSocketManager::OnEvent(int code)
{
    // called on the receive thread: the window hears of it on its own thread
    QObject *window = m_pMsgCtrl.data();
    if (!window || window->metaObject()->indexOfSlot("socketEvent(int)") < 0) {
        return;
    }
    QMetaObject::invokeMethod(window, "socketEvent", Qt::QueuedConnection, Q_ARG(int, code));
}

void CSocketManager::DisplayData(const QByteArray &record)
{
    if (record.size() != CLinkRecord::Size) {
        return;
    }
    CPrompts::instance().information(CLinkRecord::fieldText(record, CLinkRecord::DbUser));
}
