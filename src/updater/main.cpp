#include "CAppSetup.h"
#include "CQvUpdateDlg.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    CQvUpdateDlg dlg;
    return dlg.exec() == QDialog::Accepted ? 0 : 0;
}
