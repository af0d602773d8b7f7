#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One message of the file-transfer control connection: type, a file name (GBK bytes as they
// travel) and a file length. Its byte form is type, counted text, size, little-endian.
class CMessg
{
public:
    enum Type : qint32 {
        ConnectedElsewhere = 1,
        PeerClosed = 2,
        RequestFile = 3,
        FileInfo = 4,
        Ready = 5,
        NotFound = 6,
        Reserved = 7,
        Busy = 8
    };

    // A message longer than this in text is a protocol error: names are short.
    static constexpr int MaxText = 1024;

    CMessg() = default;
    CMessg(qint32 type, const QByteArray &text, qint32 size = 0);
    // text in GBK; a character without a GBK code goes out as '?'.
    static CMessg fromText(qint32 type, const QString &text, qint32 size = 0);

    void Init();

    qint32 type = 0;
    qint32 size = 0;
    QByteArray text; // the bytes as sent, so an echo returns exactly what came

    // The text read as GBK; *ok is false when the bytes are not valid GBK.
    QString name(bool *ok = nullptr) const;
    QByteArray encode() const;

    bool operator==(const CMessg &other) const = default;
};
