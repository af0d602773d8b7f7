#include "CAppSetup.h"
#include "CQvUpdateApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    CQvUpdateApp theApp;
    return theApp.InitInstance();
}
