#include "CSocketManager.h"

#include "CLinkRecord.h"
#include "CQVSoftApp.h"

CSocketManager::CSocketManager(CQVSoftApp *app)
    : m_pApp(app)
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
    if (length != CLinkRecord::Size || !m_pApp)
        return;
    const QByteArray datagram(buffer, CLinkRecord::Size);
    if (CLinkRecord::hasTag(datagram, CLinkRecord::TagLink)) {
        const CLinkRecord r = CLinkRecord::fromBytes(datagram);
        m_pApp->TakeLinkAnswer(r.dbServer, r.dbUser, r.dbPassword);
    } else if (CLinkRecord::hasTag(datagram, CLinkRecord::TagHeart)) {
        m_pApp->TakeHeartbeatEcho();
    }
}

void CSocketManager::OnEvent(int)
{
}
