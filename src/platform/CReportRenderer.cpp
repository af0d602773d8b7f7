#include "CReportRenderer.h"

#include "CDecimal.h"
#include "CGridModel.h"
#include "CRecordset.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>

namespace {

const QString kPdfFailed = QStringLiteral("无法写入 PDF 文件“%1”。");
const QString kPrintFailed = QStringLiteral("无法开始打印。");
const QString kCheck = QStringLiteral("√");

constexpr double kCellPadY = 0.04; // cm
constexpr double kPenWidth = 0.02; // cm, about half a point
constexpr double kSlack = 0.001;   // cm of rounding that still fits
// A column wider than its figures need gives room to one too narrow for its own, down to its widest
// figure and never below this share of its width (the words of a text column wrap).
constexpr double kKeptShare = 0.5;

// Template colours are #RRGGBB; this is the one place they become a QColor.
QColor colour(const QString &rgb)
{
    const QColor c = QColor::fromString(rgb);
    return c.isValid() ? c : QColor(Qt::black);
}

Qt::Alignment horizontal(CReportDocument::Align align)
{
    switch (align) {
    case CReportDocument::Align::Center:
        return Qt::AlignHCenter;
    case CReportDocument::Align::Right:
        return Qt::AlignRight;
    case CReportDocument::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

bool truthy(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    const QString t = CRecordset::toText(value).trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true") || t == QLatin1String("t");
}

// Printed figures show every decimal of their kind, thousands grouped: 6,056.80.
QString digitsFormat(int decimals)
{
    QString f = QStringLiteral("#,##0");
    if (decimals > 0) {
        f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    return f;
}

// Word wrap where the text has break points, anywhere where one word is wider than the box.
int wrapFlag(const QFontMetricsF &fm, double width, const QString &text)
{
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width) {
        return Qt::TextWordWrap;
    }
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
    return r.width() <= width + 0.5 ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

bool isFigure(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]*)?%?$"));
    return number.match(text).hasMatch();
}

// A figure is never broken over two lines: one wider than its box (where its column could not be
// widened enough) is drawn smaller.
double numberScale(const QFontMetricsF &fm, double width, const QString &text)
{
    const double advance = fm.horizontalAdvance(text);
    if (advance <= width || !isFigure(text)) {
        return 1.0;
    }
    return width / advance;
}

double textHeight(const QFontMetricsF &fm, double width, const QString &text)
{
    if (text.isEmpty() || (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width) ||
        isFigure(text)) {
        return fm.height();
    }
    return fm.boundingRect(QRectF(0, 0, width, 1e9), wrapFlag(fm, width, text), text).height();
}

} // namespace

CReportRenderer::CReportRenderer(const CReportDocument &document, const CReportData &data)
    : m_doc(document)
    , m_data(data)
    , m_printDate(QDate::currentDate())
{
    for (int i = 0; i < m_doc.grid.columns.size(); ++i) {
        if (m_doc.grid.columns.at(i).visible) {
            m_visible.append(i);
        }
    }
}

QString CReportRenderer::fallbackFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QFont CReportRenderer::deviceFont(const CReportDocument::Font &font)
{
    static const QStringList installed = QFontDatabase::families();
    QFont f(installed.contains(font.family, Qt::CaseInsensitive) ? font.family : fallbackFamily());
    f.setPointSizeF(font.size > 0 ? font.size : 9);
    f.setBold(font.bold);
    return f;
}

QString CReportRenderer::formatValue(const QVariant &value, const QString &format, CReportDocument::FieldType type,
                                     const CReportData &data)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    const QString text = CRecordset::toText(value);
    if (format.isEmpty() || format == QLatin1String("text")) {
        if (value.typeId() == QMetaType::Bool || type == CReportDocument::FieldType::Bool) {
            return truthy(value) ? kCheck : QString();
        }
        if (type == CReportDocument::FieldType::Number) {
            bool ok = false;
            const CDecimal d = CDecimal::fromString(text.trimmed(), &ok);
            return ok ? d.toString() : text;
        }
        return text;
    }
    if (format == QLatin1String("bool")) {
        return truthy(value) ? kCheck : QString();
    }
    if (format == QLatin1String("date8")) {
        if (value.typeId() == QMetaType::QDate) {
            return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        }
        const QString t = text.trimmed();
        static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
        return eight.match(t).hasMatch() ? t.left(4) + QLatin1Char('.') + t.mid(4, 2) + QLatin1Char('.') + t.mid(6)
                                         : text;
    }
    if (format == QLatin1String("N")) {
        bool ok = false;
        const CDecimal d = CDecimal::fromString(text.trimmed(), &ok);
        return ok ? d.toString() : text;
    }
    QString digits;
    if (format == QLatin1String("NZ")) {
        digits = digitsFormat(data.quantityDecimals);
    } else if (format == QLatin1String("NF")) {
        digits = digitsFormat(data.auxQuantityDecimals);
    } else if (format == QLatin1String("ND")) {
        digits = digitsFormat(data.priceDecimals);
    } else if (format == QLatin1String("NJ")) {
        digits = digitsFormat(2);
    } else if (format == QLatin1String("NB")) {
        digits = digitsFormat(2) + QLatin1Char('%');
    } else {
        return text;
    }
    return CGridModel::formatText(text.trimmed(), digits);
}

