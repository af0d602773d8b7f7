#include "CStdioFileEx.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QByteArray kWideMark("\xFF\xFE", 2);
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
} // namespace

CStdioFileEx::~CStdioFileEx()
{
    Close();
}

bool CStdioFileEx::Open(const QString &path, OpenFlags flags)
{
    Close();
    m_error.clear();
    m_encoding = Encoding::Gbk;
    const bool write = flags.testFlag(modeWrite);
    if (flags.testFlag(modeWideWrite) && !write) {
        m_error = QStringLiteral("宽字符写入只能用于写打开的文件");
        return false;
    }
    if (flags.testFlag(typeText) && flags.testFlag(typeBinary)) {
        m_error = QStringLiteral("文本与二进制方式不能同时指定");
        return false;
    }
    if (!flags.testFlag(typeBinary)) {
        flags |= typeText;
    }
    m_file.setFileName(path);
    if (!write) {
        if (flags.testFlag(modeCreate)) {
            m_error = QStringLiteral("创建文件须以写方式打开");
            return false;
        }
        if (!m_file.open(QIODevice::ReadOnly)) {
            m_error = m_file.errorString();
            return false;
        }
        const QByteArray bytes = m_file.readAll();
        if (m_file.error() != QFileDevice::NoError) {
            m_error = m_file.errorString();
            m_file.close();
            return false;
        }
        m_encoding = DetectEncoding(bytes);
        switch (m_encoding) {
        case Encoding::Utf16Le:
            m_text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(kWideMark.size()));
            // read as raw characters, as a binary file is
            flags.setFlag(typeText, false);
            flags.setFlag(typeBinary);
            break;
        case Encoding::Utf8:
            m_text = QString::fromUtf8(bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes);
            break;
        case Encoding::Gbk:
            m_text = AnsiToWide(bytes);
            break;
        }
        m_pos = 0;
        m_flags = flags;
        return true;
    }
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (!flags.testFlag(modeCreate) && !m_file.exists()) {
        m_error = QStringLiteral("文件不存在: %1").arg(path);
        return false;
    }
    if (!flags.testFlag(modeCreate) || flags.testFlag(modeNoTruncate)) {
        mode |= QIODevice::ReadOnly; // keeps what the file holds
    } else {
        mode |= QIODevice::Truncate;
    }
    if (!m_file.open(mode)) {
        m_error = m_file.errorString();
        return false;
    }
    m_flags = flags;
    return true;
}

void CStdioFileEx::Close()
{
    if (m_file.isOpen()) {
        m_file.close();
    }
    m_text.clear();
    m_pos = 0;
    m_flags = {};
}

CStdioFileEx::Encoding CStdioFileEx::DetectEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith(kWideMark)) {
        return Encoding::Utf16Le;
    }
    if (bytes.startsWith(kUtf8Mark)) {
        return Encoding::Utf8;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    Q_UNUSED(text);
    return utf8.hasError() ? Encoding::Gbk : Encoding::Utf8;
}

bool CStdioFileEx::ReadString(QString &line)
{
    if (!m_file.isOpen() || m_flags.testFlag(modeWrite) || m_pos >= m_text.size()) {
        return false;
    }
    const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
    const qsizetype stop = end < 0 ? m_text.size() : end;
    line = m_text.mid(m_pos, stop - m_pos);
    m_pos = end < 0 ? m_text.size() : end + 1;
    if (line.endsWith(QLatin1Char('\r'))) {
        line.chop(1);
    }
    return true;
}

bool CStdioFileEx::WriteString(const QString &text)
{
    if (!m_file.isOpen() || !m_flags.testFlag(modeWrite)) {
        return false;
    }
    QByteArray bytes;
    if (m_flags.testFlag(modeWideWrite)) {
        if (m_file.pos() == 0) {
            bytes = kWideMark;
        }
        bytes += QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    } else {
        bytes = WideToAnsi(text);
    }
    if (m_file.write(bytes) != bytes.size()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool CStdioFileEx::DetectWideText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kWideMark.size()) == kWideMark;
}

QByteArray CStdioFileEx::WideToAnsi(const QString &text)
{
    QStringEncoder gbk("GBK", QStringEncoder::Flag::Stateless);
    QByteArray bytes = gbk.encode(text);
    if (!gbk.hasError()) {
        return bytes;
    }
    // one character at a time, so that each one without a GBK form is marked where it stood
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one("GBK", QStringEncoder::Flag::Stateless);
        const QByteArray encoded = one.encode(QStringView(text).mid(i, length));
        bytes += one.hasError() ? QByteArray("#") : encoded;
        i += length - 1;
    }
    return bytes;
}

QString CStdioFileEx::AnsiToWide(const QByteArray &bytes, bool *ok)
{
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    const QString text = gbk.decode(bytes);
    if (ok) {
        *ok = !gbk.hasError();
    }
    return text;
}
