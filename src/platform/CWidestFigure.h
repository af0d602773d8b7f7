#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <cstring>

// Which of a column's texts shows widest as a figure, told from where its point stands, never by
// formatting it: per sign, the number with the longest whole part (grouping commas grow with it),
// the longer text on a tie; and the longest text besides, for a cell that is no number. A long
// column is thus measured by a few of its texts. Texts are offered with an id of the caller's.
class CWidestFigure
{
public:
    void offer(int id, QStringView text) { offerChars(id, text.data(), text.size()); }
    void offer(int id, QByteArrayView text) { offerChars(id, text.data(), text.size()); }
    // The ids of the texts that may show widest (each once).
    QList<int> ids() const;

private:
    struct Best
    {
        int id = -1;
        qsizetype whole = -1;
        qsizetype length = -1;
    };
    template <typename Char>
    void offerChars(int id, const Char *text, qsizetype length)
    {
        if (length == 0) {
            return;
        }
        if (length > m_longest.length) {
            m_longest = {id, length, length};
        }
        qsizetype whole = 0;
        if constexpr (sizeof(Char) == 1) {
            const void *point = std::memchr(text, '.', size_t(length));
            whole = point ? static_cast<const char *>(point) - reinterpret_cast<const char *>(text) : length;
        } else {
            while (whole < length && text[whole] != Char(u'.')) {
                ++whole;
            }
        }
        Best &best = text[0] == Char(u'-') ? m_negative : m_positive;
        if (whole > best.whole || (whole == best.whole && length > best.length)) {
            best = {id, whole, length};
        }
    }

    Best m_positive;
    Best m_negative;
    Best m_longest;
};
