// The users-and-rights editor on a book of 2,000 functions and 50 users:
//   1. the editor opens with one user's marks (target 300 ms),
//   2. switching to another user (target 50 ms),
//   3. a grant on a 500-row subtree, with the marks read again (target 50 ms),
//   4. adding a user through the editor (target 300 ms).
// Needs the test cluster (PGTEST_*); runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "CBenchRightsBook.h"

#include "BenchStats.h"
#include "CAppSetup.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CRightsService.h"
#include "CScriptedPrompts.h"
#include "CSysAuthority.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral("LiraSoft"));
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_rights: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    CScriptedPrompts prompts;
    CBenchRightsBook book;
    try {
        book.create(QStringLiteral("bench_rights"));
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_rights: %s\n", e.what());
        return 1;
    }
    CQVSoftApp qvApp;
    qvApp.m_pConnection = std::make_unique<CDatabase>(book.params());
    qvApp.m_strUserCode = QStringLiteral("admin");

    BenchStats opening, switching, granting, adding;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        CSysAuthority view{CFormContext()};
        view.resize(1000, 700);
        view.show();
        QApplication::processEvents();
        opening.ms << t.nsecsElapsed() / 1e6;
    }

    CSysAuthority view{CFormContext()};
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    CGridModel *model = view.grid()->gridModel();
    for (int i = 0; i < 20; ++i) {
        const int row = model->findRow(book.users().at(i * 2 % CBenchRightsBook::kUsers), 1, 0, true, true);
        QElapsedTimer t;
        t.start();
        view.grid()->setCurrentIndex(model->index(row, 1));
        QApplication::processEvents();
        switching.ms << t.nsecsElapsed() / 1e6;
    }

    const int folderId = book.db()
                             .scalar(QStringLiteral("select syswspace_id from syswspace where syswspace_bh = ?"),
                                     {QString::fromLatin1(CBenchRightsBook::kBigFolder)})
                             .toInt();
    QTreeWidgetItem *folder = view.itemOf(folderId);
    for (int i = 0; i < 10; ++i) {
        const Qt::CheckState next = folder->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        QElapsedTimer t;
        t.start();
        folder->setCheckState(0, next);
        granting.ms << t.nsecsElapsed() / 1e6;
    }

    for (int i = 0; i < 5; ++i) {
        view.action(CSysAuthority::AddUser)->trigger();
        model->setText(model->rows() - 1, 0, QStringLiteral("nu%1").arg(i));
        model->setText(model->rows() - 1, 1, QStringLiteral("新用户%1").arg(i));
        QElapsedTimer t;
        t.start();
        view.action(CSysAuthority::Save)->trigger();
        adding.ms << t.nsecsElapsed() / 1e6;
        if (prompts.lastText() != CRightsService::addedText()) {
            std::fprintf(stderr, "bench_rights: adding failed: %s\n", qPrintable(prompts.lastText()));
            return 1;
        }
    }

    std::printf("bench_rights (%d functions, %d users, platform %s)\n", CBenchRightsBook::kRows,
                CBenchRightsBook::kUsers, qPrintable(QGuiApplication::platformName()));
    opening.print("editor opens with one user's marks", 300);
    switching.print("switching users", 50);
    granting.print("grant on a 500-row subtree", 50);
    adding.print("adding a user", 300);
    return BenchVerdict::exitCode();
}
