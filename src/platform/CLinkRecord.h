#pragma once

#include <QByteArray>
#include <QString>

// The 281-byte datagram of the link between client and application server. Every field is GBK
// text, NUL-terminated within its width; the sender writes at most width-1 bytes (cut on a
// character boundary) and zero-fills the rest. A "MSG-LINK" answer carries two log-ins: the book
// owner's, and in the bytes once reserved the read-only role's that free SQL runs as (zero from a
// server that knows none, so an older server leaves the reader unknown and free SQL refused).
class CLinkRecord
{
public:
    static constexpr int Size = 281;
    struct Field
    {
        int offset;
        int width;
    };
    static constexpr Field Tag{0, 20};
    static constexpr Field ReaderUser{20, 50};
    static constexpr Field ReaderPassword{70, 51};
    static constexpr Field DbServer{121, 20};
    static constexpr Field DbUser{141, 50};
    static constexpr Field DbPassword{191, 50};
    static constexpr Field UserCode{241, 20};
    static constexpr Field HostName{261, 20};

    static const char *const TagClient; // "MSG-CLIENT"
    static const char *const TagHeart;  // "MSG-HEART"
    static const char *const TagLink;   // "MSG-LINK"

    QString tag;
    QString dbServer;
    QString dbUser;
    QString dbPassword;
    QString readerUser;
    QString readerPassword;
    QString userCode;
    QString hostName;

    QByteArray toBytes() const;
    // Reads the fields of exactly Size bytes (callers decide what to do with other sizes).
    static CLinkRecord fromBytes(const QByteArray &datagram);
    // The text of one field: up to its first NUL, never beyond its width.
    static QString fieldText(const QByteArray &datagram, Field field);
    // Whether the datagram's tag field is exactly tag followed by NUL.
    static bool hasTag(const QByteArray &datagram, const char *tag);
    // The most text of a field: width-1 GBK bytes.
    static bool fits(const QString &text, Field field);
};
