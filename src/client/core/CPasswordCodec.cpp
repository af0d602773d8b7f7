#include "CPasswordCodec.h"

#include "CGbk.h"

QByteArray CPasswordCodec::ShiftTextBack(const QByteArray &bytes)
{
    QByteArray out = bytes;
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i] = char(quint8(quint8(out.at(i)) - quint8(i % 6 + 1)));
    }
    const qsizetype nul = out.indexOf('\0');
    if (nul >= 0) {
        out.truncate(nul);
    }
    return out;
}

QByteArray CPasswordCodec::ShiftTextForward(const QByteArray &bytes)
{
    QByteArray out = bytes;
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i] = char(quint8(quint8(out.at(i)) + quint8(i % 6 + 1)));
    }
    const qsizetype nul = out.indexOf('\0');
    if (nul >= 0) {
        out.truncate(nul);
    }
    return out;
}

bool CPasswordCodec::StoredPassword(const QString &typed, QByteArray *stored)
{
    bool ok = false;
    const QByteArray bytes = CGbk::encode(typed, &ok);
    // the stored form holds at most 31 bytes; refusing longer text keeps log-on and change in step
    if (!ok || bytes.size() > MaxBytes || bytes.contains('\0')) {
        return false;
    }
    if (stored) {
        *stored = ShiftTextBack(bytes);
    }
    return true;
}

QString CPasswordCodec::PasswordFromStored(const QByteArray &stored)
{
    return CGbk::decode(ShiftTextForward(stored));
}
