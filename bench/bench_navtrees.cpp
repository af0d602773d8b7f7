// Filling the three navigation trees (query, visibility rule, widgets) on a book with 2,000
// syswspace rows and 50 users, as the main window does at creation: target 100 ms for the three.
// Needs the test cluster (PGTEST_*); runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "CAppSetup.h"
#include "CClassTreeWnd.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFrameServices.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "WorkspaceBar.h"
#include "WorkspaceBar2.h"
#include "WorkspaceBar3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kRows = 2000;
constexpr int kUsers = 50;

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

// The seed, topped up to kRows with report folders and reports, and kUsers users u01..u50 who
// hold every row.
void fillBook(CDatabase &db)
{
    for (int i = 1; i <= kUsers; ++i) {
        const QString code = QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values (?, ?)"),
                   {code, QStringLiteral("用户%1").arg(i)});
        db.execute(QStringLiteral("alter table syswspace add column %1 smallint not null default 1").arg(code));
    }
    db.execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                              "  syswspace_loc, syswspace_jdbz) select n::text, '文件夹' || n, 2, 0, 3, 1\n"
                              "  from generate_series(3010, 3099) n"));
    const int missing = kRows - db.scalar(QStringLiteral("select count(*) from syswspace")).toInt();
    db.execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                              "  syswspace_loc) select (3010 + n % 90)::text || lpad((1 + n / 90)::text, 2, '0'),\n"
                              "  '报表' || n, 3, 1, 3 from generate_series(0, ? - 1) n"),
               {missing});
    db.execute(QStringLiteral("analyze syswspace"));
}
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
    CTestBook book;
    CQVSoftApp qvApp;
    try {
        book.create(QStringLiteral("bench_navtrees"));
        fillBook(book.db());
        qvApp.m_pConnection = std::make_unique<CDatabase>(book.params());
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_navtrees: %s\n", e.what());
        return 1;
    }
    qvApp.m_strUserCode = QStringLiteral("u25");
    BenchFrame frame;

    const int runs = 15;
    QList<double> ms;
    int nodes = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        WorkspaceBar work(qvApp, frame);
        WorkspaceBar2 base(qvApp, frame);
        WorkspaceBar3 reports(qvApp, frame);
        ms << t.nsecsElapsed() / 1e6;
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
    std::sort(ms.begin(), ms.end());
    std::printf("bench_navtrees (%d syswspace rows, %d users, %d tree nodes, platform %s)\n", kRows, kUsers, nodes,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-44s runs %2d  min %7.1f ms  median %7.1f ms  max %7.1f ms  target %6.0f ms  %s\n",
                "three trees filled (service + widgets)", runs, ms.first(), ms.at(ms.size() / 2), ms.last(), 100.0,
                ms.at(ms.size() / 2) <= 100 ? "ok" : "OVER");
    return 0;
}