void CReportRenderer::setupDevice(QPagedPaintDevice *device) const
{
    const CReportDocument::Page &p = m_doc.page;
    QPageSize size;
    if (p.paper == QLatin1String("A3")) {
        size = QPageSize(QPageSize::A3);
    } else if (p.paper == QLatin1String("A5")) {
        size = QPageSize(QPageSize::A5);
    } else if (p.paper == QLatin1String("B5")) {
        size = QPageSize(QPageSize::B5);
    } else if (p.paper == QLatin1String("Letter")) {
        size = QPageSize(QPageSize::Letter);
    } else if (p.paper == QLatin1String("Legal")) {
        size = QPageSize(QPageSize::Legal);
    } else if (p.paper == QLatin1String("custom")) {
        size = QPageSize(QSizeF(p.width * 10, p.height * 10), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        size = QPageSize(QPageSize::A4);
    }
    const QPageLayout layout(
        size, p.orientation == CReportDocument::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(p.marginLeft * 10, p.marginTop * 10, p.marginRight * 10, p.marginBottom * 10),
        QPageLayout::Millimeter);
    device->setPageLayout(layout);
}

const CReportDocument::Font &CReportRenderer::gridFont() const
{
    return m_doc.grid.hasFont ? m_doc.grid.font : m_doc.page.font;
}

void CReportRenderer::sliceColumns()
{
    m_slices.clear();
    const double room = m_doc.page.printableWidth();
    double total = 0;
    for (int i : m_visible) {
        total += baseWidth(i);
    }
    if (!m_doc.grid.pagedColumns || total <= room + kSlack || m_visible.isEmpty()) {
        m_slices.append(m_visible);
        return;
    }
    // the row captions repeat on every column page, as many as leave the page half its width
    QList<int> keys;
    double keyWidth = 0;
    for (int k = 0; k < m_visible.size() && m_visible.at(k) < m_doc.grid.keyColumns; ++k) {
        const double w = baseWidth(m_visible.at(k));
        if (keyWidth + w > room / 2) {
            break;
        }
        keys.append(m_visible.at(k));
        keyWidth += w;
    }
    QList<int> slice = keys;
    double x = keyWidth;
    for (int k = int(keys.size()); k < m_visible.size();) {
        // a group's neighbouring columns go on a page together (one wider than a page is squeezed)
        const QString &group = m_doc.grid.columns.at(m_visible.at(k)).group;
        int end = k + 1;
        while (!group.isEmpty() && end < m_visible.size() && m_doc.grid.columns.at(m_visible.at(end)).group == group) {
            ++end;
        }
        double w = 0;
        for (int j = k; j < end; ++j) {
            w += baseWidth(m_visible.at(j));
        }
        if (slice.size() > keys.size() && x + w > room + kSlack) {
            m_slices.append(slice);
            slice = keys;
            x = keyWidth;
        }
        for (int j = k; j < end; ++j) {
            slice.append(m_visible.at(j));
        }
        x += w;
        k = end;
    }
    m_slices.append(slice);
}

double CReportRenderer::baseWidth(int column) const
{
    const double width = m_doc.grid.columns.at(column).width;
    // widths in cm make room for the figures at once, so that the column pages are cut with it
    return m_doc.grid.pagedColumns ? std::max(width, m_need.value(column)) : width;
}

void CReportRenderer::measureFigures(QPaintDevice *device)
{
    m_need = QList<double>(m_doc.grid.columns.size(), 0.0);
    if (!m_doc.grid.present) {
        return;
    }
    const auto widen = [this](int column, const QFontMetricsF &fm, const QString &text) {
        if (isFigure(text)) {
            m_need[column] =
                std::max(m_need.at(column), fm.horizontalAdvance(text) / m_dotsPerCm + 2 * kCellPadX + kSlack);
        }
    };
    const QFontMetricsF fm(deviceFont(gridFont()), device);
    for (int i : m_visible) {
        const CReportDocument::Column &column = m_doc.grid.columns.at(i);
        for (int row : m_data.lineRows()) {
            widen(i, fm, cellText(row, column));
        }
    }
    if (!m_doc.bands[CReportDocument::Totals].present) {
        return;
    }
    // a total stands in its column's cell, in its own font
    for (const CReportDocument::Control &control : m_doc.bands[CReportDocument::Totals].controls) {
        const int i = m_doc.grid.columnIndex(control.alignTo);
        if (control.kind == CReportDocument::ControlKind::Total && i >= 0) {
            widen(i, QFontMetricsF(deviceFont(control.hasFont ? control.font : m_doc.page.font), device),
                  totalText(control));
        }
    }
}

QList<double> CReportRenderer::columnEdges(int slice) const
{
    const QList<int> &columns = m_slices.isEmpty() ? m_visible : m_slices.at(slice);
    double weights = 0;
    for (int i : columns) {
        weights += baseWidth(i);
    }
    // weights share the page; widths in cm fill it a little wider at most, and never narrower
    const double room = m_doc.page.printableWidth();
    double scale = weights > 0 ? room / weights : 0;
    if (m_doc.grid.pagedColumns) {
        scale = std::min(scale, 1.25);
    }
    QList<double> widths;
    for (int i : columns) {
        widths.append(baseWidth(i) * scale);
    }
    // a column too narrow for its widest figure takes the room from those that can spare it
    QList<double> lack(widths.size(), 0.0);
    QList<double> spare(widths.size(), 0.0);
    double lacking = 0;
    double spared = 0;
    for (int k = 0; k < columns.size(); ++k) {
        const double need = m_need.value(columns.at(k));
        if (widths.at(k) < need) {
            lack[k] = need - widths.at(k);
            lacking += lack.at(k);
        } else {
            spare[k] = widths.at(k) - std::max(need, widths.at(k) * kKeptShare);
            spared += spare.at(k);
        }
    }
    if (lacking > 0 && spared > 0) {
        // what is still lacking then is made up by a smaller font (paintText)
        const double moved = std::min(lacking, spared);
        for (int k = 0; k < columns.size(); ++k) {
            widths[k] += lack.at(k) * moved / lacking - spare.at(k) * moved / spared;
        }
    }
    QList<double> edges{0};
    double x = 0;
    for (double w : widths) {
        x += w;
        edges.append(x);
    }
    return edges;
}

double CReportRenderer::titleHeight(int slice, const QFontMetricsF &fm) const
{
    // a caption wider than its column wraps below, never up over the bands above the grid
    const QList<double> edges = columnEdges(slice);
    const QList<int> &columns = m_slices.at(slice);
    double h = 0;
    for (int k = 0; k < columns.size(); ++k) {
        const double width = cm(edges.at(k + 1) - edges.at(k) - 2 * kCellPadX);
        h = std::max(h, textHeight(fm, std::max(width, 1.0), m_doc.grid.columns.at(columns.at(k)).title));
    }
    return std::max(m_doc.grid.titleHeight, h / m_dotsPerCm + 2 * kCellPadY);
}

QString CReportRenderer::cellText(int row, const CReportDocument::Column &column) const
{
    const CReportDocument::Field *f = m_doc.findField(column.field);
    return formatValue(m_data.value(row, column.field), column.format, f ? f->type : CReportDocument::FieldType::Text,
                       m_data);
}

int CReportRenderer::layout(QPaintDevice *device)
{
    m_dotsPerCm = device->logicalDpiX() / 2.54;
    m_pages.clear();
    measureFigures(device);
    sliceColumns();
    const auto bandHeight = [this](CReportDocument::BandKind kind) {
        return m_doc.bands[kind].present ? m_doc.bands[kind].height : 0.0;
    };
    const double avail = m_doc.page.printableHeight() - bandHeight(CReportDocument::PageFooter) + kSlack;
    const bool grid = m_doc.grid.present;
    const QFontMetricsF fm(deviceFont(gridFont()), device);
    QFont bold = deviceFont(gridFont());
    bold.setBold(true);
    const QFontMetricsF titleMetrics(bold, device);
    m_titleHeights.clear();
    for (int s = 0; s < m_slices.size(); ++s) {
        m_titleHeights.append(grid ? titleHeight(s, titleMetrics) : 0.0);
    }

    // the title and the parameters head the first page, or every page
    const double heading = bandHeight(CReportDocument::Title) + bandHeight(CReportDocument::Parameters);
    const bool everyPage = m_doc.grid.repeatHeading;
    // the rows go down the pages of the first columns, then again down those of the next
    for (int s = 0; s < m_slices.size(); ++s) {
        const double repeated =
            bandHeight(CReportDocument::PageHeader) + m_titleHeights.at(s) + (everyPage ? heading : 0.0);
        Page page;
        page.slice = s;
        page.first = s == 0;
        page.grid = grid;
        double y = repeated;
        if (s == 0) {
            y += (everyPage ? 0.0 : heading) + bandHeight(CReportDocument::Header);
        }
        if (grid) {
            const QList<double> edges = columnEdges(s);
            const QList<int> &columns = m_slices.at(s);
            for (int row : m_data.lineRows()) {
                double h = 0;
                for (int k = 0; k < columns.size(); ++k) {
                    const double width = cm(edges.at(k + 1) - edges.at(k) - 2 * kCellPadX);
                    const QString text = cellText(row, m_doc.grid.columns.at(columns.at(k)));
                    h = std::max(h, textHeight(fm, std::max(width, 1.0), text));
                }
                h = std::max(m_doc.grid.rowHeight, h / m_dotsPerCm + 2 * kCellPadY);
                if (y + h > avail && !page.lines.isEmpty()) {
                    m_pages.append(page);
                    page = Page();
                    page.slice = s;
                    page.grid = true;
                    y = repeated;
                }
                page.lines.append({row, h});
                y += h;
            }
        }
        if (m_doc.bands[CReportDocument::Totals].present) {
            if (y + bandHeight(CReportDocument::Totals) > avail && !page.lines.isEmpty()) {
                Page next;
                next.slice = s;
                next.grid = grid;
                // the totals never stand alone under the column titles: the last line goes over with
                // them, unless it is the page's only one
                if (page.lines.size() > 1) {
                    next.lines.append(page.lines.takeLast());
                }
                m_pages.append(page);
                page = next;
            }
            page.totals = true;
        }
        m_pages.append(page);
    }
    return int(m_pages.size());
}

QString CReportRenderer::resolveText(const QString &text, int page) const
{
    if (!text.contains(QLatin1String("[#"))) {
        return text;
    }
    static const QRegularExpression placeholder(QStringLiteral("\\[#(.*?)#\\]"));
    QString out;
    qsizetype from = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        if (m_doc.parameters.contains(name) && m_data.hasParameter(name)) {
            out += m_data.parameter(name);
        } else if (name == QStringLiteral("页码")) {
            out += QString::number(page + 1);
        } else if (name == QStringLiteral("页数")) {
            out += QString::number(pageCount());
        } else if (name == QStringLiteral("打印日期")) {
            out += m_printDate.toString(QStringLiteral("yyyy.MM.dd"));
        } else if (!m_data.rows.isEmpty()) {
            const CReportDocument::Field *f = m_doc.findField(name);
            out += formatValue(m_data.value(0, name), {}, f ? f->type : CReportDocument::FieldType::Text, m_data);
        }
    }
    out += text.mid(from);
    return out;
}

