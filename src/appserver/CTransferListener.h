#pragma once

#include <QString>

// The file-transfer side of the server (TCP control port for the update tool), started and
// stopped together with the link by 运行, 停止 and 退出.
class CTransferListener
{
public:
    virtual ~CTransferListener() = default;

    // Starts listening; false with a user text in *error when it cannot.
    virtual bool listen(QString *error) = 0;
    // Ends every transfer and closes the listening socket.
    virtual void close() = 0;
    virtual bool isListening() const = 0;
};
