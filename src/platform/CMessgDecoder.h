#pragma once

#include "CMessg.h"

#include <QByteArray>
#include <QString>

// Reads CMessg from the bytes of a control connection as they arrive: reads coalesce and split,
// so it keeps what it has and yields every complete message. A protocol error is final.
class CMessgDecoder
{
public:
    enum class Status {
        NeedMore,
        Message,
        Error
    };

    void feed(const QByteArray &bytes);
    // The next complete message into *out; Error with the reason in error() once the stream is bad.
    Status next(CMessg *out);
    QString error() const { return m_error; }
    void reset();

private:
    Status fail(const QString &reason);

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    QString m_error;
};
