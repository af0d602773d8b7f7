#include "CGridModel.h"

#include "CGridRowSource.h"
#include "CGridRowTexts.h"
#include "CWidestFigure.h"

#include <QBrush>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace {
const QString kNotNumber = QStringLiteral("“%1”列只能输入数字。");
const QString kBadDate = QStringLiteral("“%1”列的日期不正确，请按“年月日”输入，如 20261231。");
const QString kNotEditable = QStringLiteral("该单元格不能修改。");

struct CellStyle
{
    QColor back;
    QColor fore;
    bool bold = false;
};

struct Row
{
    CGridRowTexts texts;
    int height = -1;      // twips; -1 the default height
    bool hidden = false;
    bool merge = false;
    QColor back;
    QColor fore;
    std::unique_ptr<QHash<int, CellStyle>> styles; // sparse: few cells carry colours
};

struct Col
{
    int width = CGridModel::kDefaultColWidth;
    bool hidden = false;
    bool merge = false;
    bool readOnly = false;
    int alignment = 9;
    int fixedAlignment = 4;
    int dataType = CGridModel::TypeText;
    QString format;
};

// The leading number of a text: blanks, a sign, digits with one point. Empty when there is none.
QStringView leadingNumber(QStringView text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace()) {
        ++i;
    }
    const int start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    bool digits = false;
    bool point = false;
    while (i < n) {
        const QChar ch = text[i];
        if (ch >= u'0' && ch <= u'9') {
            digits = true;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    return digits ? text.mid(start, i - start) : QStringView();
}

bool asciiEqualsIgnoringCase(const QString &a, const QString &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') {
            x = char16_t(x + 32);
        }
        if (y >= u'A' && y <= u'Z') {
            y = char16_t(y + 32);
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Display width of a text in average characters: CJK and other wide characters count two.
int textUnits(const QString &text)
{
    int units = 0;
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    for (; p != end; ++p) {
        units += p->unicode() < 0x1100 ? 1 : 2;
    }
    return units;
}
} // namespace

struct CGridModel::Private
{
    std::deque<Row> rows; // grown by blocks: a long fill never moves the rows it appended
    QList<Col> cols;
    int fixedRows = 0;
    int fixedCols = 0;
    int curRow = -1;
    int curCol = -1;
    MergeMode mergeMode = MergeFree;
    bool editable = false;
    bool redraw = true;

    int totalsRow = -1;
    QList<int> totalCols;
    mutable QSet<int> dirtyTotals; // summed columns whose sum must be computed again
    mutable QHash<int, QString> totals;

    const Col *col(int c) const { return c >= 0 && c < cols.size() ? &cols[c] : nullptr; }
    bool validCell(int r, int c) const { return r >= 0 && r < int(rows.size()) && c >= 0 && c < cols.size(); }
};

CGridModel::CGridModel(QObject *parent)
    : QAbstractTableModel(parent)
    , d(new Private)
{
}

CGridModel::~CGridModel()
{
    delete d;
}

// ---- size ----

int CGridModel::rows() const
{
    return int(d->rows.size());
}

void CGridModel::setRows(int count)
{
    count = qMax(0, count);
    const int old = rows();
    if (count == old) {
        return;
    }
    if (count > old) {
        if (d->redraw) {
            beginInsertRows({}, old, count - 1);
        }
        d->rows.resize(size_t(count));
        if (d->redraw) {
            endInsertRows();
        }
    } else {
        if (d->redraw) {
            beginRemoveRows({}, count, old - 1);
        }
        d->rows.resize(size_t(count));
        if (d->totalsRow >= count) {
            d->totalsRow = -1;
            d->totalCols.clear();
            d->totals.clear();
            d->dirtyTotals.clear();
        }
        if (d->redraw) {
            endRemoveRows();
        }
    }
    d->fixedRows = qMin(d->fixedRows, count);
    if (d->curRow >= count) {
        setRow(count - 1);
    } else if (d->curRow < 0 && count > 0) {
        setRow(qMin(d->fixedRows, count - 1));
    }
    d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
}

int CGridModel::cols() const
{
    return int(d->cols.size());
}

void CGridModel::setCols(int count)
{
    count = qMax(0, count);
    const int old = cols();
    if (count == old) {
        return;
    }
    if (count > old) {
        if (d->redraw) {
            beginInsertColumns({}, old, count - 1);
        }
        d->cols.resize(count);
        if (d->redraw) {
            endInsertColumns();
        }
    } else {
        if (d->redraw) {
            beginRemoveColumns({}, count, old - 1);
        }
        d->cols.resize(count);
        for (Row &r : d->rows) {
            r.texts.truncate(count);
            if (r.styles) {
                r.styles->removeIf([count](QHash<int, CellStyle>::iterator it) { return it.key() >= count; });
            }
        }
        d->totalCols.removeIf([count](int c) { return c >= count; });
        if (d->redraw) {
            endRemoveColumns();
        }
    }
    d->fixedCols = qMin(d->fixedCols, count);
    if (d->curCol >= count) {
        setCol(count - 1);
    } else if (d->curCol < 0 && count > 0) {
        setCol(qMin(d->fixedCols, count - 1));
    }
}

int CGridModel::fixedRows() const
{
    return d->fixedRows;
}

void CGridModel::setFixedRows(int count)
{
    count = qMax(0, count);
    if (count > rows()) {
        setRows(count);
    }
    if (count == d->fixedRows) {
        return;
    }
    d->fixedRows = count;
    d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    if (d->redraw) {
        if (rows() > 0 && cols() > 0) {
            emit dataChanged(index(0, 0), index(rows() - 1, cols() - 1));
        }
        emit headerDataChanged(Qt::Horizontal, 0, qMax(0, cols() - 1));
        emit layoutInfoChanged();
    }
}

int CGridModel::fixedCols() const
{
    return d->fixedCols;
}

void CGridModel::setFixedCols(int count)
{
    count = qMax(0, count);
    if (count > cols()) {
        setCols(count);
    }
    if (count == d->fixedCols) {
        return;
    }
    d->fixedCols = count;
    if (d->redraw) {
        if (rows() > 0 && cols() > 0) {
            emit dataChanged(index(0, 0), index(rows() - 1, cols() - 1));
        }
        emit layoutInfoChanged();
    }
}

void CGridModel::clear()
{
    setRows(d->fixedRows);
}

// ---- current cell ----

int CGridModel::row() const
{
    return d->curRow;
}

void CGridModel::setRow(int row)
{
    const int r = rows() == 0 ? -1 : qBound(0, row, rows() - 1);
    if (r == d->curRow) {
        return;
    }
    d->curRow = r;
    if (d->curCol < 0 && cols() > 0) {
        d->curCol = qMin(d->fixedCols, cols() - 1);
    }
    emit currentCellChanged(d->curRow, d->curCol);
}

int CGridModel::col() const
{
    return d->curCol;
}

void CGridModel::setCol(int col)
{
    const int c = cols() == 0 ? -1 : qBound(0, col, cols() - 1);
    if (c == d->curCol) {
        return;
    }
    d->curCol = c;
    emit currentCellChanged(d->curRow, d->curCol);
}

// ---- cells ----

QString CGridModel::text(int row, int col) const
{
    if (!d->validCell(row, col)) {
        return {};
    }
    if (row == d->totalsRow && d->totalCols.contains(col)) {
        if (d->dirtyTotals.contains(col)) {
            CDecimal sum;
            bool ok = true;
            for (int r = d->fixedRows; r < rows(); ++r) {
                if (r == d->totalsRow) {
                    continue;
                }
                try {
                    sum += value(r, col);
                } catch (const std::exception &) {
                    ok = false; // beyond the decimal range: no sum rather than a wrong one
                    break;
                }
            }
            d->totals.insert(col, ok ? sum.toString() : QString());
            d->dirtyTotals.remove(col);
        }
        return d->totals.value(col);
    }
    return d->rows[size_t(row)].texts.at(col);
}

void CGridModel::setText(int row, int col, const QString &text)
{
    if (!d->validCell(row, col)) {
        return;
    }
    if (!d->rows[size_t(row)].texts.set(col, text)) {
        return;
    }
    const bool summed = d->totalsRow >= 0 && row != d->totalsRow && row >= d->fixedRows && d->totalCols.contains(col);
    if (summed) {
        d->dirtyTotals.insert(col);
    }
    if (d->redraw) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
        if (summed) {
            const QModelIndex t = index(d->totalsRow, col);
            emit dataChanged(t, t);
        }
        if (row < d->fixedRows) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        }
    }
}

