#include "CReportPreview.h"

#include "CPrompts.h"
#include "CReportRenderer.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kError = QStringLiteral("运行错误");
const QString kPdfFilter = QStringLiteral("PDF 文件 (*.pdf)");
constexpr double kZoomStep = 1.25;

QString pdfOverride()
{
    return qEnvironmentVariable("QV_PRINT_TO_PDF");
}
} // namespace

CReportPreview::FileChooser CReportPreview::s_fileChooser;

CReportPreview::CReportPreview(QWidget *parent)
    : QWidget(parent)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("首页"), this, &CReportPreview::firstPage);
    bar->addAction(QStringLiteral("上页"), this, &CReportPreview::previousPage);
    bar->addAction(QStringLiteral("下页"), this, &CReportPreview::nextPage);
    bar->addAction(QStringLiteral("末页"), this, &CReportPreview::lastPage);
    m_page = new QSpinBox(bar);
    m_page->setRange(1, 1);
    bar->addWidget(m_page);
    m_pages = new QLabel(bar);
    bar->addWidget(m_pages);
    bar->addSeparator();
    bar->addAction(QStringLiteral("放大"), this, &CReportPreview::zoomIn);
    bar->addAction(QStringLiteral("缩小"), this, &CReportPreview::zoomOut);
    bar->addAction(QStringLiteral("适合宽度"), this, &CReportPreview::fitWidth);
    bar->addAction(QStringLiteral("整页"), this, &CReportPreview::fitPage);
    bar->addSeparator();
    bar->addAction(QStringLiteral("打印"), this, &CReportPreview::print);
    bar->addAction(QStringLiteral("另存为PDF"), this, &CReportPreview::saveAsPdf);

    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &CReportPreview::paintPages);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &CReportPreview::pagesChanged);
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != m_view->currentPage()) {
            m_view->setCurrentPage(page);
        }
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
}

CReportPreview::~CReportPreview()
{
    // the view paints on m_printer: it goes first
    delete m_view;
}

void CReportPreview::setFileChooser(FileChooser chooser)
{
    s_fileChooser = std::move(chooser);
}

void CReportPreview::setReport(const CReportDocument &document, const CReportData &data)
{
    m_document = document;
    m_data = data;
    m_hasReport = true;
    CReportRenderer(m_document, m_data).setupDevice(m_printer.get());
    refresh();
}

void CReportPreview::refresh()
{
    m_view->updatePreview();
    pagesChanged();
}

int CReportPreview::pageCount() const
{
    return m_view->pageCount();
}

int CReportPreview::currentPage() const
{
    return m_view->currentPage();
}

void CReportPreview::paintPages(QPrinter *printer)
{
    if (!m_hasReport) {
        return;
    }
    CReportRenderer renderer(m_document, m_data);
    QPainter painter(printer);
    renderer.paint(&painter, printer);
}

void CReportPreview::pagesChanged()
{
    const int pages = std::max(1, m_view->pageCount());
    m_page->setRange(1, pages);
    m_page->setValue(std::clamp(m_view->currentPage(), 1, pages));
    m_pages->setText(QStringLiteral(" / %1 页").arg(pages));
}

void CReportPreview::showPage(int page)
{
    m_view->setCurrentPage(std::clamp(page, 1, std::max(1, m_view->pageCount())));
    pagesChanged();
}

void CReportPreview::firstPage()
{
    showPage(1);
}

void CReportPreview::previousPage()
{
    showPage(m_view->currentPage() - 1);
}

void CReportPreview::nextPage()
{
    showPage(m_view->currentPage() + 1);
}

void CReportPreview::lastPage()
{
    showPage(m_view->pageCount());
}

void CReportPreview::zoomIn()
{
    m_view->zoomIn(kZoomStep);
}

void CReportPreview::zoomOut()
{
    m_view->zoomOut(kZoomStep);
}

void CReportPreview::fitWidth()
{
    m_view->fitToWidth();
}

void CReportPreview::fitPage()
{
    m_view->fitInView();
}

bool CReportPreview::renderPdf(const QString &path)
{
    CReportRenderer renderer(m_document, m_data);
    if (!renderer.renderPdf(path)) {
        m_error = renderer.errorText();
        return false;
    }
    m_error.clear();
    return true;
}

void CReportPreview::print()
{
    if (!m_hasReport) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    CReportRenderer renderer(m_document, m_data);
    renderer.setupDevice(&printer);
    QPrintDialog dialog(&printer, this);
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return;
    }
    if (!renderer.print(&printer)) {
        CPrompts::instance().warning(renderer.errorText(), kError);
    }
}

void CReportPreview::saveAsPdf()
{
    if (!m_hasReport) {
        return;
    }
    const QString suggested = QDir::home().filePath(
        (m_document.name.isEmpty() ? QStringLiteral("report") : m_document.name) + QStringLiteral(".pdf"));
    const QString path = s_fileChooser
                             ? s_fileChooser(this, suggested)
                             : QFileDialog::getSaveFileName(this, QStringLiteral("另存为PDF"), suggested, kPdfFilter);
    if (path.isEmpty()) {
        return;
    }
    if (!renderPdf(path)) {
        CPrompts::instance().warning(m_error, kError);
    }
}

bool CReportPreview::printAtOnce(const CReportDocument &document, const CReportData &data, QWidget *parent,
                                 QString *error)
{
    CReportRenderer renderer(document, data);
    const QString pdf = pdfOverride();
    bool done = false;
    if (!pdf.isEmpty()) {
        done = renderer.renderPdf(pdf);
    } else {
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        QPrinter printer(QPrinter::HighResolution);
        if (!target.isNull()) {
            printer.setPrinterName(target.printerName());
        } else {
            // no default printer: the user picks one, or a file
            renderer.setupDevice(&printer);
            QPrintDialog dialog(&printer, parent);
            if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
                if (error) {
                    error->clear();
                }
                return false;
            }
        }
        done = renderer.print(&printer);
    }
    if (!done && error) {
        *error = renderer.errorText();
    }
    return done;
}
