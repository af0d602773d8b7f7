#include "CAppSetup.h"
#include "CVostrelApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    return CVostrelApp::InitInstance(app, QCoreApplication::applicationDirPath());
}
