#include "CShellForms.h"

#include "CAboutDlg.h"
#include "CFormFactory.h"
#include "CModPass.h"
#include "CPrompts.h"

void CShellForms::registerAll(CFormFactory &factory)
{
    factory.registerAction(32964, [](QWidget *window) {
        CModPass dialog(window);
        CPrompts::instance().exec(&dialog);
    });
    factory.registerAction(32856, [](QWidget *window) {
        CAboutDlg dialog(window);
        CPrompts::instance().exec(&dialog);
    });
}