CDecimal CGridModel::value(int row, int col) const
{
    return leadingValue(text(row, col));
}

CDecimal CGridModel::leadingValue(const QString &text, bool *ok)
{
    const QStringView number = leadingNumber(text);
    bool good = false;
    const CDecimal v = number.isEmpty() ? CDecimal() : CDecimal::fromString(number, &good);
    if (ok) {
        *ok = good;
    }
    return good ? v : CDecimal();
}

QString CGridModel::displayText(int row, int col) const
{
    const Col *c = d->col(col);
    if (!c || row < d->fixedRows || col < d->fixedCols) {
        return text(row, col);
    }
    if (c->dataType == TypeBoolean && row != d->totalsRow) {
        return {};
    }
    return c->format.isEmpty() ? text(row, col) : formatText(text(row, col), c->format);
}

void CGridModel::addItem(const QString &tabSeparated, int index)
{
    const int at = (index < 0 || index > rows()) ? rows() : index;
    Row row;
    if (!tabSeparated.isEmpty()) {
        QStringList cells = tabSeparated.split(QLatin1Char('\t'));
        if (cells.size() > cols()) {
            cells.resize(cols());
        }
        row.texts = CGridRowTexts(std::move(cells));
    }
    if (d->redraw) {
        beginInsertRows({}, at, at);
    }
    d->rows.insert(d->rows.begin() + at, std::move(row));
    if (d->totalsRow >= at) {
        ++d->totalsRow;
    }
    if (d->curRow >= at) {
        ++d->curRow;
    }
    d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    if (d->redraw) {
        endInsertRows();
    }
    if (d->curRow < 0) {
        setRow(at);
    }
}

