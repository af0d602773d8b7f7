#include "CMessg.h"

#include "CGbk.h"

#include <QStringDecoder>

namespace {
void putInt(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xff));
    }
}
} // namespace

CMessg::CMessg(qint32 type, const QByteArray &text, qint32 size)
    : type(type)
    , size(size)
    , text(text)
{
}

CMessg CMessg::fromText(qint32 type, const QString &text, qint32 size)
{
    return CMessg(type, CGbk::encode(text), size);
}

void CMessg::Init()
{
    text.clear();
}

QString CMessg::name(bool *ok) const
{
    QStringDecoder decoder("GBK");
    const QString s = decoder.decode(text);
    if (ok) {
        *ok = !decoder.hasError();
    }
    return s;
}

QByteArray CMessg::encode() const
{
    QByteArray out;
    out.reserve(13 + text.size());
    putInt(out, quint32(type), 4);
    const auto length = quint32(text.size());
    if (length < 0xff) {
        putInt(out, length, 1);
    } else if (length < 0xfffe) {
        putInt(out, 0xff, 1);
        putInt(out, length, 2);
    } else {
        putInt(out, 0xffffff, 3);
        putInt(out, length, 4);
    }
    out.append(text);
    putInt(out, quint32(size), 4);
    return out;
}
