#include "CShellForms.h"

#include "CAboutDlg.h"
#include "CCommandTable.h"
#include "CFormFactory.h"
#include "CModPass.h"
#include "CPrompts.h"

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
}
