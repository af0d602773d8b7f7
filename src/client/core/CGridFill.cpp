#include "CGridFill.h"

#include "CDatabase.h"
#include "CDbCursor.h"
#include "CDbError.h"
#include "CGbk.h"
#include "CGridColumns.h"
#include "CGridFillRows.h"
#include "CGridModel.h"
#include "CGridOrderedRows.h"
#include "CGridRowPlacer.h"
#include "CPrompts.h"
#include "CQueryRows.h"
#include "CRecordset.h"
#include "CSqlStatement.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {
const char *const kStep = "filling a grid";
constexpr int kBatch = 5000;         // records read at a time
const char *const kWorkMem = "64MB"; // each sort and hash of the statement
const char *const kNumberCaption = "序号";
const char *const kNoOrder = "查询结果的最后一列不是排序列「%1」";
const char *const kNotOrder = "排序列的值「%1」不是整数";
// the words whose byte positions split a two-row caption into group and word
const char *const kGroupWords[] = {"辅数", "数量", "金额", "均价"};

CGridFill::UiHooks &hooks()
{
    static CGridFill::UiHooks s_hooks;
    return s_hooks;
}

bool &hooksInstalled()
{
    static bool s_installed = false;
    return s_installed;
}

// Turns the grid's redraw off (and shows the wait cursor) for an operation, and puts both back
// as they were on every path; restore() does it early, before a message is shown.
class CFillScope
{
public:
    CFillScope(CGridModel *grid, bool busy)
        : m_grid(grid)
        , m_redraw(grid->redraw())
        , m_busy(busy && bool(hooks().busy))
    {
        if (m_busy) {
            hooks().busy(true);
        }
        m_grid->setRedraw(false);
    }
    ~CFillScope() { restore(); }
    CFillScope(const CFillScope &) = delete;
    CFillScope &operator=(const CFillScope &) = delete;

    void restore()
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_grid->setRedraw(m_redraw);
        if (m_busy) {
            hooks().busy(false);
        }
    }

private:
    CGridModel *m_grid;
    bool m_redraw;
    bool m_busy;
    bool m_done = false;
};

// Texts that repeat down a column (units, stores, dates, flags, zeros) are made once and shared
// by every cell that shows them, so a long list holds one copy of each and allocates little. A
// column whose values are mostly distinct stops being remembered, all but the value above.
class CRepeatedTexts
{
public:
    QString text(const CRecordset &rs, int field)
    {
        if (rs.isNull(field)) {
            return QString();
        }
        const QByteArrayView raw = rs.serverText(field);
        if (raw.size() > kLongest) {
            return rs.text(field);
        }
        // a value repeating the one above it is the commonest case and needs no hashing
        if (m_hasLast && raw == QByteArrayView(m_lastRaw, m_lastSize)) {
            return m_last;
        }
        const QString t = lookUp(rs, field, raw);
        m_hasLast = true;
        m_lastSize = raw.size();
        std::memcpy(m_lastRaw, raw.data(), size_t(raw.size()));
        m_last = t;
        return t;
    }

private:
    QString lookUp(const CRecordset &rs, int field, QByteArrayView raw)
    {
        if (!m_on) {
            return rs.text(field);
        }
        ++m_lookups;
        const auto it = m_seen.constFind(QByteArray::fromRawData(raw.data(), raw.size()));
        if (it != m_seen.constEnd()) {
            ++m_hits;
            return *it;
        }
        const QString t = rs.text(field);
        if (m_seen.size() < kMostDistinct) {
            m_seen.insert(raw.toByteArray(), t);
        } else if (m_lookups >= kTrial && m_hits * 4 < m_lookups) {
            m_on = false;
            m_seen.clear();
        }
        return t;
    }

    static constexpr int kLongest = 40;       // bytes: longer texts seldom repeat
    static constexpr int kMostDistinct = 512; // values remembered per column
    static constexpr int kTrial = 4096;       // lookups before a column may be given up

    QHash<QByteArray, QString> m_seen;
    char m_lastRaw[kLongest] = {};
    qsizetype m_lastSize = 0;
    bool m_hasLast = false;
    QString m_last;
    int m_lookups = 0;
    int m_hits = 0;
    bool m_on = true;
};

