#pragma once

#include <QHostAddress>
#include <QSet>

// What the peers of the file service share: the hosts a file is being sent to (a host has one data
// port, so it takes one send at a time, whichever of its connections asked and also after that
// connection went), and the server's own data port, on which one announced upload at a time listens.
class CTransferHosts
{
public:
    bool sendingTo(const QHostAddress &host) const { return m_sending.contains(host); }
    void startSending(const QHostAddress &host) { m_sending.insert(host); }
    void endSending(const QHostAddress &host) { m_sending.remove(host); }

    bool receiving() const { return m_receiving; }
    void setReceiving(bool receiving) { m_receiving = receiving; }

private:
    QSet<QHostAddress> m_sending;
    bool m_receiving = false;
};
