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
#include "CDocumentPickers.h"
#include "CFormFactory.h"
#include "CModPass.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CSaleInvoice.h"
#include "CSysAuthority.h"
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
