#include "CGbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray CGbk::encode(const QString &text, bool *ok)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    if (ok) {
        *ok = !encoder.hasError();
    }
    return out;
}

QString CGbk::decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool CGbk::canEncode(const QString &text)
{
    bool ok = false;
    encode(text, &ok);
    return ok;
}

int CGbk::byteLength(const QString &text)
{
    return int(encode(text).size());
}

QByteArray CGbk::cutBytes(const QByteArray &bytes, int maxBytes)
{
    if (maxBytes <= 0) {
        return QByteArray();
    }
    if (bytes.size() <= maxBytes) {
        return bytes;
    }
    int i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        const int width = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
    }
    return bytes.left(i);
}

QString CGbk::cut(const QString &text, int maxBytes)
{
    if (maxBytes <= 0) {
        return QString();
    }
    if (byteLength(text) <= maxBytes) {
        return text;
    }
    QString out;
    int used = 0;
    // walk code points so a surrogate pair is never split either
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int w = int(encode(ch).size());
        if (used + w > maxBytes) {
            break;
        }
        used += w;
        out += ch;
        i += len;
    }
    return out;
}