QString CReportRenderer::totalText(const CReportDocument::Control &control) const
{
    CDecimal sum;
    const int c = m_data.columnIndex(control.field);
    if (c >= 0) {
        for (int row : m_data.lineRows()) {
            const QVariant v = m_data.rows.at(row).value(c);
            if (v.isNull() || v.typeId() == QMetaType::Bool) {
                continue;
            }
            bool ok = false;
            const CDecimal d = CDecimal::fromVariant(v, &ok);
            if (ok) {
                sum += d;
            }
        }
    }
    QString format = control.format;
    if (format.isEmpty()) {
        int col = m_doc.grid.columnIndex(control.alignTo);
        for (int i = 0; col < 0 && i < m_doc.grid.columns.size(); ++i) {
            if (m_doc.grid.columns.at(i).field == control.field) {
                col = i;
            }
        }
        format = col >= 0 ? m_doc.grid.columns.at(col).format : QString();
    }
    static const QStringList numeric{QStringLiteral("NZ"), QStringLiteral("NF"), QStringLiteral("ND"),
                                     QStringLiteral("NJ"), QStringLiteral("NB")};
    if (!numeric.contains(format)) {
        format = QStringLiteral("N");
    }
    return formatValue(sum.toString(), format, CReportDocument::FieldType::Number, m_data);
}

