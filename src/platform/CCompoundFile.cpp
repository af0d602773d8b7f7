#include "CCompoundFile.h"

#include <QList>
#include <QtEndian>

namespace {
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kMaxSector = 0xFFFFFFFA; // higher numbers mark free, end or table sectors
constexpr int kHeaderSize = 512;
constexpr int kHeaderDifat = 109; // table sectors named in the header
constexpr int kEntrySize = 128;
constexpr quint8 kStream = 2;
constexpr quint8 kRoot = 5;

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

class Reader
{
public:
    explicit Reader(const QByteArray &file)
        : m_file(file)
    {
    }

    bool open()
    {
        static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        if (m_file.size() < kHeaderSize || !m_file.startsWith(signature)) {
            return false;
        }
        const quint16 shift = u16(m_file, 0x1E);
        const quint16 miniShift = u16(m_file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6) {
            return false;
        }
        m_sectorSize = 1 << shift;
        m_miniSectorSize = 1 << miniShift;
        m_miniCutoff = u32(m_file, 0x38);
        m_wideSizes = shift == 12; // version 3 files keep only the low half of a stream's size

        // the sectors of the allocation table: 109 in the header, the rest in a chain of its own
        const quint32 fatSectors = u32(m_file, 0x2C);
        QList<quint32> tableSectors;
        for (int i = 0; i < kHeaderDifat && quint32(tableSectors.size()) < fatSectors; ++i) {
            tableSectors << u32(m_file, 0x4C + 4 * i);
        }
        quint32 difat = u32(m_file, 0x44);
        const int perDifat = m_sectorSize / 4 - 1;
        for (quint32 guard = 0; quint32(tableSectors.size()) < fatSectors && difat <= kMaxSector; ++guard) {
            const QByteArray s = sector(difat);
            if (s.size() < m_sectorSize || guard > fatSectors) {
                return false;
            }
            for (int i = 0; i < perDifat && quint32(tableSectors.size()) < fatSectors; ++i) {
                tableSectors << u32(s, 4 * i);
            }
            difat = u32(s, 4 * perDifat);
        }
        for (const quint32 t : std::as_const(tableSectors)) {
            const QByteArray s = sector(t);
            if (s.size() < m_sectorSize) {
                return false;
            }
            for (int i = 0; i < m_sectorSize / 4; ++i) {
                m_fat << u32(s, 4 * i);
            }
        }
        const std::optional<QByteArray> directory = chain(u32(m_file, 0x30), m_fat, -1);
        if (!directory || directory->size() < kEntrySize || quint8(directory->at(0x42)) != kRoot) {
            return false;
        }
        m_directory = *directory;
        m_miniFatStart = u32(m_file, 0x3C);
        return true;
    }

    std::optional<QByteArray> stream(const QString &name)
    {
        for (qsizetype at = 0; at + kEntrySize <= m_directory.size(); at += kEntrySize) {
            const QByteArray e = m_directory.mid(at, kEntrySize);
            const int nameBytes = qMin<int>(u16(e, 0x40), 64);
            if (quint8(e.at(0x42)) != kStream || nameBytes < 2) {
                continue;
            }
            const QString entry =
                QString::fromUtf16(reinterpret_cast<const char16_t *>(e.constData()), nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            const qint64 size = m_wideSizes ? qint64(qFromLittleEndian<quint64>(e.constData() + 0x78) & 0x7FFFFFFF)
                                            : qint64(u32(e, 0x78));
            if (quint64(size) >= m_miniCutoff) {
                return chain(u32(e, 0x74), m_fat, size);
            }
            return miniChain(u32(e, 0x74), size);
        }
        return std::nullopt;
    }

private:
    QByteArray sector(quint32 n) const
    {
        const qint64 at = (qint64(n) + 1) * m_sectorSize;
        if (n > kMaxSector || at >= m_file.size()) {
            return {};
        }
        return m_file.mid(at, m_sectorSize); // the file's last sector may be cut short
    }

    // The sectors from start on as the table links them, cut to size (-1: whole sectors).
    std::optional<QByteArray> chain(quint32 start, const QList<quint32> &table, qint64 size) const
    {
        QByteArray out;
        for (quint32 n = start, steps = 0; n != kEndOfChain; n = table.at(n), ++steps) {
            if (n > kMaxSector || n >= quint32(table.size()) || steps > quint32(table.size())) {
                return std::nullopt;
            }
            out += sector(n);
            if (size >= 0 && out.size() >= size) {
                break;
            }
        }
        if (size >= 0) {
            if (out.size() < size) {
                return std::nullopt;
            }
            out.truncate(size);
        }
        return out;
    }

    std::optional<QByteArray> miniChain(quint32 start, qint64 size)
    {
        if (!m_miniRead) {
            m_miniRead = true;
            const quint32 rootStart = u32(m_directory, 0x74);
            const qint64 rootSize = qint64(u32(m_directory, 0x78));
            const std::optional<QByteArray> mini = chain(rootStart, m_fat, rootSize);
            const std::optional<QByteArray> table = chain(m_miniFatStart, m_fat, -1);
            if (!mini || !table) {
                return std::nullopt;
            }
            m_miniStream = *mini;
            for (qsizetype i = 0; i + 4 <= table->size(); i += 4) {
                m_miniFat << u32(*table, i);
            }
        }
        QByteArray out;
        for (quint32 n = start, steps = 0; out.size() < size; n = m_miniFat.at(n), ++steps) {
            const qint64 at = qint64(n) * m_miniSectorSize;
            if (n >= quint32(m_miniFat.size()) || steps > quint32(m_miniFat.size()) || at >= m_miniStream.size()) {
                return std::nullopt;
            }
            out += m_miniStream.mid(at, m_miniSectorSize);
        }
        out.truncate(size);
        return out;
    }

    const QByteArray &m_file;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    bool m_wideSizes = false;
    QList<quint32> m_fat;
    QByteArray m_directory;
    quint32 m_miniFatStart = kEndOfChain;
    bool m_miniRead = false;
    QByteArray m_miniStream;
    QList<quint32> m_miniFat;
};
} // namespace

std::optional<QByteArray> CCompoundFile::stream(const QByteArray &file, const QString &name)
{
    Reader reader(file);
    if (!reader.open()) {
        return std::nullopt;
    }
    return reader.stream(name);
}
