#pragma once

#include <QString>

// One entry of the on-line client table; free while its address is empty.
struct CClientSlot
{
    QString wanAddress; // external address: not known on a local network, always empty
    QString hostName;   // from the client's record, for display only
    QString address;    // dotted IPv4 address of the sender
    QString port;       // sender's UDP port, decimal
    QString status;     // "正常" or "脱机"
    int age = 0;        // seconds since the last record from this address

    bool isFree() const { return address.isEmpty(); }
};
