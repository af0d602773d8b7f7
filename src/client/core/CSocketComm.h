#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

// A datagram socket connected to one peer, with a receive thread that polls it every 100 ms and
// hands each datagram to OnDataReceived. Only the owning (UI) thread opens, stops and closes it.
class CSocketComm
{
public:
    enum Event { EventConnectionDropped = 2 };

    CSocketComm();
    virtual ~CSocketComm();
    CSocketComm(const CSocketComm &) = delete;
    CSocketComm &operator=(const CSocketComm &) = delete;

    // Opens a socket of family/type bound to INADDR_ANY:0 and connects it to address:service.
    // False when already open, the address does not resolve, or the port is not 1..65535.
    bool ConnectTo(const QString &address, const QString &service, int family, int type);
    bool WatchComm();                          // starts the receive thread on an open socket
    void StopComm();                           // stops and joins the thread, then closes the socket
    bool IsOpen() const { return m_socket >= 0; }
    bool IsStarted() const { return m_thread.joinable(); }
    int GetSocket() const { return m_socket; }
    quint16 GetLocalPort() const;              // the bound local port, 0 when closed

    // Waits up to timeoutMs (-1: no limit) for a datagram: bytes read, 0 on time-out, -1 on error.
    qint64 ReadComm(char *buffer, qint64 size, int timeoutMs);
    // Sends one datagram to the connected peer; false when closed, not writable within 1 ms or refused.
    bool WriteComm(const QByteArray &datagram);

    // This computer's host name (its canonical name when the resolver knows one), empty on failure.
    static QString GetLocalName();
    // An IPv4 address in host byte order: dotted text, else the first IPv4 address of a host name;
    // INADDR_NONE (0xffffffff) when it does not resolve (except "255.255.255.255" itself).
    static quint32 GetIPAddress(const QString &address);
    // A port from decimal text ("5000.9" reads 5000) or a service name; 0 when unknown or out of range.
    static quint16 GetPortNumber(const QString &service);

protected:
    virtual void OnDataReceived(const char *buffer, qint64 length);
    virtual void OnEvent(int code);
    void Run();                                // the receive loop

private:
    void CloseComm();

    int m_socket = -1;
    std::thread m_thread;
    std::atomic_bool m_stop{false};
};
