#include "CShellForms.h"

#include "CAboutDlg.h"
#include "CBaseCust.h"
#include "CBaseEmps.h"
#include "CBaseFZ.h"
#include "CBaseMB.h"
#include "CBaseStock.h"
#include "CBaseUnits.h"
#include "CBaseGoods.h"
#include "CBaseInput.h"
#include "CBill.h"
#include "CBillSkFk.h"
#include "CBuyInvoice.h"
#include "CCommandTable.h"
#include "CCostingCommand.h"
#include "CCostingRunner.h"
#include "CCustSearch.h"
#include "CDatabase.h"
#include "CDocumentPickers.h"
#include "CFormCommands.h"
#include "CFormFactory.h"
#include "CModPass.h"
#include "CPeriodClosingService.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CReportBuyBalence.h"
#include "CReportBuyBalenceMX.h"
#include "CReportChAccountBill.h"
#include "CReportChAccountBillAll.h"
#include "CReportKcyeyb.h"
#include "CReportSfhz1.h"
#include "CReportSFMX.h"
#include "CReportUDR.h"
#include "CReportChukuFenxi.h"
#include "CReportFCKCB.h"
#include "CReportSaleBalence.h"
#include "CReportSaleBalenceMX.h"
#include "CReportURTDesign.h"
#include "CSaleInvoice.h"
#include "CSysAuthority.h"
#include "CSysPeriodEndSheet.h"
#include "CSysSetSheet.h"
#include "CWlhx.h"
#include "CWlhxQx.h"
#include "CWwhx.h"
#include "CWwhxQx.h"