void CGridModel::removeItem(int index)
{
    if (index < 0 || index >= rows()) {
        return;
    }
    if (d->redraw) {
        beginRemoveRows({}, index, index);
    }
    d->rows.erase(d->rows.begin() + index);
    if (d->totalsRow == index) {
        d->totalsRow = -1;
        d->totalCols.clear();
        d->totals.clear();
    } else if (d->totalsRow > index) {
        --d->totalsRow;
    }
    d->fixedRows = qMin(d->fixedRows, rows());
    d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    if (d->redraw) {
        endRemoveRows();
    }
    if (d->curRow >= rows() || d->curRow > index) {
        const int r = d->curRow > index ? d->curRow - 1 : rows() - 1;
        d->curRow = -2; // force the signal
        setRow(r);
    }
}

void CGridModel::reserveRows(int count)
{
    Q_UNUSED(count); // the rows grow by blocks and never move: there is nothing to reserve
}

void CGridModel::appendRow(const QStringList &texts, int firstCol)
{
    Row row;
    const int n = qMin(int(texts.size()) + firstCol, cols());
    if (firstCol == 0 && n == texts.size()) {
        row.texts = CGridRowTexts(texts); // shared until a cell is written: a report's rows cost no copies
    } else if (n > firstCol) {
        QList<QString> cells;
        cells.reserve(n);
        cells.resize(firstCol);
        for (int i = 0; i < n - firstCol; ++i) {
            cells.append(texts.at(i));
        }
        row.texts = CGridRowTexts(std::move(cells));
    }
    const int at = rows();
    if (d->redraw) {
        beginInsertRows({}, at, at);
    }
    d->rows.push_back(std::move(row));
    if (!d->totalCols.isEmpty()) {
        d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    }
    if (d->redraw) {
        endInsertRows();
    }
}

void CGridModel::appendRows(const std::shared_ptr<const CGridRowSource> &source)
{
    const int count = source ? source->rowCount() : 0;
    if (count <= 0) {
        return;
    }
    const int at = rows();
    const int width = cols();
    if (d->redraw) {
        beginInsertRows({}, at, at + count - 1);
    }
    d->rows.resize(size_t(at) + size_t(count));
    for (int i = 0; i < count; ++i) {
        d->rows[size_t(at + i)].texts = CGridRowTexts(source, i, width);
    }
    if (!d->totalCols.isEmpty()) {
        d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    }
    if (d->redraw) {
        endInsertRows();
    }
}

int CGridModel::findRow(const QString &text, int startRow, int col, bool caseSensitive, bool fullMatch) const
{
    if (col < 0 || col >= cols()) {
        return -1;
    }
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = qMax(0, startRow); r < rows(); ++r) {
        const QString cell = this->text(r, col);
        if (fullMatch ? cell.compare(text, cs) == 0 : cell.contains(text, cs)) {
            return r;
        }
    }
    return -1;
}

