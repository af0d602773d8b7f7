#include "CXlsFormulas.h"

#include "CCompoundFile.h"
#include "CGbk.h"
#include "CSpreadsheetReader.h"

#include <QtEndian>

#include <cstring>

namespace {
enum RecordType : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kDateMode = 0x0022,
    kCodePage = 0x0042,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kBoundSheet = 0x0085,
    kFormula = 0x0006,
    kString = 0x0207,
    kContinue = 0x003C,
    kSharedFormula = 0x04BC,
    kArray = 0x0221,
    kTable = 0x0236
};
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGbkCodePage = 936;

const QString kNoResult = QStringLiteral("公式的计算结果无法读取,请在电子表格程序中打开文件并保存一次");

struct Record
{
    quint16 type = 0;
    QByteArrayView body;
};

// The records of a stream in order, from a given offset.
class Records
{
public:
    Records(const QByteArray &stream, qsizetype at)
        : m_stream(stream)
        , m_at(at)
    {
    }

    // false at the end, and for a record cut short
    bool next(Record *r)
    {
        if (m_at < 0 || m_at + 4 > m_stream.size()) {
            return false;
        }
        const quint16 type = qFromLittleEndian<quint16>(m_stream.constData() + m_at);
        const quint16 size = qFromLittleEndian<quint16>(m_stream.constData() + m_at + 2);
        if (m_at + 4 + size > m_stream.size()) {
            return false;
        }
        r->type = type;
        r->body = QByteArrayView(m_stream.constData() + m_at + 4, size);
        m_at += 4 + size;
        return true;
    }

private:
    const QByteArray &m_stream;
    qsizetype m_at;
};

quint16 u16(QByteArrayView b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.data() + at) : 0;
}

quint32 u32(QByteArrayView b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.data() + at) : 0;
}

// n bytes from at, as many as there are
QByteArrayView bytesAt(QByteArrayView b, qsizetype at, qsizetype n)
{
    at = qBound<qsizetype>(0, at, b.size());
    return b.sliced(at, qBound<qsizetype>(0, n, b.size() - at));
}

// A BIFF8 string of cch characters starting at `at` of the first part: flags, then characters that
// go on in the next parts (CONTINUE records), each of which opens with flags of its own.
std::optional<QString> unicodeString(const QList<QByteArrayView> &parts, qsizetype at, quint32 cch)
{
    QString out;
    int part = 0;
    if (parts.isEmpty() || at >= parts.first().size()) {
        return cch == 0 ? std::optional<QString>(QString()) : std::nullopt;
    }
    bool wide = parts.first().at(at) & 1;
    qsizetype pos = at + 1;
    while (quint32(out.size()) < cch) {
        if (pos >= parts.at(part).size()) {
            if (++part >= parts.size() || parts.at(part).isEmpty()) {
                return std::nullopt;
            }
            wide = parts.at(part).at(0) & 1;
            pos = 1;
            continue;
        }
        const QByteArrayView p = parts.at(part);
        if (wide) {
            if (pos + 2 > p.size()) {
                return std::nullopt;
            }
            out += QChar(u16(p, pos));
            pos += 2;
        } else {
            out += QChar(uchar(p.at(pos)));
            ++pos;
        }
    }
    return out;
}

CXlsFormulas::Result shown(const QString &text)
{
    CXlsFormulas::Result r;
    r.text = text;
    return r;
}

CXlsFormulas::Result unreadable()
{
    CXlsFormulas::Result r;
    r.fault = kNoResult;
    return r;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return {};
    }
}

class Workbook
{
public:
    explicit Workbook(const QByteArray &stream)
        : m_stream(stream)
    {
    }

    bool readGlobals()
    {
        Records records(m_stream, 0);
        Record r;
        if (!records.next(&r) || r.type != kBof) {
            return false;
        }
        m_biff8 = u16(r.body, 0) == kBiff8;
        while (records.next(&r) && r.type != kEof) {
            switch (r.type) {
            case kFilePass:
                return false; // encrypted
            case kDateMode:
                m_1904 = u16(r.body, 0) != 0;
                break;
            case kCodePage:
                m_codePage = u16(r.body, 0);
                break;
            case kFormat: {
                const quint16 id = u16(r.body, 0);
                // BIFF8: a string of 16-bit length and flags; BIFF5: a length byte and code page bytes
                const qsizetype shortLength = r.body.size() > 2 ? uchar(r.body.at(2)) : 0;
                const std::optional<QString> code = m_biff8
                    ? unicodeString({r.body}, 4, u16(r.body, 2))
                    : std::optional<QString>(bytesText(bytesAt(r.body, 3, shortLength)));
                if (code) {
                    m_formats.insert(id, *code);
                }
                break;
            }
            case kXf:
                m_xfFormats << u16(r.body, 2);
                break;
            case kBoundSheet:
                m_sheetOffsets << u32(r.body, 0);
                break;
            default:
                break;
            }
        }
        return true;
    }