void CReportRenderer::paintText(QPainter *painter, const QRectF &box, const QString &text, Qt::Alignment align) const
{
    if (text.isEmpty()) {
        return;
    }
    const QFontMetricsF fm(painter->font(), painter->device());
    const double width = std::max(box.width(), 1.0);
    if (const double scale = numberScale(fm, width, text); scale < 1.0) {
        painter->save();
        QFont smaller = painter->font();
        // a hair below the exact share, so that rounding of the glyph advances cannot push it over
        if (smaller.pointSizeF() > 0) {
            smaller.setPointSizeF(smaller.pointSizeF() * scale * 0.98);
        } else {
            smaller.setPixelSize(std::max(1, int(smaller.pixelSize() * scale * 0.98)));
        }
        painter->setFont(smaller);
        painter->drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, text);
        painter->restore();
        return;
    }
    const int wrap = wrapFlag(fm, width, text);
    painter->drawText(box, int(align | Qt::AlignVCenter) | wrap | Qt::TextDontClip, text);
}

void CReportRenderer::paintBand(QPainter *painter, CReportDocument::BandKind kind, double top, int page) const
{
    const CReportDocument::Band &band = m_doc.bands[kind];
    if (!band.present) {
        return;
    }
    const int slice = page >= 0 && page < m_pages.size() ? m_pages.at(page).slice : 0;
    const QList<double> edges = columnEdges(slice);
    const QList<int> &columns = m_slices.isEmpty() ? m_visible : m_slices.at(slice);
    for (const CReportDocument::Control &control : band.controls) {
        const CReportDocument::Control c = m_doc.placed(control);
        QRectF box(cm(c.left), cm(top + c.top), cm(c.width), cm(c.height));
        QPen pen(colour(c.color));
        pen.setWidthF(cm(kPenWidth));
        painter->setPen(pen);
        switch (c.kind) {
        case CReportDocument::ControlKind::Line:
            painter->drawLine(box.topLeft(), box.bottomRight());
            continue;
        case CReportDocument::ControlKind::Rect:
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(box);
            continue;
        default:
            break;
        }
        painter->setFont(deviceFont(c.hasFont ? c.font : m_doc.page.font));
        Qt::Alignment align = horizontal(c.align);
        QString text;
        if (c.kind == CReportDocument::ControlKind::Text) {
            text = resolveText(c.text, page);
        } else if (c.kind == CReportDocument::ControlKind::Field) {
            const CReportDocument::Field *f = m_doc.findField(c.field);
            text = m_data.rows.isEmpty() ? QString()
                                         : formatValue(m_data.value(0, c.field), c.format,
                                                       f ? f->type : CReportDocument::FieldType::Text, m_data);
        } else {
            const int k = int(columns.indexOf(m_doc.grid.columnIndex(c.alignTo)));
            if (k < 0 && m_doc.grid.columnIndex(c.alignTo) >= 0) {
                continue; // the total of a hidden column goes with it
            }
            text = totalText(c);
            if (!c.alignTo.isEmpty() && k >= 0) {
                box.setLeft(cm(edges.at(k) + kCellPadX));
                box.setWidth(cm(edges.at(k + 1) - edges.at(k) - 2 * kCellPadX));
            }
        }
        paintText(painter, box, text, align);
    }
}