int CGridModel::findCol(const QString &caption) const
{
    const int r = captionRow();
    if (r < 0) {
        return -1;
    }
    for (int c = 0; c < cols(); ++c) {
        if (asciiEqualsIgnoringCase(text(r, c), caption)) {
            return c;
        }
    }
    return -1;
}

// ---- geometry ----

int CGridModel::colWidth(int col) const
{
    const Col *c = d->col(col);
    return c ? c->width : 0;
}

void CGridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols() || d->cols[col].width == qMax(0, twips)) {
        return;
    }
    d->cols[col].width = qMax(0, twips);
    if (d->redraw) {
        emit layoutInfoChanged();
    }
}

int CGridModel::rowHeight(int row) const
{
    if (row < 0 || row >= rows()) {
        return 0;
    }
    const int h = d->rows[size_t(row)].height;
    return h < 0 ? kDefaultRowHeight : h;
}

void CGridModel::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows() || d->rows[size_t(row)].height == qMax(0, twips)) {
        return;
    }
    d->rows[size_t(row)].height = qMax(0, twips);
    if (d->redraw) {
        emit layoutInfoChanged();
    }
}

int CGridModel::twipsToPixels(int twips, int dpi)
{
    return int((qint64(twips) * dpi + 720) / 1440);
}

int CGridModel::pixelsToTwips(int pixels, int dpi)
{
    return dpi > 0 ? int((qint64(pixels) * 1440 + dpi / 2) / dpi) : pixels * 15;
}

void CGridModel::autoSize(int firstCol, int lastCol, int charWidthPixels, int dpi)
{
    firstCol = qMax(0, firstCol);
    lastCol = qMin(lastCol, cols() - 1);
    for (int c = firstCol; c <= lastCol; ++c) {
        int units = 0;
        // a plain column shows its texts as they are: measured in place, a report's cells unread
        const Col &col = d->cols[c];
        const bool plain = col.format.isEmpty() && col.dataType != TypeBoolean && c >= d->fixedCols;
        // figures: the few that may show widest, none formatted besides
        const bool figures = !plain && isFigureCol(c);
        if (figures) {
            for (const QString &t : figureTexts(c)) {
                units = qMax(units, textUnits(t));
            }
        }
        for (int r = 0; r < rows(); ++r) {
            if (figures && r >= d->fixedRows) {
                break;
            }
            if (plain && r >= d->fixedRows && r != d->totalsRow) {
                units = qMax(units, textUnits(d->rows[size_t(r)].texts.at(c)));
                continue;
            }
            units = qMax(units, textUnits(r < d->fixedRows ? text(r, c) : displayText(r, c)));
        }
        const int pixels = units * qMax(1, charWidthPixels) + 10; // the cell's margins
        d->cols[c].width = pixelsToTwips(pixels, dpi);
    }
    if (d->redraw && firstCol <= lastCol) {
        emit layoutInfoChanged();
    }
}

bool CGridModel::isFigureCol(int col) const
{
    const Col *c = d->col(col);
    if (!c || col < d->fixedCols || c->dataType == TypeBoolean) {
        return false;
    }
    return !c->format.isEmpty() || c->dataType == TypeDecimal || c->dataType == TypeDouble;
}

QStringList CGridModel::figureTexts(int col) const
{
    if (!isFigureCol(col)) {
        return {};
    }
    QStringList texts;
    CWidestFigure own; // the rows' own texts, by row
    std::vector<const CGridRowSource *> asked;
    const CGridRowSource *last = nullptr;
    const int count = rows();
    for (int r = d->fixedRows; r < count; ++r) {
        if (r == d->totalsRow) {
            continue;
        }
        const CGridRowTexts &row = d->rows[size_t(r)].texts;
        if (const CGridRowSource *source = row.sourceOf(col)) {
            // a fill's rows come a batch after another: one question per source
            if (source != last && std::find(asked.cbegin(), asked.cend(), source) == asked.cend()) {
                texts += source->figureCandidates(col);
                asked.push_back(source);
            }
            last = source;
            continue;
        }
        own.offer(r, QStringView(row.at(col)));
    }
    for (int r : own.ids()) {
        texts << d->rows[size_t(r)].texts.at(col);
    }
    if (d->totalsRow >= 0) {
        texts << text(d->totalsRow, col);
    }
    const QString &format = d->cols[col].format;
    for (QString &t : texts) {
        t = formatText(t, format);
    }
    return texts;
}

