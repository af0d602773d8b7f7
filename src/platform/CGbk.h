#pragma once

#include <QByteArray>
#include <QString>

// The system's byte code page (GBK): conversion, byte lengths and cuts that never split a character.
class CGbk
{
public:
    // ok is false when a character has no GBK code (it is then written as '?').
    static QByteArray encode(const QString &text, bool *ok = nullptr);
    static QString decode(const QByteArray &bytes);
    static bool canEncode(const QString &text);
    static int byteLength(const QString &text);

    // The longest head of text whose GBK form fits maxBytes.
    static QString cut(const QString &text, int maxBytes);
    // The longest head of GBK bytes, at most maxBytes, that ends on a character boundary.
    static QByteArray cutBytes(const QByteArray &bytes, int maxBytes);
};
