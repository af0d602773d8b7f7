#include "CAppSetup.h"
#include "CVostrelDlg.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    CVostrelDlg dlg;
    dlg.show();
    return app.exec();
}