    std::optional<CXlsFormulas::Cells> readSheet(qsizetype offset) const
    {
        CXlsFormulas::Cells cells;
        Records records(m_stream, offset);
        Record r;
        if (!records.next(&r) || r.type != kBof) {
            return std::nullopt;
        }
        int depth = 1; // a chart inside the sheet has a BOF and EOF of its own
        while (depth > 0 && records.next(&r)) {
            if (r.type == kBof) {
                ++depth;
            } else if (r.type == kEof) {
                --depth;
            } else if (depth == 1 && r.type == kFormula && r.body.size() >= 14) {
                cells.insert({u16(r.body, 0), u16(r.body, 2)}, result(r.body, records));
            }
        }
        return cells;
    }

    const QList<quint32> &sheetOffsets() const { return m_sheetOffsets; }

private:
    QString bytesText(QByteArrayView bytes) const
    {
        const QByteArray b = bytes.toByteArray();
        return m_codePage == kGbkCodePage ? CGbk::decode(b) : QString::fromLatin1(b);
    }

    bool isDate(quint16 xf) const
    {
        if (xf >= m_xfFormats.size()) {
            return false;
        }
        const quint16 id = m_xfFormats.at(xf);
        const auto code = m_formats.constFind(id);
        return CSpreadsheetReader::isDateFormat(id, code == m_formats.cend() ? std::nullopt
                                                                            : std::optional<QString>(*code));
    }

    // The stored result: a number, or after the marker 0xFFFF a kind (text in the STRING record
    // that follows, a flag, an error code, an empty text).
    CXlsFormulas::Result result(QByteArrayView body, Records after) const
    {
        const QByteArrayView value = body.sliced(6, 8);
        if (uchar(value.at(6)) != 0xFF || uchar(value.at(7)) != 0xFF) {
            double number = 0;
            const quint64 bits = qFromLittleEndian<quint64>(value.data());
            std::memcpy(&number, &bits, sizeof number);
            if (isDate(u16(body, 4))) {
                return shown(m_1904 ? CSpreadsheetReader::dateText(number, 1904, 1, 1) : CSpreadsheetReader::dateText(number));
            }
            return shown(CSpreadsheetReader::numberText(number));
        }
        switch (uchar(value.at(0))) {
        case 0:
            return text(after);
        case 1:
            return shown(value.at(2) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        case 2: {
            const QString error = errorText(uchar(value.at(2)));
            return error.isEmpty() ? unreadable() : shown(error);
        }
        case 3:
            return shown(QString());
        default:
            return unreadable();
        }
    }

    CXlsFormulas::Result text(Records after) const
    {
        Record r;
        while (after.next(&r)) {
            if (r.type == kSharedFormula || r.type == kArray || r.type == kTable) {
                continue;
            }
            if (r.type != kString) {
                break;
            }
            const quint16 cch = u16(r.body, 0);
            if (!m_biff8) {
                return shown(bytesText(bytesAt(r.body, 2, cch)));
            }
            QList<QByteArrayView> parts{r.body};
            Records more = after;
            while (more.next(&r) && r.type == kContinue) {
                parts << r.body;
            }
            if (const std::optional<QString> s = unicodeString(parts, 2, cch)) {
                return shown(*s);
            }
            break;
        }
        return unreadable();
    }

    const QByteArray &m_stream;
    bool m_biff8 = true;
    bool m_1904 = false;
    quint16 m_codePage = 0;
    QMap<quint16, QString> m_formats; // number format id -> code
    QList<quint16> m_xfFormats;       // cell format -> number format id
    QList<quint32> m_sheetOffsets;    // each sheet's BOF in the stream
};
} // namespace

std::optional<QList<CXlsFormulas::Cells>> CXlsFormulas::read(const QByteArray &file)
{
    std::optional<QByteArray> stream = CCompoundFile::stream(file, QStringLiteral("Workbook"));
    if (!stream) {
        stream = CCompoundFile::stream(file, QStringLiteral("Book")); // BIFF5
    }
    if (!stream) {
        return std::nullopt;
    }
    Workbook book(*stream);
    if (!book.readGlobals()) {
        return std::nullopt;
    }
    QList<Cells> sheets;
    for (const quint32 offset : book.sheetOffsets()) {
        std::optional<Cells> cells = book.readSheet(qsizetype(offset));
        if (!cells) {
            return std::nullopt;
        }
        sheets << *cells;
    }
    return sheets;
}
