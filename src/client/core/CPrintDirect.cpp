#include "CPrintDirect.h"

#include "CDatabase.h"
#include "CPrintReport.h"
#include "CPrintService.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CReportPreview.h"
#include "CWaitCursor.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace {
const QString kRunError = QStringLiteral("运行错误");
const QString kNotice = QStringLiteral("提示");
const QString kNoRecords = QStringLiteral("没有记录可供显示");
const QString kNoBook = QStringLiteral("没有打开的账套，无法打印。");
const QString kPrinting = QStringLiteral("正在打印，请稍后......");
const QString kNotPrinted = QStringLiteral("\n没有打印。");
constexpr int kStatusMs = 3000;

void showStatus(QWidget *parent, const QString &text)
{
    QWidget *top = parent ? parent->window() : QApplication::activeWindow();
    if (auto *frame = qobject_cast<QMainWindow *>(top)) {
        frame->statusBar()->showMessage(text, kStatusMs);
    }
}
} // namespace

CPrintDirect::CPrintDirect(QWidget *parent)
    : m_parent(parent ? parent : QApplication::activeWindow())
{
}

bool CPrintDirect::run()
{
    CPrompts &prompts = CPrompts::instance();
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        prompts.warning(kNoBook, kRunError);
        return false;
    }
    CPrintService service(*app->m_pConnection);
    CReportDocument document;
    CPrintData rows;
    {
        CWaitCursor wait;
        const CResultOf<CPrintService::TemplateRead> read = service.readDirectTemplate(m_strReportName);
        if (!read.ok) {
            prompts.warning(read.message, kRunError);
            return false;
        }
        if (!read.value.rowExists) {
            return false;
        }
        bool stored = false;
        if (!read.value.bytes.isEmpty()) {
            const CResultOf<CReportDocument> loaded = CReportDocument::load(read.value.bytes);
            if (!loaded.ok) {
                prompts.information(CPrintReport::damagedTemplateText(m_strReportName, loaded.message) + kNotPrinted,
                                    kNotice);
                return false;
            }
            document = loaded.value;
            stored = true;
        }
        const CResultOf<CPrintData> fetched = service.fetch(m_dataStatement);
        if (!fetched.ok) {
            prompts.warning(fetched.message, kRunError);
            return false;
        }
        rows = fetched.value;
        if (!stored) {
            if (rows.rows.isEmpty()) {
                prompts.information(kNoRecords, kNotice);
                return false;
            }
            const CResultOf<CReportDocument> layout = CPrintReport::automaticLayout(service, m_strReportName, rows, {});
            if (!layout.ok) {
                prompts.warning(layout.message, kRunError);
                return false;
            }
            document = layout.value;
        }
    }
    showStatus(m_parent, kPrinting);
    QString error;
    const bool printed =
        CReportPreview::printAtOnce(document, CPrintReport::reportData(rows, {}, m_strLineKey), m_parent, &error);
    if (!printed && !error.isEmpty()) {
        prompts.warning(error, kRunError);
    }
    showStatus(m_parent, QString());
    return printed;
}