bool CGridModel::colHidden(int col) const
{
    const Col *c = d->col(col);
    return c && c->hidden;
}

void CGridModel::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= cols() || d->cols[col].hidden == hidden) {
        return;
    }
    d->cols[col].hidden = hidden;
    if (d->redraw) {
        emit layoutInfoChanged();
    }
}

bool CGridModel::rowHidden(int row) const
{
    return row >= 0 && row < rows() && d->rows[size_t(row)].hidden;
}

void CGridModel::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= rows() || d->rows[size_t(row)].hidden == hidden) {
        return;
    }
    d->rows[size_t(row)].hidden = hidden;
    if (d->redraw) {
        emit layoutInfoChanged();
    }
}

// ---- merges ----

CGridModel::MergeMode CGridModel::mergeCells() const
{
    return d->mergeMode;
}

void CGridModel::setMergeCells(MergeMode mode)
{
    if (d->mergeMode != mode) {
        d->mergeMode = mode;
        if (d->redraw) {
            emit layoutInfoChanged();
        }
    }
}

bool CGridModel::mergeCol(int col) const
{
    const Col *c = d->col(col);
    return c && c->merge;
}

void CGridModel::setMergeCol(int col, bool merge)
{
    if (col < 0 || col >= cols() || d->cols[col].merge == merge) {
        return;
    }
    d->cols[col].merge = merge;
    if (d->redraw) {
        emit layoutInfoChanged();
    }
}

bool CGridModel::mergeRow(int row) const
{
    return row >= 0 && row < rows() && d->rows[size_t(row)].merge;
}

void CGridModel::setMergeRow(int row, bool merge)
{
    if (row < 0 || row >= rows() || d->rows[size_t(row)].merge == merge) {
        return;
    }
    d->rows[size_t(row)].merge = merge;
    if (d->redraw) {
        emit layoutInfoChanged();
    }
}

QList<CGridModel::Span> CGridModel::spans() const
{
    QList<Span> result;
    if (d->mergeMode == MergeNever || rows() == 0 || cols() == 0) {
        return result;
    }
    const int nRows = rows();
    const int nCols = cols();
    // cells already inside a vertical area, in the fixed rows (horizontal runs stop at them)
    QSet<qint64> covered;
    auto key = [nCols](int r, int c) { return qint64(r) * nCols + c; };

    for (int c = 0; c < nCols; ++c) {
        if (!std::as_const(d->cols)[c].merge) {
            continue;
        }
        // runs never cross from the captions into the lines, nor into the totals row
        auto runDown = [&](int from, int to) {
            int r = from;
            while (r < to) {
                const QString t = text(r, c);
                int end = r + 1;
                while (end < to && !t.isEmpty() && text(end, c) == t) {
                    ++end;
                }
                if (end - r > 1) {
                    result.append({r, c, end - r, 1});
                    if (r < d->fixedRows) {
                        for (int k = r; k < end; ++k) {
                            covered.insert(key(k, c));
                        }
                    }
                }
                r = end;
            }
        };
        runDown(0, d->fixedRows);
        if (d->mergeMode != MergeFixedOnly) {
            const int lastData = d->totalsRow >= d->fixedRows ? d->totalsRow : nRows;
            runDown(d->fixedRows, lastData);
        }
    }
    for (int r = 0; r < d->fixedRows; ++r) {
        if (!d->rows[size_t(r)].merge) {
            continue;
        }
        int c = 0;
        while (c < nCols) {
            const QString t = text(r, c);
            if (t.isEmpty() || covered.contains(key(r, c))) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < nCols && !covered.contains(key(r, end)) && text(r, end) == t) {
                ++end;
            }
            if (end - c > 1) {
                result.append({r, c, 1, end - c});
            }
            c = end;
        }
    }
    return result;
}

// ---- alignment ----

int CGridModel::colAlignment(int col) const
{
    const Col *c = d->col(col);
    return c ? c->alignment : 9;
}