void CShellForms::registerAll(CFormFactory &factory)
{
    factory.registerAction(CCommandTable::ChangePasswordCommand, [](QWidget *window) {
        CModPass dialog(window);
        CPrompts::instance().exec(&dialog);
    });
    factory.registerAction(CCommandTable::AboutCommand, [](QWidget *window) {
        CAboutDlg dialog(window);
        CPrompts::instance().exec(&dialog);
    });
    // A view registered before the main window (a stand-in of a test) keeps its place.
    const QString bill = QStringLiteral("CBill");
    if (!factory.creator(0, bill)) {
        factory.registerView(bill, &CBill::create);
    }
    const QString money = QStringLiteral("CBillSkFk");
    if (!factory.creator(0, money)) {
        factory.registerView(money, &CBillSkFk::create);
    }
    const std::pair<QString, CMyFormView *(*)(const CFormContext &)> settlement[] = {
        {QStringLiteral("CBuyInvoice"), &CBuyInvoice::create},
        {QStringLiteral("CSaleInvoice"), &CSaleInvoice::create},
        {QStringLiteral("CWlhx"), &CWlhx::create},
        {QStringLiteral("CWlhxQx"), &CWlhxQx::create},
        {QStringLiteral("CWwhx"), &CWwhx::create},
        {QStringLiteral("CWwhxQx"), &CWwhxQx::create},
    };
    for (const auto &[name, create] : settlement) {
        if (!factory.creator(0, name)) {
            factory.registerView(name, create);
        }
    }
    const std::pair<QString, CMyFormView *(*)(const CFormContext &)> lists[] = {
        {QStringLiteral("CReportChAccountBill"), &CReportChAccountBill::create},
        {QStringLiteral("CReportChAccountBillAll"), &CReportChAccountBillAll::create},
        {QStringLiteral("CReportKcyeyb"), &CReportKcyeyb::create},
        {QStringLiteral("CReportSfhz1"), &CReportSfhz1::create},
        {QStringLiteral("CReportSFMX"), &CReportSFMX::create},
        {QStringLiteral("CReportFCKCB"), &CReportFCKCB::create},
        {QStringLiteral("CReportChukuFenxi"), &CReportChukuFenxi::create},
        {QStringLiteral("CReportBuyBalence"), &CReportBuyBalence::create},
        {QStringLiteral("CReportBuyBalenceMX"), &CReportBuyBalenceMX::create},
        {QStringLiteral("CReportSaleBalence"), &CReportSaleBalence::create},
        {QStringLiteral("CReportSaleBalenceMX"), &CReportSaleBalenceMX::create},
        {QString::fromLatin1(CFormCommands::UserReportView), &CReportUDR::create},
        // no command opens it: code opens it by this name
        {QStringLiteral("CCustSearch"), &CCustSearch::create},
        {QStringLiteral("CReportURTDesign"), &CReportURTDesign::create},
    };
    for (const auto &[name, create] : lists) {
        if (!factory.creator(0, name)) {
            factory.registerView(name, create);
        }
    }
    // the lookup fields of the entry edits and the document grids open the documents' pickers
    CDocumentPickers::install();
    // the application's costing calls run the settlement's costing
    CCostingRunner::install();
    factory.registerAction(32915, [](QWidget *) {
        if (CQVSoftApp *app = CQVSoftApp::instance(); app && app->m_pConnection) {
            CCostingCommand::run(*app->m_pConnection, CCostingCommand::Run::Issues);
        }
    });
    factory.registerAction(33167, [](QWidget *) {
        if (CQVSoftApp *app = CQVSoftApp::instance(); app && app->m_pConnection) {
            CCostingCommand::run(*app->m_pConnection, CCostingCommand::Run::Receipts);
        }
    });
    const QString rights = QStringLiteral("CSysAuthority");
    if (!factory.creator(0, rights)) {
        factory.registerView(rights, &CSysAuthority::create);
    }
    const std::pair<QString, CMyFormView *(*)(const CFormContext &)> masterData[] = {
        {QStringLiteral("CBaseGoods"), &CBaseGoods::create},
        {QStringLiteral("CBaseCust"), &CBaseCust::create},
        {QStringLiteral("CBaseEmps"), &CBaseEmps::create},
        {QStringLiteral("CBaseStock"), &CBaseStock::create},
        {QStringLiteral("CBaseUnits"), &CBaseUnits::create},
        {QStringLiteral("CBaseFZ"), &CBaseFZ::create},
        {QStringLiteral("CBaseMB"), &CBaseMB::create},
    };
    for (const auto &[name, create] : masterData) {
        if (!factory.creator(0, name)) {
            factory.registerView(name, create);
        }
    }
    factory.registerAction(32882, [](QWidget *window) {
        CSysSetSheet sheet(window);
        CPrompts::instance().exec(&sheet);
    });
    // 结束初始化 and 反初始化 run at once, without a question; the book's record is read again
    // afterwards, also after a refusal, so that the commands follow what the book says now
    for (const bool undo : {false, true}) {
        factory.registerAction(undo ? 32925 : 32924, [undo](QWidget *) {
            CQVSoftApp *app = CQVSoftApp::instance();
            if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
                return;
            }
            CPeriodClosingService service(*app->m_pConnection);
            const CResult r = undo ? service.undoInitialisation() : service.endInitialisation();
            if (r.failure) {
                CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
                return;
            }
            if (r.ok) {
                CPrompts::instance().information(r.message, QStringLiteral("系统提示"));
            } else {
                CPrompts::instance().warning(r.message, QStringLiteral("警告"));
            }
            app->LoadBookInfo();
        });
    }
    factory.registerAction(32859, [](QWidget *window) {
        CQVSoftApp *app = CQVSoftApp::instance();
        if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
            return;
        }
        const CResultOf<CPeriodClosingService::Book> book = CPeriodClosingService(*app->m_pConnection).book();
        if (!book.ok) {
            CPrompts::instance().error(book.message, QStringLiteral("运行错误"));
            return;
        }
        if (!book.value.opened) {
            CPrompts::instance().information(QStringLiteral("现在尚处于期初状态，不能进行期末处理!"), QStringLiteral("提示"));
            return;
        }
        CSysPeriodEndSheet sheet(*app->m_pConnection, [app](QString *) { return app->LoadBookInfo(); }, window);
        CPrompts::instance().exec(&sheet);
    });
    factory.registerAction(33107, [](QWidget *window) {
        CBaseInput dialog(window);
        // the open materials and partners lists show what came in
        QObject::connect(&dialog, &CBaseInput::imported, &dialog, [window](CImportService::Kind kind) {
            for (CMasterDataView *view : window->findChildren<CMasterDataView *>()) {
                if ((kind == CImportService::Kind::Materials && qobject_cast<CBaseGoods *>(view)) ||
                    (kind == CImportService::Kind::Partners && qobject_cast<CBaseCust *>(view))) {
                    view->refresh();
                }
            }
        });
        CPrompts::instance().exec(&dialog);
    });
}