void CReportRenderer::paintGridTitles(QPainter *painter, double top, int slice) const
{
    const QList<double> edges = columnEdges(slice);
    const QList<int> &columns = m_slices.at(slice);
    QFont font = deviceFont(gridFont());
    font.setBold(true);
    painter->setFont(font);
    QPen pen(Qt::black);
    pen.setWidthF(cm(kPenWidth));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const double h = m_titleHeights.at(slice);
    for (int k = 0; k < columns.size(); ++k) {
        const CReportDocument::Column &col = m_doc.grid.columns.at(columns.at(k));
        const QRectF cell(cm(edges.at(k)), cm(top), cm(edges.at(k + 1) - edges.at(k)), cm(h));
        if (m_doc.grid.borders) {
            painter->drawRect(cell);
        }
        paintText(painter, cell.adjusted(cm(kCellPadX), 0, -cm(kCellPadX), 0), col.title, horizontal(col.titleAlign));
    }
}

double CReportRenderer::paintLine(QPainter *painter, const Line &line, double top, int slice) const
{
    const QList<double> edges = columnEdges(slice);
    const QList<int> &columns = m_slices.at(slice);
    for (int k = 0; k < columns.size(); ++k) {
        const CReportDocument::Column &col = m_doc.grid.columns.at(columns.at(k));
        const QRectF cell(cm(edges.at(k)), cm(top), cm(edges.at(k + 1) - edges.at(k)), cm(line.height));
        if (m_doc.grid.borders) {
            painter->drawRect(cell);
        }
        paintText(painter, cell.adjusted(cm(kCellPadX), cm(kCellPadY), -cm(kCellPadX), -cm(kCellPadY)),
                  cellText(line.row, col), horizontal(col.align));
    }
    return line.height;
}

