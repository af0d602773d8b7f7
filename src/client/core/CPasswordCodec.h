#pragma once

#include <QByteArray>
#include <QString>

// The stored form of user passwords (SYSYHZD_PSW): GBK bytes, byte i lowered by (i mod 6)+1.
class CPasswordCodec
{
public:
    static QByteArray ShiftTextBack(const QByteArray &bytes);    // byte i lowered by (i mod 6)+1, cut at a NUL
    static QByteArray ShiftTextForward(const QByteArray &bytes); // the inverse
    // A typed password as stored; false when it is not GBK text of at most 31 bytes.
    static bool StoredPassword(const QString &typed, QByteArray *stored);
    static QString PasswordFromStored(const QByteArray &stored); // the inverse, for the password change

    static constexpr int MaxBytes = 31;
};