// The records of a query read in batches through a server-side cursor, so that a long list never
// holds the whole result beside the grid and each batch reuses the memory of the one before. The
// cursor is planned for reading every row, as a plain query is, and may sort and hash in the
// memory a report's lines need (the grid statement of a stock report sums and sorts a line per
// material of a large book); those settings live in a transaction level of the reader's own and
// are put back when the reader finishes.
class CBatchReader
{
public:
    CBatchReader(CDatabase &db, const QString &sql, const QVariantList &values)
        : m_db(db)
    {
        const QString step = QString::fromLatin1(kStep);
        m_db.begin();
        m_level = m_db.transactionDepth();
        try {
            if (m_level > 1) {
                CRecordset previous = m_db.query(
                    QStringLiteral("select current_setting('cursor_tuple_fraction'), current_setting('work_mem'), "
                                   "current_setting('jit')"),
                    {}, step);
                previous.next();
                m_previous = previous.text(0);
                m_previousMemory = previous.text(1);
                m_previousJit = previous.text(2);
            }
            m_db.execute(QStringLiteral("set local cursor_tuple_fraction = 1"), {}, step);
            m_db.execute(QStringLiteral("set local work_mem = '%1'").arg(QLatin1String(kWorkMem)), {}, step);
            // compiling a big grid's statement costs more than running it
            m_db.execute(QStringLiteral("set local jit = off"), {}, step);
            m_cursor = std::make_unique<CDbCursor>(m_db, sql, values, step);
            m_rows = m_cursor->fetch(kBatch);
        } catch (...) {
            abandon();
            throw;
        }
    }
    ~CBatchReader() { abandon(); }
    CBatchReader(const CBatchReader &) = delete;
    CBatchReader &operator=(const CBatchReader &) = delete;

    const CRecordset &rows() const { return m_rows; } // the batch, on the current record
    bool next()
    {
        while (!m_rows.next()) {
            if (m_cursor->atEnd()) {
                return false;
            }
            m_rows = m_cursor->fetch(kBatch);
        }
        return true;
    }
    // The next batch whole, in place of reading it record by record; false when none is left.
    bool nextBatch()
    {
        if (m_batchTaken) {
            if (m_cursor->atEnd()) {
                return false;
            }
            m_rows = m_cursor->fetch(kBatch);
        }
        m_batchTaken = true;
        return m_rows.size() > 0;
    }
    // Ends the reading and keeps what the query did (a function it called may fill a work table).
    void finish()
    {
        m_cursor->close();
        if (m_level > 1) {
            m_db.execute(QStringLiteral("select set_config('cursor_tuple_fraction', ?, true), "
                                        "set_config('work_mem', ?, true), set_config('jit', ?, true)"),
                         {m_previous, m_previousMemory, m_previousJit}, QString::fromLatin1(kStep));
        }
        m_db.commit();
        m_level = 0;
    }

private:
    // after a failure: the level goes back, and the setting with it
    void abandon()
    {
        m_cursor.reset();
        while (m_level > 0 && m_db.transactionDepth() >= m_level) {
            m_db.rollback();
        }
        m_level = 0;
    }

    CDatabase &m_db;
    int m_level = 0;
    QString m_previous;
    QString m_previousMemory;
    QString m_previousJit;
    std::unique_ptr<CDbCursor> m_cursor;
    CRecordset m_rows;
    bool m_batchTaken = false;
};

// The whole number that orders a row (ascending); a row without one comes last.
qint64 orderNumber(QByteArrayView text)
{
    if (text.isEmpty()) {
        return std::numeric_limits<qint64>::max();
    }
    qint64 n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CDbError(QString::fromUtf8(kNotOrder).arg(QString::fromUtf8(text.data(), text.size())), {},
                       QString::fromLatin1(kStep));
    }
    return n;
}

// Every batch of the reader as the server sent it, its rows in the order of the numbers in their
// last field; rows of equal numbers as they came.
std::shared_ptr<const CGridRowSource> orderedRows(CBatchReader &reader, const QVector<int> &fieldOf,
                                                  const QVector<bool> &byCaption)
{
    const CRecordset &rs = reader.rows();
    const int orderAt = rs.fieldCount() - 1;
    std::vector<std::shared_ptr<const CGridRowSource>> parts;
    std::vector<CGridOrderedRows::At> read;        // each row as it came
    std::vector<std::pair<qint64, quint32>> keyed; // its number, and where it came
    while (reader.nextBatch()) {
        const int part = int(parts.size());
        parts.push_back(std::make_shared<CGridFillRows>(rs, fieldOf, byCaption));
        const int size = rs.size();
        for (int row = 0; row < size; ++row) {
            keyed.emplace_back(orderNumber(rs.serverTextAt(row, orderAt)), quint32(read.size()));
            read.push_back({part, row});
        }
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<CGridOrderedRows::At> at;
    at.reserve(keyed.size());
    for (const auto &k : keyed) {
        at.push_back(read[k.second]);
    }
    return std::make_shared<CGridOrderedRows>(std::move(parts), std::move(at));
}

// A grid made in code may have no rows yet: give it the caption row that the old grids started with.
void ensureCaptionRow(CGridModel *grid)
{
    if (grid->rows() == 0) {
        grid->setFixedRows(1);
    }
}
} // namespace

