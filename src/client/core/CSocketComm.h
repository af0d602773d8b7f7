#pragma once

#include <QByteArray>
#include <QString>

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A datagram socket connected to one peer, with a receive thread that polls it every 100 ms and
// hands each datagram to OnDataReceived. Only the owning (UI) thread opens, stops and closes it.
// Besides that connected mode it knows an unconnected one (smart addressing, or a broadcast
// destination) that talks to a list of peers, and listening stream sockets; the client's link
// uses none of these.
class CSocketComm
{
public:
    enum Event {
        EventConnectionDropped = 2
    };

    CSocketComm();
    virtual ~CSocketComm();
    CSocketComm(const CSocketComm &) = delete;
    CSocketComm &operator=(const CSocketComm &) = delete;

    // Opens a socket of family/type bound to INADDR_ANY:0 and connects it to address:service.
    // False when already open, the address does not resolve, or the port is not 1..65535.
    bool ConnectTo(const QString &address, const QString &service, int family, int type);
    bool WatchComm(); // starts the receive thread on an open socket
    void StopComm();  // stops and joins the thread, then closes the socket
    bool IsOpen() const { return m_socket >= 0; }
    bool IsStarted() const { return m_thread.joinable(); }
    int GetSocket() const { return m_socket; }
    quint16 GetLocalPort() const; // the bound local port, 0 when closed

    // Waits up to timeoutMs (-1: no limit) for a datagram: bytes read, 0 on time-out, -1 on error.
    // Unconnected, the sender joins the peer list.
    qint64 ReadComm(char *buffer, qint64 size, int timeoutMs);
    // Sends one datagram to the connected peer (unconnected: to every listed peer); false when
    // closed, not writable within 1 ms or refused.
    bool WriteComm(const QByteArray &datagram);

    // Smart addressing leaves a datagram socket unconnected: ConnectTo lists the destination as a
    // peer, every sender that is read joins the list, and writes go to all of them. Only while closed.
    bool SetSmartAddressing(bool on);
    bool IsSmartAddressing() const { return m_smartAddressing; }
    bool IsBroadcast() const { return m_broadcast; } // destination was 255.255.255.255
    bool AddToList(const sockaddr_in &peer);         // false when listed already
    bool RemoveFromList(const sockaddr_in &peer);    // false when not listed
    std::vector<sockaddr_in> Peers() const;
    int SendToPeers(const QByteArray &datagram); // datagrams sent, one per listed peer at most

    // A socket bound to service (a port, "0" for any) of every local address; a stream socket
    // listens. False when already open or the service is unknown.
    bool CreateSocket(const QString &service, int family, int type);
    // Waits up to timeoutMs (-1: no limit) for a connection on a listening socket: the accepted
    // descriptor (the caller closes it), -1 on time-out or error.
    int WaitForConnection(int timeoutMs);
    bool GetSockName(sockaddr_in *address) const; // the socket's own address

    // This computer's host name (its canonical name when the resolver knows one), empty on failure.
    static QString GetLocalName();
    // The same into a caller's buffer with its NUL; false with errno EINVAL for no buffer and
    // ERANGE when the name does not fit.
    static bool GetLocalName(char *buffer, int size);
    // The dotted IPv4 address this computer's name resolves to, empty when it resolves to none.
    static QString GetLocalAddress();
    // An IPv4 socket address from a host (dotted or name) and a service; false when either is unknown.
    static bool GetAddressFromName(const QString &host, const QString &service, sockaddr_in *address);
    // An IPv4 address in host byte order: dotted text, else the first IPv4 address of a host name;
    // INADDR_NONE (0xffffffff) when it does not resolve (except "255.255.255.255" itself).
    static quint32 GetIPAddress(const QString &address);
    // A port from decimal text ("5000.9" reads 5000) or a service name; 0 when unknown or out of range.
    static quint16 GetPortNumber(const QString &service);

protected:
    virtual void OnDataReceived(const char *buffer, qint64 length);
    virtual void OnEvent(int code);
    virtual void Run(); // the receive loop (receive thread)

private:
    void CloseComm();
    bool connected() const { return !m_smartAddressing && !m_broadcast; }

    int m_socket = -1;
    std::thread m_thread;
    std::atomic_bool m_stop{false};
    bool m_smartAddressing = false;
    bool m_broadcast = false;
    mutable std::mutex m_peersLock; // the receive thread adds senders
    std::vector<sockaddr_in> m_peers;
};