void CReportRenderer::paint(QPainter *painter, QPagedPaintDevice *device)
{
    layout(device);
    const auto bandHeight = [this](CReportDocument::BandKind kind) {
        return m_doc.bands[kind].present ? m_doc.bands[kind].height : 0.0;
    };
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0) {
            device->newPage();
        }
        const Page &page = m_pages.at(i);
        double y = 0;
        if (page.first || m_doc.grid.repeatHeading) {
            for (CReportDocument::BandKind kind : {CReportDocument::Title, CReportDocument::Parameters}) {
                paintBand(painter, kind, y, i);
                y += bandHeight(kind);
            }
        }
        if (page.first) {
            paintBand(painter, CReportDocument::Header, y, i);
            y += bandHeight(CReportDocument::Header);
        }
        paintBand(painter, CReportDocument::PageHeader, y, i);
        y += bandHeight(CReportDocument::PageHeader);
        if (page.grid) {
            paintGridTitles(painter, y, page.slice);
            y += m_titleHeights.at(page.slice);
            QFont font = deviceFont(gridFont());
            painter->setFont(font);
            QPen pen(Qt::black);
            pen.setWidthF(cm(kPenWidth));
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            for (const Line &line : page.lines) {
                y += paintLine(painter, line, y, page.slice);
            }
        }
        if (page.totals) {
            paintBand(painter, CReportDocument::Totals, y, i);
        }
        paintBand(painter, CReportDocument::PageFooter,
                  m_doc.page.printableHeight() - bandHeight(CReportDocument::PageFooter), i);
    }
}

bool CReportRenderer::renderPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("LiraSoft"));
    writer.setTitle(m_doc.name);
    setupDevice(&writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
        m_error = kPdfFailed.arg(path);
        return false;
    }
    paint(&painter, &writer);
    painter.end();
    return true;
}

bool CReportRenderer::print(QPrinter *printer)
{
    setupDevice(printer);
    QPainter painter;
    if (!painter.begin(printer)) {
        m_error = kPrintFailed;
        return false;
    }
    paint(&painter, printer);
    painter.end();
    return true;
}
