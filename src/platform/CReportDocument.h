#pragma once

#include "CResultOf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A print template: page, declared parameters and fields, bands with their boxes and the detail grid,
// read from and written to the JSON format of docs/report-template-format.md. Lengths are in cm, font
// sizes in points; both are kept to 2 decimals, which is what the saved text holds.
class CReportDocument
{
public:
    enum class Align { Left, Center, Right };
    enum class FieldType { Text, Number, Bool };
    enum class Orientation { Portrait, Landscape };
    enum class ControlKind { Text, Field, Total, Line, Rect };
    enum BandKind { Title, Parameters, Header, PageHeader, Totals, PageFooter, BandCount };

    struct Font
    {
        QString family = QStringLiteral("宋体");
        double size = 9;
        bool bold = false;
        bool operator==(const Font &other) const;
    };

    struct Field
    {
        QString name;
        FieldType type = FieldType::Text;
        bool operator==(const Field &other) const = default;
    };

    struct Page
    {
        QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter, Legal or custom
        double width = 21;                   // cm, portrait; used when paper is custom
        double height = 29.7;
        Orientation orientation = Orientation::Portrait;
        double marginLeft = 1.5;
        double marginTop = 1.5;
        double marginRight = 1.5;
        double marginBottom = 1.5;
        Font font;
        bool operator==(const Page &other) const;
        // The sheet's size in cm with the orientation applied; an unknown paper gives 0 x 0.
        double sheetWidth() const;
        double sheetHeight() const;
        double printableWidth() const { return sheetWidth() - marginLeft - marginRight; }
        double printableHeight() const { return sheetHeight() - marginTop - marginBottom; }
    };

    struct Control
    {
        ControlKind kind = ControlKind::Text;
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        QString text;    // text
        QString field;   // field, total
        QString alignTo; // total
        QString format;  // field, total
        bool hasFont = false;
        Font font; // when hasFont; else the page font
        QString color = QStringLiteral("#000000");
        Align align = Align::Left;
        bool stretch = false; // text
        bool operator==(const Control &other) const;
    };

    struct Band
    {
        bool present = false;
        double height = 0;
        QList<Control> controls;
        bool operator==(const Band &other) const;
    };

    struct Column
    {
        QString name;
        QString title;
        QString field;
        double width = 40; // a weight
        Align titleAlign = Align::Center;
        Align align = Align::Left;
        bool visible = true;
        QString format = QStringLiteral("text");
        // Laid out by the program, never saved: neighbouring columns of one group (a warehouse's
        // quantities and amount) print on one page side by side; "" for none.
        QString group{};
        bool operator==(const Column &other) const;
    };

    struct Grid
    {
        bool present = false; // the detail band
        bool hasFont = false;
        Font font;
        double titleHeight = 0.6;
        double rowHeight = 0.5;
        bool borders = true;
        // Laid out by the program, never saved: column widths are cm, and the columns that do not
        // fit the page go on following pages, each repeating the first keyColumns (the row captions).
        bool pagedColumns = false;
        int keyColumns = 0;
        // Laid out by the program, never saved: the title and parameters bands head every page,
        // so a page of a wide report's later columns still says what it shows.
        bool repeatHeading = false;
        QList<Column> columns;
        bool operator==(const Grid &other) const;
        int columnIndex(const QString &name) const; // -1 when absent
    };

    QString name;
    Page page;
    QStringList parameters;
    QList<Field> fields;
    Band bands[BandCount];
    Grid grid;

    // Reads a template; a damaged or foreign document is refused with a message naming the place at fault.
    static CResultOf<CReportDocument> load(const QByteArray &bytes);
    // The template in its saved form: the same model always gives the same bytes.
    QByteArray save() const;
    // Refuses what load refuses (for a model built in code).
    CResult validate() const;

    bool operator==(const CReportDocument &other) const;

    static QString bandKey(BandKind kind);
    static QString alignText(Align align);
    static bool isKnownFormat(const QString &format);
    static bool isKnownPaper(const QString &paper);
    // The portrait size in cm of a named paper; false for an unknown one.
    static bool paperSize(const QString &paper, double *width, double *height);
    const Field *findField(const QString &name) const;
    // Where a control prints: a stretched text spans the printable width, centred.
    Control placed(const Control &control) const;
};
