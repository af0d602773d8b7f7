// Start-up and log-on timings of the client on loopback:
//   1. program start to the log-on dialog on screen (target 0.5 s),
//   2. log-on (book, user check) to loaded book parameters (target 1 s),
// plus the handshake with the application server and the book list, for information.
// Needs the test cluster (PGTEST_*); runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "../tests/client/core/CFakeLinkServer.h"
#include "../tests/client/core/CoreBookFixture.h"

#include "BenchStats.h"
#include "CAppSetup.h"
#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGbk.h"
#include "CLogOn.h"
#include "CLogOnService.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer processClock;
    processClock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    CAppSetup::initUi(app, QStringLiteral("LiraSoft"));
    const double appReady = processClock.nsecsElapsed() / 1e6;
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_logon: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    CScriptedPrompts prompts;
    const int runs = 15;

    // a book with users and parameters, and a register that lists it
    CTestBook book;
    QString master;
    try {
        book.create(QStringLiteral("bench_logon"));
        CoreBookFixture::addTables(book.db());
        CoreBookFixture::fill(book.db());
        CoreBookFixture::addUser(book.db(), QStringLiteral("admin"), QStringLiteral("系统管理员"),
                                 QStringLiteral("123"));
        master = CTestBook::uniqueName(QStringLiteral("bench_master"));
        CDatabase server(CTestBook::serverParams());
        CBookTemplate::dropDatabase(server, master);
        server.execute(QStringLiteral("create database %1").arg(master));
        CDatabase reg(CTestBook::serverParams(master));
        CBookTemplate().createRegister(reg);
        reg.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values ('001', '演示账套', ?)"),
                    {book.name()});
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_logon: %s\n", e.what());
        return 1;
    }
    const CDbParams server = CTestBook::serverParams();
    CFakeLinkServer linkServer(server.host + QLatin1Char(',') + QString::number(server.port), server.user,
                               server.password);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("qvConfig.vor")));
        f.open(QIODevice::WriteOnly);
        f.write(CGbk::encode(QStringLiteral("[CLIENT]\r\nSevIP=127.0.0.1\r\nSevPort=%1\r\n").arg(linkServer.port())));
    }

    BenchStats toDialog, handshake, logOnToBook;
    for (int i = 0; i < runs; ++i) {
        // 1. what the program does from main() to the dialog on screen
        QElapsedTimer t;
        t.start();
        CQVSoftApp qvApp;
        qvApp.m_strMasterDbName = master;
        {
            CLogOn dlg(qvApp);
            dlg.service().setConfigFolder(dir.path());
            dlg.show();
            if (!QTest::qWaitForWindowExposed(&dlg)) {
                std::fprintf(stderr, "bench_logon: the dialog never showed\n");
                return 1;
            }
            toDialog.ms << t.nsecsElapsed() / 1e6;

            // handshake, register database and book list, as the dialog runs them
            t.restart();
            if (!dlg.ConnectMaster()) {
                std::fprintf(stderr, "bench_logon: no handshake: %s\n", qPrintable(prompts.lastText()));
                return 1;
            }
            dlg.LoadBookList();
            handshake.ms << t.nsecsElapsed() / 1e6;
            if (dlg.bookCombo()->count() != 1) {
                std::fprintf(stderr, "bench_logon: book list not filled\n");
                return 1;
            }
            dlg.hide();
        }

        // 2. OK pressed: book opened, user checked, parameters loaded
        t.restart();
        CLogOnService service(qvApp);
        if (service.LogOn(QStringLiteral("001(演示账套)"), QStringLiteral("admin"), QStringLiteral("123"),
                          QDateTime::currentDateTime()) != CLogOnService::LogOnResult::Ok ||
            !qvApp.LoadBookInfo()) {
            std::fprintf(stderr, "bench_logon: log-on failed: %s\n", qPrintable(prompts.lastText()));
            return 1;
        }
        logOnToBook.ms << t.nsecsElapsed() / 1e6;
        qvApp.ExitInstance();
    }

    std::printf("bench_logon (loopback, platform %s)\n", qPrintable(QGuiApplication::platformName()));
    std::printf("%-44s %7.1f ms\n", "process start to QApplication set up", appReady);
    // the process starts once: its first dialog is one figure, held as it is
    BenchVerdict::hold("process start to first log-on dialog", appReady + toDialog.ms.first(), 500, "ms");
    toDialog.print("start to log-on dialog on screen", 500);
    handshake.print("handshake + register + book list", 1000);
    logOnToBook.print("log-on to loaded book parameters", 1000);

    CDatabase srv(CTestBook::serverParams());
    CBookTemplate::dropDatabase(srv, master);
    return BenchVerdict::exitCode();
}