void CGridFill::setUiHooks(const UiHooks &h)
{
    hooks() = h;
    hooksInstalled() = true;
}

const CGridFill::UiHooks &CGridFill::uiHooks()
{
    return hooks();
}

bool CGridFill::hasUiHooks()
{
    return hooksInstalled();
}

CGridFill::CGridFill(CDatabase &db)
    : m_db(db)
{
}

void CGridFill::autoSize(CGridModel *grid, int firstCol, int lastCol)
{
    if (grid && firstCol <= lastCol) {
        grid->autoSize(firstCol, lastCol, hooks().charWidthPixels, hooks().dpi);
    }
}

bool CGridFill::FillGrid(const QString &sql, CGridModel *grid, int offset, int mode, bool captions, bool fit,
                         const QVariantList &values)
{
    return fill(sql, values, QString(), grid, offset, mode, captions, fit);
}

bool CGridFill::FillGrid(const CSqlStatement &statement, CGridModel *grid, int offset, int mode, bool captions,
                         bool fit)
{
    if (statement.unordered.isEmpty()) {
        return fill(statement.sql, statement.values, QString(), grid, offset, mode, captions, fit);
    }
    return fill(statement.unordered, statement.values, statement.orderField, grid, offset, mode, captions, fit);
}

bool CGridFill::fill(const QString &sql, const QVariantList &values, const QString &orderField, CGridModel *grid,
                     int offset, int mode, bool captions, bool fit)
{
    if (!grid) {
        return false;
    }
    CFillScope scope(grid, true);
    int lastWritten = -1;
    try {
        CBatchReader reader(m_db, sql, values);
        const CRecordset &rs = reader.rows();
        const int fields = rs.fieldCount();
        // the rows' order is their last field's, which is not shown
        const bool ordered = !orderField.isEmpty();
        if (ordered && (fields == 0 || rs.fieldName(fields - 1).compare(orderField, Qt::CaseInsensitive) != 0)) {
            throw CDbError(QString::fromUtf8(kNoOrder).arg(orderField), {}, QString::fromLatin1(kStep));
        }
        const int shownFields = ordered ? fields - 1 : fields;

        if (captions) {
            ensureCaptionRow(grid);
            grid->setCols(grid->fixedCols());
            grid->setCols(offset + shownFields);
            for (int i = 0; i < shownFields; ++i) {
                grid->setText(0, i + offset, rs.fieldName(i));
            }
        }

        // each field's column is found once: by its caption, else by its position
        QVector<int> target(fields, -1);
        QVector<bool> byCaption(fields);
        const int cols = grid->cols();
        for (int i = 0; i < shownFields; ++i) {
            const int found = grid->findCol(rs.fieldName(i));
            byCaption[i] = found >= 0;
            target[i] = found >= 0 ? found : i + offset;
            // a field beyond the grid's last column has nowhere to go
            if (target[i] < 0 || target[i] >= cols) {
                target[i] = -1;
            }
        }
        // the field shown in each column (a later field in the same column wins)
        QVector<int> fieldOf(cols, -1);
        for (int i = 0; i < fields; ++i) {
            if (target[i] >= 0) {
                fieldOf[target[i]] = i;
            }
        }
        std::vector<CRepeatedTexts> repeated(size_t(qMax(fields, 0)));
        const auto cellText = [&](int i) {
            const QString t = repeated[size_t(i)].text(rs, i);
            if (t.isEmpty()) {
                return byCaption[i] ? QStringLiteral(" ") : QString();
            }
            return t;
        };

        // rows put in order here are all read before the grid changes
        const std::shared_ptr<const CGridRowSource> rows =
            ordered ? orderedRows(reader, fieldOf, byCaption) : std::shared_ptr<const CGridRowSource>();
        CGridRowPlacer place(grid, mode, [](CGridModel *g) { return CGridColumns::InsertRowBeforeLast(g); });
        if (rows) {
            if (place.appendsAtEnd()) {
                if (rows->rowCount() > 0) {
                    grid->appendRows(rows);
                    lastWritten = grid->rows() - 1;
                }
            } else {
                for (int n = 0; n < rows->rowCount(); ++n) {
                    const int r = place.next();
                    for (int col = 0; col < cols; ++col) {
                        if (fieldOf[col] >= 0) {
                            grid->setText(r, col, rows->text(n, col));
                        }
                    }
                    lastWritten = r;
                }
            }
        } else if (place.appendsAtEnd()) {
            // new rows at the end: each batch kept as the server sent it, its cells made texts
            // only when the grid is asked for them
            while (reader.nextBatch()) {
                grid->appendRows(std::make_shared<CGridFillRows>(rs, fieldOf, byCaption));
                lastWritten = grid->rows() - 1;
            }
        } else {
            while (reader.next()) {
                const int r = place.next();
                for (int i = 0; i < fields; ++i) {
                    if (target[i] >= 0) {
                        grid->setText(r, target[i], cellText(i));
                    }
                }
                lastWritten = r;
            }
        }
        reader.finish();
        if (lastWritten >= 0) {
            grid->setRow(lastWritten);
        }
        if (fit) {
            autoSize(grid, offset, grid->cols() - 1);
        }
    } catch (const CDbError &e) {
        if (lastWritten >= 0) {
            grid->setRow(lastWritten);
        }
        scope.restore();
        CPrompts::instance().error(e.userText());
        return false;
    }
    return true;
}

