#include "CAppSetup.h"
#include "CFileOpener.h"
#include "CHelpFile.h"
#include "CLogOn.h"
#include "CMainFrame.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));

    CQVSoftApp qvApp;
    qvApp.m_helpOpener = [](const QString &file, QString *error) { return CHelpFile::open(file, error); };
    qvApp.m_fileOpener = [](const QString &path) { return CFileOpener::open(path); };
    const bool started = qvApp.InitInstance([&qvApp] {
        CLogOn logOn(qvApp);
        return CPrompts::instance().exec(&logOn) == QDialog::Accepted;
    });
    if (!started) {
        qvApp.ExitInstance();
        return 0;
    }

    CMainFrame w(qvApp);
    w.setWindowTitle(qvApp.m_strMainTitle);
    w.showMaximized();
    const int code = app.exec();
    qvApp.ExitInstance();
    return code;
}
