#include "CPrintView.h"

#include "CDatabase.h"
#include "CPrintReport.h"
#include "CPrintService.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CReportAutoLayout.h"
#include "CReportPreview.h"
#include "CWaitCursor.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {
const QString kRunError = QStringLiteral("运行错误");
const QString kNotice = QStringLiteral("提示");
const QString kNoRecords = QStringLiteral("没有记录可供显示");
const QString kNoBook = QStringLiteral("没有打开的账套，无法打印。");
const QString kBadColumn = QStringLiteral("打印模板列“%1”无效。");
const QString kUseAutomatic = QStringLiteral("\n改用自动格式。");
} // namespace

CPrintView::CPrintView(QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow())
{
    setWindowTitle(QStringLiteral("打印预览"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 680);
    m_preview = new CReportPreview(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
}

CPrintView::Outcome CPrintView::prepare()
{
    CWaitCursor wait;
    CPrompts &prompts = CPrompts::instance();
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        prompts.warning(kNoBook, kRunError);
        return Outcome::Failed;
    }
    CPrintService service(*app->m_pConnection);
    m_storedTemplate = false;

    if (m_bUseTemplate) {
        // only the two template columns may be named
        const CPrintService::Slot slot = CPrintService::slotFromColumn(m_strTemplateField);
        if (slot == CPrintService::Slot::None) {
            prompts.warning(kBadColumn.arg(m_strTemplateField), kRunError);
            return Outcome::Failed;
        }
        const CResultOf<CPrintService::TemplateRead> read = service.readTemplate(m_strReportName, slot);
        if (!read.ok) {
            prompts.warning(read.message, kRunError);
            return Outcome::Failed;
        }
        if (read.value.rowExists && !read.value.bytes.isEmpty()) {
            const CResultOf<CReportDocument> loaded = CReportDocument::load(read.value.bytes);
            if (loaded.ok) {
                m_document = loaded.value;
                m_storedTemplate = true;
            } else {
                prompts.information(CPrintReport::damagedTemplateText(m_strReportName, loaded.message) + kUseAutomatic,
                                    kNotice);
            }
        }
    }

    const CResultOf<CPrintData> rows =
        m_printData ? CResultOf<CPrintData>::done(*m_printData) : service.fetch(m_dataStatement);
    if (!rows.ok) {
        prompts.warning(rows.message, kRunError);
        return Outcome::Failed;
    }
    if (m_storedTemplate) {
        const CResultOf<QStringList> hidden = service.hiddenCaptions(m_strReportName);
        if (!hidden.ok) {
            prompts.warning(hidden.message, kRunError);
            return Outcome::Failed;
        }
        CReportAutoLayout::hideColumns(&m_document, hidden.value);
    } else {
        if (rows.value.rows.isEmpty()) {
            prompts.information(kNoRecords, kNotice);
            return Outcome::NoRecords;
        }
        QStringList names;
        for (const auto &p : m_parameters) {
            names << p.first;
        }
        const CResultOf<CReportDocument> layout =
            CPrintReport::automaticLayout(service, m_strReportName, rows.value, names, m_columnTitles, m_columnGroups);
        if (!layout.ok) {
            prompts.warning(layout.message, kRunError);
            return Outcome::Failed;
        }
        m_document = layout.value;
    }
    m_data = CPrintReport::reportData(rows.value, m_parameters, m_strLineKey);
    return Outcome::Ready;
}

void CPrintView::run()
{
    if (prepare() != Outcome::Ready) {
        return;
    }
    if (m_bPrintNow) {
        QString error;
        if (!CReportPreview::printAtOnce(m_document, m_data, parentWidget(), &error) && !error.isEmpty()) {
            CPrompts::instance().warning(error, kRunError);
        }
        return;
    }
    m_preview->setReport(m_document, m_data);
    CPrompts::instance().exec(this);
}
