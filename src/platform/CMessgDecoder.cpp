#include "CMessgDecoder.h"

namespace {
quint32 readInt(const QByteArray &bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i) {
        value |= quint32(quint8(bytes.at(at + i))) << (8 * i);
    }
    return value;
}
} // namespace

void CMessgDecoder::feed(const QByteArray &bytes)
{
    if (m_error.isEmpty()) {
        m_buffer.append(bytes);
    }
}

void CMessgDecoder::reset()
{
    m_buffer.clear();
    m_pos = 0;
    m_error.clear();
}

CMessgDecoder::Status CMessgDecoder::fail(const QString &reason)
{
    m_error = reason;
    m_buffer.clear();
    m_pos = 0;
    return Status::Error;
}

CMessgDecoder::Status CMessgDecoder::next(CMessg *out)
{
    if (!m_error.isEmpty()) {
        return Status::Error;
    }
    const qsizetype available = m_buffer.size() - m_pos;
    qsizetype at = m_pos;
    if (available < 5) {
        return Status::NeedMore;
    }
    const auto type = qint32(readInt(m_buffer, at, 4));
    at += 4;
    quint32 length = quint8(m_buffer.at(at));
    at += 1;
    if (length == 0xff) {
        if (m_buffer.size() - at < 2) {
            return Status::NeedMore;
        }
        length = readInt(m_buffer, at, 2);
        at += 2;
        if (length == 0xfffe) {
            return fail(QStringLiteral("消息含有宽字符文本标记"));
        }
        if (length == 0xffff) {
            if (m_buffer.size() - at < 4) {
                return Status::NeedMore;
            }
            length = readInt(m_buffer, at, 4);
            at += 4;
        }
    }
    // checked before the text arrives, so a peer cannot make the buffer grow
    if (length > quint32(CMessg::MaxText)) {
        return fail(QStringLiteral("消息文本过长(%1 字节)").arg(length));
    }
    if (m_buffer.size() - at < qsizetype(length) + 4) {
        return Status::NeedMore;
    }
    CMessg m;
    m.type = type;
    m.text = m_buffer.mid(at, length);
    at += length;
    m.size = qint32(readInt(m_buffer, at, 4));
    at += 4;
    if (m.type == CMessg::FileInfo && m.size < 0) {
        return fail(QStringLiteral("文件长度为负数(%1)").arg(m.size));
    }
    m_pos = at;
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 65536) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    *out = m;
    return Status::Message;
}
