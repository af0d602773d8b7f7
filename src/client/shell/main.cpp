#include "CAppSetup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    QMainWindow w;
    w.setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    w.setWindowTitle(QStringLiteral("岚沃企业管理软件"));
    w.showMaximized();
    return app.exec();
}
