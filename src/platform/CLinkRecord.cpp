#include "CLinkRecord.h"

#include "CGbk.h"

#include <cstring>

const char *const CLinkRecord::TagClient = "MSG-CLIENT";
const char *const CLinkRecord::TagHeart = "MSG-HEART";
const char *const CLinkRecord::TagLink = "MSG-LINK";

namespace {
void put(QByteArray &out, CLinkRecord::Field f, const QString &text)
{
    const QByteArray bytes = CGbk::cutBytes(CGbk::encode(text), f.width - 1);
    std::memcpy(out.data() + f.offset, bytes.constData(), size_t(bytes.size()));
}
} // namespace

QByteArray CLinkRecord::toBytes() const
{
    QByteArray out(Size, '\0');
    put(out, Tag, tag);
    put(out, DbServer, dbServer);
    put(out, DbUser, dbUser);
    put(out, DbPassword, dbPassword);
    put(out, ReaderUser, readerUser);
    put(out, ReaderPassword, readerPassword);
    put(out, UserCode, userCode);
    put(out, HostName, hostName);
    return out;
}

QString CLinkRecord::fieldText(const QByteArray &datagram, Field f)
{
    if (datagram.size() <= f.offset) {
        return QString();
    }
    QByteArray bytes = datagram.mid(f.offset, f.width);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return CGbk::decode(bytes);
}

bool CLinkRecord::hasTag(const QByteArray &datagram, const char *tag)
{
    const size_t len = std::strlen(tag);
    if (datagram.size() < Tag.width || len >= size_t(Tag.width)) {
        return false;
    }
    return std::memcmp(datagram.constData(), tag, len) == 0 && datagram.at(qsizetype(len)) == '\0';
}

CLinkRecord CLinkRecord::fromBytes(const QByteArray &datagram)
{
    CLinkRecord r;
    r.tag = fieldText(datagram, Tag);
    r.dbServer = fieldText(datagram, DbServer);
    r.dbUser = fieldText(datagram, DbUser);
    r.dbPassword = fieldText(datagram, DbPassword);
    r.readerUser = fieldText(datagram, ReaderUser);
    r.readerPassword = fieldText(datagram, ReaderPassword);
    r.userCode = fieldText(datagram, UserCode);
    r.hostName = fieldText(datagram, HostName);
    return r;
}

bool CLinkRecord::fits(const QString &text, Field field)
{
    bool ok = false;
    const QByteArray bytes = CGbk::encode(text, &ok);
    return ok && bytes.size() <= field.width - 1;
}
