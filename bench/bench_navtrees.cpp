// Filling the three navigation trees (query, visibility rule, widgets) on a book with 2,000
// syswspace rows and 50 users, as the main window does at creation: target 100 ms for the three.
// Needs the test cluster (PGTEST_*); runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "BenchStats.h"
#include "CAppSetup.h"
#include "CBenchRightsBook.h"
#include "CClassTreeWnd.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFrameServices.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "WorkspaceBar.h"
#include "WorkspaceBar2.h"
#include "WorkspaceBar3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidgetItemIterator>

#include <cstdio>

namespace {
// The main window's part the bars need: nothing runs in a bench.
class BenchFrame : public CFrameServices
{
public:
    RunResult RunCommand(const QString &) override { return RunResult::Unknown; }
    QWidget *PopupCalendar(const QString &, const QPoint &, const QString &, QObject *) override { return nullptr; }
    void OpenBillByType(const QString &, const QString &) override { }
    void OpenUserReport(const QString &) override { }
    void RefreshStatusBar() override { }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral("LiraSoft"));
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_navtrees: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    CScriptedPrompts prompts;
    CBenchRightsBook book;
    CQVSoftApp qvApp;
    try {
        book.create(QStringLiteral("bench_navtrees"));
        qvApp.m_pConnection = std::make_unique<CDatabase>(book.params());
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_navtrees: %s\n", e.what());
        return 1;
    }
    qvApp.m_strUserCode = book.users().at(book.users().size() / 2);
    BenchFrame frame;

    const int runs = 15;
    BenchStats stats;
    int nodes = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        WorkspaceBar work(qvApp, frame);
        WorkspaceBar2 base(qvApp, frame);
        WorkspaceBar3 reports(qvApp, frame);
        stats.ms << t.nsecsElapsed() / 1e6;
        nodes = 0;
        for (WorkspaceBar *bar : {static_cast<WorkspaceBar *>(&work), static_cast<WorkspaceBar *>(&base),
                                  static_cast<WorkspaceBar *>(&reports)}) {
            QTreeWidgetItemIterator it(bar->tree());
            for (; *it; ++it) {
                ++nodes;
            }
        }
    }
    if (!prompts.entries().isEmpty()) {
        std::fprintf(stderr, "bench_navtrees: %s\n", qPrintable(prompts.lastText()));
        return 1;
    }
    std::printf("bench_navtrees (%d syswspace rows, %d users, %d tree nodes, platform %s)\n", CBenchRightsBook::kRows,
                CBenchRightsBook::kUsers, nodes, qPrintable(QGuiApplication::platformName()));
    stats.print("three trees filled (service + widgets)", 100);
    return BenchVerdict::exitCode();
}