void CGridFill::FillGridRows(const CQueryRows &rows, CGridModel *grid, int offset, bool fit)
{
    if (!grid) {
        return;
    }
    CFillScope scope(grid, true);
    ensureCaptionRow(grid);
    grid->removeTotalsRow();
    grid->setRows(grid->fixedRows());
    const int fields = int(rows.fields.size());
    grid->setCols(grid->fixedCols());
    grid->setCols(offset + fields);
    for (int i = 0; i < fields; ++i) {
        grid->setText(0, i + offset, rows.fields.at(i));
        // numbers stand as figures: fitted whole and exported as numbers
        const bool number = rows.kinds.value(i) == CPrintData::Kind::Number;
        grid->setColDataType(i + offset, number ? CGridModel::TypeDecimal : CGridModel::TypeText);
    }
    grid->reserveRows(grid->rows() + int(rows.rows.size()));
    for (const QStringList &row : rows.rows) {
        grid->appendRow(row, offset);
    }
    grid->setRow(rows.rows.isEmpty() ? grid->rows() - 1 : grid->fixedRows());
    if (fit) {
        autoSize(grid, offset, grid->cols() - 1);
    }
}

bool CGridFill::FillGridHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption,
                               int width, const QVariantList &values)
{
    return makeColumns(sql, values, grid, offset, fit, numberCaption, width, false);
}

bool CGridFill::FillGridTwoRowHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption,
                                     int width, const QVariantList &values)
{
    return makeColumns(sql, values, grid, offset, fit, numberCaption, width, true);
}

QPair<QString, QString> CGridFill::splitCaption(const QString &caption)
{
    int s = 0;
    for (const char *word : kGroupWords) {
        const qsizetype at = caption.indexOf(QString::fromUtf8(word));
        if (at > 0) {
            s += CGbk::byteLength(caption.left(at));
        }
    }
    if (s < 1) {
        return {caption, caption};
    }
    const QString group = CGbk::cut(caption, s);
    return {group, caption.mid(group.size())};
}

bool CGridFill::makeColumns(const QString &sql, const QVariantList &values, CGridModel *grid, int offset, bool fit,
                            bool numberCaption, int width, bool twoRows)
{
    if (!grid) {
        return false;
    }
    CFillScope scope(grid, false);
    try {
        if (twoRows) {
            grid->setRows(2);
            grid->setFixedRows(2);
        }
        CRecordset rs = m_db.query(sql, values, QString::fromLatin1(kStep));
        ensureCaptionRow(grid);
        const int fields = rs.fieldCount();
        grid->setCols(offset);
        grid->setCols(offset + fields);
        for (int i = 0; i < fields; ++i) {
            grid->setText(0, i + offset, rs.fieldName(i));
        }
        if (numberCaption) {
            grid->setText(0, 0, QString::fromUtf8(kNumberCaption));
        }
        if (fit) {
            autoSize(grid, 1, grid->cols() - 1);
        }
        if (twoRows) {
            for (int c = 0; c < grid->cols(); ++c) {
                const QPair<QString, QString> parts = splitCaption(grid->text(0, c));
                if (parts.first == parts.second) {
                    grid->setMergeCol(c, true);
                }
                grid->setText(0, c, parts.first);
                grid->setText(1, c, parts.second);
            }
            grid->setMergeRow(0, true);
            grid->setMergeRow(1, true);
            // the captions merge; equal neighbouring lines (a blank batch, one material over its batches)
            // stay apart
            grid->setMergeCells(CGridModel::MergeFixedOnly);
        }
        grid->setRow(grid->rows() - 1);
        if (width > 0) {
            grid->setFixedCols(1);
            grid->setColWidth(0, width);
        }
    } catch (const CDbError &e) {
        scope.restore();
        CPrompts::instance().error(e.userText());
        return false;
    }
    return true;
}
