#pragma once

#include <QAbstractSocket>
#include <QFileDevice>
#include <QProcess>
#include <QString>

// The sentence a user reads for an error code of the system's sockets, files and processes:
// Qt's own errorString() is English and speaks of system calls.
class CErrorText
{
public:
    static QString socket(QAbstractSocket::SocketError error);
    static QString file(QFileDevice::FileError error);
    static QString process(QProcess::ProcessError error);
};
