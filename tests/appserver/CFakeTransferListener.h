#pragma once

#include "CTransferListener.h"

// Stands in for the file-transfer side: counts the calls, fails on request.
class CFakeTransferListener : public CTransferListener
{
public:
    bool listen(QString *error) override
    {
        ++listenCalls;
        if (failWith.isEmpty()) {
            listening = true;
            return true;
        }
        if (error) {
            *error = failWith;
        }
        return false;
    }
    void close() override
    {
        ++closeCalls;
        listening = false;
    }
    bool isListening() const override { return listening; }

    QString failWith;
    bool listening = false;
    int listenCalls = 0;
    int closeCalls = 0;
};
