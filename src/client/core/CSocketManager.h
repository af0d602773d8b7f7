#pragma once

#include "CSocketComm.h"

class CQVSoftApp;

// The client's link handler: takes the log-in of "MSG-LINK" answers and the "MSG-HEART" echoes
// into the application object; every other datagram is dropped.
class CSocketManager : public CSocketComm
{
public:
    explicit CSocketManager(CQVSoftApp *app);
    ~CSocketManager() override;

protected:
    void OnDataReceived(const char *buffer, qint64 length) override;
    void OnEvent(int code) override;

private:
    CQVSoftApp *m_pApp;
};
