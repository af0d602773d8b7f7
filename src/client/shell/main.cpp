#include "CAppSetup.h"
#include "CFileOpener.h"
#include "CHelpFile.h"
#include "CLogOn.h"
#include "CMainFrame.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QApplication>
#include <QFileDialog>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral(QV_PROGRAM_NAME));
    CPrompts::setProgramTitle(QStringLiteral("岚沃进销存"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));

    CQVSoftApp qvApp;
    qvApp.m_helpOpener = [](const QString &file, QString *error) { return CHelpFile::open(file, error); };
    qvApp.m_fileOpener = [](const QString &path) { return CFileOpener::open(path); };
    qvApp.m_saveFileChooser = [](const QString &proposed) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("另存为"), proposed,
                                            QStringLiteral("Excel 工作簿 (*.xlsx)"));
    };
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
