#include "CReportAutoLayout.h"

#include <algorithm>

namespace {

const QString kBlue = QStringLiteral("#0000FF");
const QString kFilter = QStringLiteral("过滤条件");
const QString kTotalCaption = QStringLiteral("合计");
const QString kPageNumber = QStringLiteral("第[#页码#]页 共[#页数#]页"); // as the shipped templates word it

constexpr double kMargin = 1.5;
constexpr double kTitleHeight = 0.58;
constexpr double kTitleWidth = 8.2;
constexpr double kTitleFont = 14;
constexpr double kSmallFont = 9;
constexpr double kTotalTop = 0.19;
constexpr double kTotalHeight = 0.4;
constexpr double kTotalsBandHeight = 0.8;
constexpr double kFooterHeight = 0.6;
constexpr double kFooterBoxHeight = 0.45;
constexpr double kParameterRowHeight = 0.69;
constexpr double kParameterRowStep = 0.7;
constexpr double kParameterBoxHeight = 0.58;
constexpr double kLabelWidth = 1.8;
constexpr double kValueWidth = 4.5;
constexpr double kFilterWidth = 10;
constexpr int kPairsPerRow = 3;
constexpr double kCharWidth = 0.35; // cm of one CJK character at 9 pt, with room
constexpr double kCellRoom = 0.3;
constexpr double kWidest = 4.5; // cm

bool isNumberType(const QString &type)
{
    return type.contains(QLatin1Char('N'));
}

CReportDocument::Control box(double left, double top, double width, double height, double fontSize)
{
    CReportDocument::Control c;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.hasFont = true;
    c.font.size = fontSize;
    return c;
}

} // namespace

double CReportAutoLayout::naturalWidth(const Column &column)
{
    const QString type = column.type.trimmed();
    double least = 2.0;
    if (type == QLatin1String("S")) {
        least = 2.5;
    } else if (type == QLatin1String("C")) {
        least = 1.0;
    }
    // a longer caption wraps in its cell rather than take a page's width
    const QString &caption = column.title.isEmpty() ? column.name : column.title;
    return std::clamp(caption.size() * kCharWidth + kCellRoom, least, std::max(least, kWidest));
}

CReportDocument CReportAutoLayout::build(const QString &title, const QList<Column> &columns,
                                         const QStringList &parameters, const QStringList &hidden)
{
    CReportDocument d;
    d.name = title;
    d.page.paper = QStringLiteral("A4");
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = kMargin;

    CReportDocument::Band &titleBand = d.bands[CReportDocument::Title];
    titleBand.present = true;
    titleBand.height = kTitleHeight;
    CReportDocument::Control heading = box(0, 0, kTitleWidth, kTitleHeight, kTitleFont);
    heading.text = title;
    heading.color = kBlue;
    heading.align = CReportDocument::Align::Center;
    heading.stretch = true;
    titleBand.controls.append(heading);

    d.grid.present = true;
    d.grid.hasFont = true;
    d.grid.font.size = kSmallFont;

    CReportDocument::Band &totals = d.bands[CReportDocument::Totals];
    totals.present = true;
    totals.height = kTotalsBandHeight;
    CReportDocument::Control caption = box(1.19, kTotalTop, 1.01, kTotalHeight, kSmallFont);
    caption.text = kTotalCaption;
    totals.controls.append(caption);

    double natural = 0;
    for (const Column &c : columns) {
        if (hidden.contains(c.name) || d.grid.columnIndex(c.name) >= 0) {
            continue;
        }
        const QString type = c.type.trimmed();
        CReportDocument::Field field;
        field.name = c.name;
        CReportDocument::Column col;
        col.name = col.field = c.name;
        col.title = c.title.isEmpty() ? c.name : c.title;
        col.group = c.group;
        col.width = naturalWidth(c);
        col.titleAlign = CReportDocument::Align::Center;
        col.align = type == QLatin1String("S") ? CReportDocument::Align::Left : CReportDocument::Align::Right;
        col.format = QStringLiteral("text");
        if (type != QLatin1String("S") && isNumberType(type)) {
            field.type = CReportDocument::FieldType::Number;
            col.format = CReportDocument::isKnownFormat(type) ? type : QStringLiteral("N");
        } else if (type == QLatin1String("C")) {
            field.type = CReportDocument::FieldType::Bool;
            col.format = QStringLiteral("bool");
        }
        // the leading text columns name the rows
        if (field.type == CReportDocument::FieldType::Text && d.grid.keyColumns == d.grid.columns.size()) {
            ++d.grid.keyColumns;
        }
        d.fields.append(field);
        d.grid.columns.append(col);
        natural += col.width;

        if (c.total || c.name.contains(QStringLiteral("数")) || c.name.contains(QStringLiteral("额"))) {
            CReportDocument::Control sum = box(0, kTotalTop, 0, kTotalHeight, kSmallFont);
            sum.kind = CReportDocument::ControlKind::Total;
            sum.field = c.name;
            sum.alignTo = c.name;
            sum.align = CReportDocument::Align::Right;
            totals.controls.append(sum);
        }
    }
    if (natural > d.page.printableWidth()) {
        d.page.orientation = CReportDocument::Orientation::Landscape;
    }
    d.grid.pagedColumns = true;
    d.grid.repeatHeading = true;

    // every page says which it is and how many there are, centred under the grid
    CReportDocument::Band &footer = d.bands[CReportDocument::PageFooter];
    footer.present = true;
    footer.height = kFooterHeight;
    CReportDocument::Control pageNumber = box(0, kFooterHeight - kFooterBoxHeight, d.page.printableWidth(),
                                              kFooterBoxHeight, kSmallFont);
    pageNumber.text = kPageNumber;
    pageNumber.align = CReportDocument::Align::Center;
    footer.controls.append(pageNumber);

    if (!parameters.isEmpty()) {
        CReportDocument::Band &band = d.bands[CReportDocument::Parameters];
        band.present = true;
        // pairs run left to right and wrap where the next would leave the printable width
        const double room = d.page.printableWidth();
        double left = 0;
        int row = 0;
        int inRow = 0;
        for (const QString &name : parameters) {
            const double valueWidth =
                std::max(0.0, std::min(name == kFilter ? kFilterWidth : kValueWidth, room - kLabelWidth));
            if (inRow > 0 && (inRow == kPairsPerRow || left + kLabelWidth + valueWidth > room + 1e-9)) {
                ++row;
                left = 0;
                inRow = 0;
            }
            const double top = row * kParameterRowStep;
            CReportDocument::Control label = box(left, top, kLabelWidth, kParameterBoxHeight, kSmallFont);
            label.text = name;
            label.color = kBlue;
            CReportDocument::Control value = box(left + kLabelWidth, top, valueWidth, kParameterBoxHeight, kSmallFont);
            value.text = QStringLiteral("[#%1#]").arg(name);
            value.color = kBlue;
            left = value.left + value.width;
            ++inRow;
            band.controls << label << value;
            d.parameters.append(name);
        }
        band.height = (row + 1) * kParameterRowHeight;
    }
    return d;
}

int CReportAutoLayout::hideColumns(CReportDocument *document, const QStringList &hidden)
{
    int count = 0;
    for (CReportDocument::Column &c : document->grid.columns) {
        if (c.visible && hidden.contains(c.name)) {
            c.visible = false;
            ++count;
        }
    }
    return count;
}
