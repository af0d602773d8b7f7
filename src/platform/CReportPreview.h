#pragma once

#include "CReportData.h"
#include "CReportDocument.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class CReportRenderer;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;

// The print preview of one report: the pages drawn by the renderer, with paging, zoom, printing and saving as PDF.
// The print dialog runs through CPrompts::exec and the PDF file name comes from the file chooser, so that tests
// answer both.
class CReportPreview : public QWidget
{
    Q_OBJECT
public:
    // Asks for the PDF file to write (suggested: a proposed name); "" cancels.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    explicit CReportPreview(QWidget *parent = nullptr);
    ~CReportPreview() override;

    // Shows the report; the pages are drawn again from the same data on every refresh.
    void setReport(const CReportDocument &document, const CReportData &data);
    void refresh();
    int pageCount() const;
    int currentPage() const; // from 1
    QPrintPreviewWidget *view() const { return m_view; }
    QString errorText() const { return m_error; }

    // Writes the report to a PDF file; false with errorText() when it cannot be written.
    bool renderPdf(const QString &path);

    // Prints a report at once, never showing a preview: to the PDF named by QV_PRINT_TO_PDF when that is set
    // (headless runs), else to the default printer, else to the printer the user picks in the print dialog.
    // False with *error when printing failed; false with an empty *error when the user cancelled.
    static bool printAtOnce(const CReportDocument &document, const CReportData &data, QWidget *parent,
                            QString *error);

    static void setFileChooser(FileChooser chooser); // nullptr restores the file dialog

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void print();     // through the print dialog
    void saveAsPdf(); // through the file chooser; errors go to CPrompts

private:
    void paintPages(QPrinter *printer);
    void showPage(int page);
    void pagesChanged();

    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pages = nullptr;
    CReportDocument m_document;
    CReportData m_data;
    bool m_hasReport = false;
    QString m_error;

    static FileChooser s_fileChooser;
};
