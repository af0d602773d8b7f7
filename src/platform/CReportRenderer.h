#pragma once

#include "CReportData.h"
#include "CReportDocument.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QString>

class QFontMetricsF;

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;

// Draws a template over its data on any paged device (PDF writer, printer, preview). Everything is laid out in cm
// and converted with the device's own resolution; fonts are measured on the device. The pages are laid out first,
// so the page count is known to every page footer. A figure never breaks over lines: its column widens to its
// widest figure, in the print font, taking the room from columns that can spare it, and a figure the page still
// leaves too little room is drawn smaller. The totals never stand alone under the column titles of a page.
class CReportRenderer
{
public:
    CReportRenderer(const CReportDocument &document, const CReportData &data);

    // Applies the template's page setup to the device.
    void setupDevice(QPagedPaintDevice *device) const;
    // Lays the pages out for the device (done by the render calls too); returns the number of pages.
    int layout(QPaintDevice *device);
    int pageCount() const { return int(m_pages.size()); }

    // Renders into a PDF file with the fonts embedded. False with errorText() when the file cannot be written.
    bool renderPdf(const QString &path);
    // Prints on the printer, which is set to the template's page setup first.
    bool print(QPrinter *printer);
    // Paints every page with a painter that is active on the device (whose page setup is already applied).
    void paint(QPainter *painter, QPagedPaintDevice *device);

    // The grid's column edges of a column page in cm from the left margin, as the last layout
    // placed them (n + 1 edges for its n columns); a cell's text keeps kCellPadX from each edge.
    QList<double> columnEdges(int slice) const;
    static constexpr double kCellPadX = 0.08; // cm

    QString errorText() const { return m_error; }
    void setPrintDate(const QDate &date) { m_printDate = date; }

    // The value as a box or cell shows it in the given format ("" or "text": by the field's declared type).
    static QString formatValue(const QVariant &value, const QString &format, CReportDocument::FieldType type,
                               const CReportData &data);
    // The font to print a family in: the family itself when installed, else the CJK fallback.
    static QFont deviceFont(const CReportDocument::Font &font);
    static QString fallbackFamily();

private:
    struct Line
    {
        int row;
        double height; // cm
    };
    struct Page
    {
        int slice = 0; // the columns printed: m_slices[slice]
        bool first = false;
        bool grid = false; // column titles and lines
        QList<Line> lines;
        bool totals = false;
    };

    double cm(double length) const { return length * m_dotsPerCm; }
    const CReportDocument::Font &gridFont() const;
    // A column's width before it shares the page: its weight, or its cm widened to its figures.
    double baseWidth(int column) const;
    // The room each column's widest figure needs, its totals' included (m_need).
    void measureFigures(QPaintDevice *device);
    // The visible columns cut into the slices that fit the page side by side; one slice when the
    // grid squeezes its columns to the page.
    void sliceColumns();
    double titleHeight(int slice, const QFontMetricsF &fm) const;
    QString cellText(int row, const CReportDocument::Column &column) const;
    QString resolveText(const QString &text, int page) const;
    QString totalText(const CReportDocument::Control &control) const;
    void paintBand(QPainter *painter, CReportDocument::BandKind kind, double top, int page) const;
    void paintGridTitles(QPainter *painter, double top, int slice) const;
    double paintLine(QPainter *painter, const Line &line, double top, int slice) const;
    void paintText(QPainter *painter, const QRectF &box, const QString &text, Qt::Alignment align) const;

    CReportDocument m_doc;
    CReportData m_data;
    QList<Page> m_pages;
    QList<int> m_visible;       // grid column indexes that print
    QList<double> m_need;       // cm per grid column: its widest figure with the cell's padding
    QList<QList<int>> m_slices; // of m_visible, one per column page
    QList<double> m_titleHeights; // cm, of each slice's grid titles
    double m_dotsPerCm = 0;
    QDate m_printDate;
    QString m_error;
};