void CGridModel::setColAlignment(int col, int code)
{
    if (col < 0 || col >= cols()) {
        return;
    }
    d->cols[col].alignment = code;
    if (d->redraw && rows() > 0) {
        emit dataChanged(index(0, col), index(rows() - 1, col), {Qt::TextAlignmentRole});
    }
}

int CGridModel::fixedAlignment(int col) const
{
    const Col *c = d->col(col);
    return c ? c->fixedAlignment : 4;
}

void CGridModel::setFixedAlignment(int col, int code)
{
    if (col < 0 || col >= cols()) {
        return;
    }
    d->cols[col].fixedAlignment = code;
    if (d->redraw && d->fixedRows > 0) {
        emit dataChanged(index(0, col), index(d->fixedRows - 1, col), {Qt::TextAlignmentRole});
    }
}

Qt::Alignment CGridModel::alignmentOf(int code, bool numeric)
{
    if (code < 0 || code > 8) {
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

// ---- formats and types ----

QString CGridModel::colFormat(int col) const
{
    const Col *c = d->col(col);
    return c ? c->format : QString();
}

void CGridModel::setColFormat(int col, const QString &format)
{
    if (col < 0 || col >= cols() || d->cols[col].format == format) {
        return;
    }
    d->cols[col].format = format;
    if (d->redraw && rows() > 0) {
        emit dataChanged(index(0, col), index(rows() - 1, col), {Qt::DisplayRole});
    }
}

QString CGridModel::formatText(const QString &text, const QString &format)
{
    if (format.isEmpty()) {
        return text;
    }
    bool ok = false;
    const CDecimal v = CDecimal::fromString(text, &ok);
    if (!ok) {
        return text; // empty or not a number: shown as it is
    }
    const bool percent = format.endsWith(QLatin1Char('%'));
    const int point = int(format.indexOf(QLatin1Char('.')));
    int decimals = 0;
    bool fixed = false; // "0" places always show ("#,##0.00"); "#" places drop trailing zeros
    if (point >= 0) {
        for (int i = point + 1; i < format.size() && (format[i] == u'#' || format[i] == u'0'); ++i) {
            ++decimals;
            fixed = fixed || format[i] == u'0';
        }
    }
    const CDecimal r = v.rounded(decimals);
    QString shown = fixed ? r.toString(decimals) : r.toString(); // plain: no trailing zeros, no bare point
    if (r.isZero() && shown.startsWith(QLatin1Char('-'))) {
        shown.remove(0, 1);
    }
    if (format.contains(QLatin1Char(','))) {
        // thousands grouped in the integer part
        const qsizetype sign = shown.startsWith(QLatin1Char('-')) ? 1 : 0;
        qsizetype end = shown.indexOf(QLatin1Char('.'));
        if (end < 0) {
            end = shown.size();
        }
        for (qsizetype i = end - 3; i > sign; i -= 3) {
            shown.insert(i, QLatin1Char(','));
        }
    }
    return percent ? shown + QLatin1Char('%') : shown;
}

int CGridModel::colDataType(int col) const
{
    const Col *c = d->col(col);
    return c ? c->dataType : TypeText;
}

void CGridModel::setColDataType(int col, int type)
{
    if (col < 0 || col >= cols() || d->cols[col].dataType == type) {
        return;
    }
    d->cols[col].dataType = type;
    if (d->redraw && rows() > 0) {
        emit dataChanged(index(0, col), index(rows() - 1, col));
    }
}

// ---- editing ----

bool CGridModel::editable() const
{
    return d->editable;
}

void CGridModel::setEditable(bool editable)
{
    d->editable = editable;
}

bool CGridModel::colReadOnly(int col) const
{
    const Col *c = d->col(col);
    return c && c->readOnly;
}

void CGridModel::setColReadOnly(int col, bool readOnly)
{
    if (col >= 0 && col < cols()) {
        d->cols[col].readOnly = readOnly;
    }
}

bool CGridModel::isCellEditable(int row, int col) const
{
    return d->editable && d->validCell(row, col) && row >= d->fixedRows && col >= d->fixedCols && row != d->totalsRow &&
        !std::as_const(d->cols)[col].readOnly;
}

bool CGridModel::commitEdit(int row, int col, const QString &text, QString *error)
{
    auto refuse = [error](const QString &message) {
        if (error) {
            *error = message;
        }
        return false;
    };
    if (!isCellEditable(row, col)) {
        return refuse(kNotEditable);
    }
    const Col &c = d->cols[col];
    const QString caption = captionRow() >= 0 ? this->text(captionRow(), col) : QString::number(col);
    QString stored = text;
    if (c.dataType == TypeBoolean) {
        const CDecimal v = CDecimal::fromString(text.trimmed());
        stored = v.isZero() ? QStringLiteral("0") : QStringLiteral("1");
    } else if (c.dataType == TypeDouble || c.dataType == TypeDecimal || !c.format.isEmpty()) {
        stored = text.trimmed();
        bool ok = false;
        if (!stored.isEmpty()) {
            CDecimal::fromString(stored, &ok);
            if (!ok) {
                return refuse(kNotNumber.arg(caption));
            }
        }
    } else if (c.dataType == TypeDate) {
        stored = text.trimmed();
        if (!stored.isEmpty()) {
            QDate date = QDate::fromString(stored, QStringLiteral("yyyyMMdd"));
            if (!date.isValid()) {
                QString t = stored;
                t.replace(QLatin1Char('.'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('-'));
                date = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
            }
            if (!date.isValid()) {
                return refuse(kBadDate.arg(caption));
            }
            stored = date.toString(QStringLiteral("yyyyMMdd"));
        }
    }
    setText(row, col, stored);
    emit afterEdit(row, col);
    return true;
}

void CGridModel::commitCell(int row, int col)
{
    if (d->validCell(row, col)) {
        emit afterEdit(row, col);
    }
}

// ---- colours ----

QColor CGridModel::cellBackColor(int row, int col) const
{
    if (!d->validCell(row, col)) {
        return {};
    }
    const Row &r = d->rows[size_t(row)];
    if (r.styles) {
        const auto it = r.styles->constFind(col);
        if (it != r.styles->cend() && it->back.isValid()) {
            return it->back;
        }
    }
    return r.back;
}

QColor CGridModel::cellForeColor(int row, int col) const
{
    if (!d->validCell(row, col)) {
        return {};
    }
    const Row &r = d->rows[size_t(row)];
    if (r.styles) {
        const auto it = r.styles->constFind(col);
        if (it != r.styles->cend() && it->fore.isValid()) {
            return it->fore;
        }
    }
    return r.fore;
}

bool CGridModel::cellBold(int row, int col) const
{
    if (!d->validCell(row, col)) {
        return false;
    }
    const Row &r = d->rows[size_t(row)];
    return r.styles && r.styles->value(col).bold;
}

namespace {
CellStyle &styleOf(Row &r, int col)
{
    if (!r.styles) {
        r.styles = std::make_unique<QHash<int, CellStyle>>();
    }
    return (*r.styles)[col];
}
} // namespace

void CGridModel::setCellBackColor(int row, int col, const QColor &color)
{
    if (!d->validCell(row, col)) {
        return;
    }
    styleOf(d->rows[size_t(row)], col).back = color;
    if (d->redraw) {
        emit dataChanged(index(row, col), index(row, col), {Qt::BackgroundRole});
    }
}

void CGridModel::setCellForeColor(int row, int col, const QColor &color)
{
    if (!d->validCell(row, col)) {
        return;
    }
    styleOf(d->rows[size_t(row)], col).fore = color;
    if (d->redraw) {
        emit dataChanged(index(row, col), index(row, col), {Qt::ForegroundRole});
    }
}

void CGridModel::setCellBold(int row, int col, bool bold)
{
    if (!d->validCell(row, col)) {
        return;
    }
    styleOf(d->rows[size_t(row)], col).bold = bold;
    if (d->redraw) {
        emit dataChanged(index(row, col), index(row, col), {Qt::FontRole});
    }
}

void CGridModel::setRowColors(int row, const QColor &back, const QColor &fore)
{
    if (row < 0 || row >= rows()) {
        return;
    }
    Row &r = d->rows[size_t(row)];
    r.back = back;
    r.fore = fore;
    if (d->redraw && cols() > 0) {
        emit dataChanged(index(row, 0), index(row, cols() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

// ---- totals ----

int CGridModel::totalsRow() const
{
    return d->totalsRow;
}

void CGridModel::addTotal(int col, const QColor &back, const QColor &fore, const QString &caption)
{
    if (col < 0 || col >= cols()) {
        return;
    }
    if (d->totalsRow < 0) {
        addItem(QString(), rows());
        d->totalsRow = rows() - 1;
    }
    setRowColors(d->totalsRow, back, fore);
    if (cols() > 0 && col != 0) {
        setText(d->totalsRow, 0, caption);
    }
    if (!d->totalCols.contains(col)) {
        d->totalCols.append(col);
    }
    d->dirtyTotals.insert(col);
    if (d->redraw) {
        const QModelIndex t = index(d->totalsRow, col);
        emit dataChanged(t, t);
    }
}

QList<int> CGridModel::totalCols() const
{
    return d->totalCols;
}

void CGridModel::recomputeTotals()
{
    d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    if (d->redraw && d->totalsRow >= 0 && cols() > 0) {
        emit dataChanged(index(d->totalsRow, 0), index(d->totalsRow, cols() - 1));
    }
}

void CGridModel::removeTotalsRow()
{
    if (d->totalsRow >= 0) {
        removeItem(d->totalsRow);
    }
}

// ---- redraw ----

bool CGridModel::redraw() const
{
    return d->redraw;
}

void CGridModel::setRedraw(bool on)
{
    if (on == d->redraw) {
        return;
    }
    // Off opens a reset that on closes: views ask nothing in between and take the new state once.
    d->redraw = on;
    if (!on) {
        beginResetModel();
        return;
    }
    d->dirtyTotals = QSet<int>(d->totalCols.cbegin(), d->totalCols.cend());
    endResetModel();
    emit layoutInfoChanged();
}

// ---- QAbstractItemModel ----

int CGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows();
}

int CGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cols();
}

QVariant CGridModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row();
    const int c = index.column();
    if (!index.isValid() || !d->validCell(r, c)) {
        return {};
    }
    const bool fixed = r < d->fixedRows || c < d->fixedCols;
    const Col &col = std::as_const(d->cols)[c];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::EditRole:
    case TextRole:
        return text(r, c);
    case Qt::CheckStateRole:
        if (!fixed && col.dataType == TypeBoolean && r != d->totalsRow) {
            return value(r, c).isZero() ? Qt::Unchecked : Qt::Checked;
        }
        return {};
    case Qt::TextAlignmentRole: {
        if (fixed) {
            return QVariant::fromValue(alignmentOf(col.fixedAlignment, false));
        }
        const bool numeric = col.alignment == 9 && !leadingNumber(text(r, c)).isEmpty() &&
            leadingNumber(text(r, c)).size() == text(r, c).trimmed().size();
        return QVariant::fromValue(alignmentOf(col.alignment, numeric));
    }
    case Qt::BackgroundRole: {
        const QColor back = cellBackColor(r, c);
        return back.isValid() ? QVariant(back) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor fore = cellForeColor(r, c);
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    case Qt::FontRole:
        if (cellBold(r, c)) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case FixedRole:
        return fixed;
    case TotalsRole:
        return r == d->totalsRow;
    default:
        return {};
    }
}

bool CGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int r = index.row();
    const int c = index.column();
    if (!index.isValid() || !d->validCell(r, c)) {
        return false;
    }
    switch (role) {
    case Qt::EditRole:
    case Qt::DisplayRole:
    case TextRole:
        setText(r, c, value.toString());
        return true;
    case Qt::CheckStateRole: {
        // the view's check click or Space: a user's entry
        const bool checked = value.toInt() == Qt::Checked;
        return commitEdit(r, c, checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    case Qt::BackgroundRole:
        setCellBackColor(r, c, value.canConvert<QBrush>() ? value.value<QBrush>().color() : value.value<QColor>());
        return true;
    case Qt::ForegroundRole:
        setCellForeColor(r, c, value.canConvert<QBrush>() ? value.value<QBrush>().color() : value.value<QColor>());
        return true;
    default:
        return false;
    }
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return captionRow() >= 0 ? QVariant(text(captionRow(), section)) : QVariant(QString());
    }
    return section + 1;
}

Qt::ItemFlags CGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !d->validCell(index.row(), index.column())) {
        return Qt::NoItemFlags;
    }
    const int r = index.row();
    const int c = index.column();
    if (r < d->fixedRows || c < d->fixedCols) {
        return Qt::ItemIsEnabled;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCellEditable(r, c)) {
        f |= std::as_const(d->cols)[c].dataType == TypeBoolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}
