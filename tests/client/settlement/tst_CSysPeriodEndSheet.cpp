#include "BillTestBook.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPeriodClosingService.h"
#include "CProgressRun.h"
#include "CProgressWindow.h"
#include "CScriptedPrompts.h"
#include "CSysPeriodEndSheet.h"
#include "CSysYearEnd.h"
#include "CTestBook.h"
#include "TabSheet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The sheet 期末处理 on a real book of 2024 (BillTestBook: opened, May), driven as the user does:
// pick a page, press the run button, answer the question.
class tst_CSysPeriodEndSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void runButtonFollowsThePage();
    void closeAndReopenAskThenMove_data();
    void closeAndReopenAskThenMove();
    void failedReloadSaysThePeriodMoved();
    void yearCloseShowsItsSteps();
    void backupFileShownAndBrowsed();
    void failedBackupChangesNothing_data();
    void failedBackupChangesNothing();
    void refusalKeepsTheSheetOpen();
    void clearingSaysWhatAReturnLacks();

private:
    CDatabase &db() { return m_book.db(); }
    void setPeriod(int period)
    {
        db().execute(QStringLiteral("update lsztxx set lsztxx_dqnd = 2024, lsztxx_dqqj = ?"), {period});
    }
    int period() { return db().scalar(QStringLiteral("select lsztxx_dqqj from lsztxx")).toInt(); }
    QString yearAndPeriod()
    {
        return db().scalar(QStringLiteral("select lsztxx_dqnd || '/' || lsztxx_dqqj from lsztxx")).toString();
    }
    // The sheet's 浏览 answered with folder.
    static void browseTo(CSysPeriodEndSheet &sheet, const QString &folder)
    {
        CSysYearEnd::setFolderChooser([folder](QWidget *, const QString &) { return folder; });
        QTest::mouseClick(sheet.yearEndPage()->browseButton(), Qt::LeftButton);
        CSysYearEnd::setFolderChooser({});
    }

    CTestBook m_book;
};

void tst_CSysPeriodEndSheet::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_periodend"));
    BillTestBook::fill(db());
}

void tst_CSysPeriodEndSheet::init()
{
    if (CTestBook::haveServer()) {
        db().executeScript(QStringLiteral("delete from sysmonth;\n"
                                          "insert into sysmonth select qj, begin_date, end_date "
                                          "from qv_default_periods(2024);"));
        setPeriod(5);
    }
}

void tst_CSysPeriodEndSheet::cleanupTestCase()
{
    m_book.drop();
}

void tst_CSysPeriodEndSheet::runButtonFollowsThePage()
{
    QV_REQUIRE_DB();
    CSysPeriodEndSheet sheet(db(), {});
    QCOMPARE(sheet.tabs()->PageCount(), 3);
    QCOMPARE(sheet.runButton()->text(), QStringLiteral("确定结转"));
    sheet.tabs()->SetCurSel(2);
    QCOMPARE(sheet.runButton()->text(), QStringLiteral("确定年结转"));
    sheet.tabs()->SetCurSel(1);
    QCOMPARE(sheet.runButton()->text(), QStringLiteral("确定反结转"));
    QVERIFY(!sheet.clearBox()->isChecked());
}

void tst_CSysPeriodEndSheet::closeAndReopenAskThenMove_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("after");

    QTest::addColumn<QStringList>("steps"); // the progress window's title, then its steps

    QTest::newRow("close, yes") << 0 << true
                                << QStringList{"确定要转入 ［2024］ 年第 ［06］ 期吗?", "结转成功!"} << 6
                                << QStringList{"期末结转", "正在锁定账套,检查本期单据", "正在计算本期期末结存",
                                               "正在转入新的会计期"};
    QTest::newRow("close, no") << 0 << false << QStringList{"确定要转入 ［2024］ 年第 ［06］ 期吗?"} << 5
                               << QStringList{};
    QTest::newRow("reopen, yes") << 1 << true
                                 << QStringList{"确定要反结转至 ［2024］ 年第 ［04］ 期吗?", "反结转成功!"} << 4
                                 << QStringList{"反结转", "正在锁定账套,检查本期单据", "正在删除本期及以后的期末结存",
                                                "正在转入新的会计期"};
}

void tst_CSysPeriodEndSheet::closeAndReopenAskThenMove()
{
    QV_REQUIRE_DB();
    QFETCH(int, page);
    QFETCH(bool, yes);
    QFETCH(QStringList, texts);
    QFETCH(int, after);
    QFETCH(QStringList, steps);
    QStringList shown;
    CProgressRun::setWatcher([&shown](CProgressWindow *window) {
        shown << window->windowTitle();
        QObject::connect(window, &CProgressWindow::stepShown, window, [&shown](const QString &step) { shown << step; });
    });
    const auto unwatch = qScopeGuard([] { CProgressRun::setWatcher({}); });
    CScriptedPrompts prompts;
    prompts.answer(yes ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    int reloads = 0;
    CSysPeriodEndSheet sheet(db(), [&](QString *) {
        ++reloads;
        return true;
    });
    sheet.tabs()->SetCurSel(page);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QCOMPARE(prompts.texts(), texts);
    QCOMPARE(period(), after);
    QCOMPARE(reloads, yes ? 1 : 0);
    QCOMPARE(sheet.result(), yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(shown, steps);
}

// The move has committed; the user is told so, with why the client still shows the old period.
void tst_CSysPeriodEndSheet::failedReloadSaysThePeriodMoved()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    prompts.answerYes();
    CSysPeriodEndSheet sheet(db(), [](QString *why) {
        *why = QStringLiteral("连接已断开");
        return false;
    });
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QCOMPARE(prompts.lastText(), QStringLiteral("已转入第 06 期,但重新读取账套参数失败: 连接已断开"));
    QCOMPARE(period(), 6);
}

// The happy path: the backup of the book as the close found it, then the new year.
void tst_CSysPeriodEndSheet::yearCloseShowsItsSteps()
{
    QV_REQUIRE_DB();
    setPeriod(12);
    QTemporaryDir folder;
    CScriptedPrompts prompts;
    prompts.answerYes();
    CSysPeriodEndSheet sheet(db(), [](QString *) { return true; });
    browseTo(sheet, folder.path());
    sheet.tabs()->SetCurSel(2);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QVERIFY2(prompts.texts().value(0).startsWith(QStringLiteral("确定要转入〈2025〉 年第〈01〉 期吗?")),
             qPrintable(prompts.texts().value(0)));
    const QString shown = sheet.yearEndPage()->backupLine()->text();
    QCOMPARE(prompts.lastText(), QStringLiteral("年度结转成功!\n备份文件: ") + shown);
    QCOMPARE(prompts.entries().last().kind, CPrompts::Kind::Information);
    const CGridModel *grid = sheet.progressGrid()->gridModel();
    QStringList rows;
    for (int r = 1; r < grid->rows(); ++r) {
        rows << grid->text(r, 1) + QLatin1Char('|') + grid->text(r, 2);
    }
    QCOMPARE(rows, (QStringList{"生成新会计期......|完成!", "更新账套信息......|完成!"}));
    QCOMPARE(yearAndPeriod(), QStringLiteral("2025/1"));

    // a complete archive, in the chosen folder, of the year as it was before the close
    QCOMPARE(QFileInfo(shown).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY2(QFileInfo(shown).size() > 0, qPrintable(shown));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(shown).fileName()});
    QProcess list;
    list.start(QStandardPaths::findExecutable(QStringLiteral("pg_restore")),
               {QStringLiteral("--data-only"), QStringLiteral("--table=sysmonth"), QStringLiteral("--file=-"), shown});
    QVERIFY(list.waitForFinished(60000));
    QCOMPARE(list.exitCode(), 0);
    const QString data = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(data.contains(QStringLiteral("20241231")) && !data.contains(QStringLiteral("20250101")), qPrintable(data));
}

void tst_CSysPeriodEndSheet::backupFileShownAndBrowsed()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    CSysPeriodEndSheet sheet(db(), {});
    const QLineEdit *line = sheet.yearEndPage()->backupLine();
    QVERIFY(line->isReadOnly());
    // beside the program, in a folder of the book, named by the minute
    const QString name = m_book.name();
    const QString beside = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QVBackUp/%1/").arg(name)));
    QVERIFY2(line->text().startsWith(beside), qPrintable(line->text()));
    const QRegularExpression stamp(QStringLiteral("^%1\\(\\d{4}-\\d\\d-\\d\\d-\\d{1,2}-\\d{1,2}\\)年结前\\.bak$")
                                       .arg(QRegularExpression::escape(name)));
    QVERIFY2(stamp.match(line->text().mid(beside.size())).hasMatch(), qPrintable(line->text()));

    QTemporaryDir folder;
    browseTo(sheet, folder.path());
    QCOMPARE(QFileInfo(line->text()).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY(stamp.match(QFileInfo(line->text()).fileName()).hasMatch());
    // a cancelled dialog keeps the folder
    browseTo(sheet, QString());
    QCOMPARE(QFileInfo(line->text()).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CSysPeriodEndSheet::failedBackupChangesNothing_data()
{
    QTest::addColumn<bool>("noTools");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no pg_dump") << true << "找不到数据库工具 pg_dump";
    // a folder under a plain file cannot be made, even by root
    QTest::newRow("folder cannot be made") << false << "无法创建文件夹 ";
}

void tst_CSysPeriodEndSheet::failedBackupChangesNothing()
{
    QV_REQUIRE_DB();
    QFETCH(bool, noTools);
    QFETCH(QString, reason);
    setPeriod(12);
    QTemporaryDir scratch;
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("empty"))));
    const QByteArray path = qgetenv("PATH");
    if (noTools) {
        qputenv("PATH", QFile::encodeName(scratch.filePath(QStringLiteral("empty"))));
    }
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    CScriptedPrompts prompts;
    prompts.answerYes();
    CSysPeriodEndSheet sheet(db(), [](QString *) { return true; });
    browseTo(sheet, scratch.filePath(noTools ? QStringLiteral("backups") : QStringLiteral("plain/backups")));
    sheet.tabs()->SetCurSel(2);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);

    QVERIFY2(prompts.lastText().startsWith(QStringLiteral("年度结转前备份失败: ") + reason), qPrintable(prompts.lastText()));
    QCOMPARE(prompts.entries().last().kind, CPrompts::Kind::Error);
    if (noTools) {
        QCOMPARE(prompts.entries().size(), 1); // said before the question
    }
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QVERIFY(sheet.isEnabled());
    QCOMPARE(yearAndPeriod(), QStringLiteral("2024/12"));
    QCOMPARE(db().scalar(QStringLiteral("select min(sysmonth_begin) || '-' || max(sysmonth_end) from sysmonth")).toString(),
             QStringLiteral("20240101-20241231"));
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"empty", "plain"}));
}

void tst_CSysPeriodEndSheet::refusalKeepsTheSheetOpen()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    CSysPeriodEndSheet sheet(db(), [](QString *) { return true; });
    sheet.tabs()->SetCurSel(2);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList{QString::fromUtf8(CPeriodClosingService::kNotYearEnd)});
    // the book is not in the state for the step: a notice, not a warning
    QCOMPARE(prompts.entries().value(0).kind, CPrompts::Kind::Information);
    QCOMPARE(prompts.entries().value(0).title, QStringLiteral("提示"));
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(period(), 5);
}

// A return written off but not yet invoiced keeps the year from clearing its documents: the
// warning says that the invoice is missing, before the question.
void tst_CSysPeriodEndSheet::clearingSaysWhatAReturnLacks()
{
    QV_REQUIRE_DB();
    setPeriod(12);
    db().executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz, "
        "kcrkd1_hxbz, kcrkd1_gjbz) values (902, 'WH0000902', 'A7', '20241120', '01', 1, 1, 0)"));
    const auto remove =
        qScopeGuard([this] { db().execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = 902")); });
    CScriptedPrompts prompts;
    prompts.answerYes();
    CSysPeriodEndSheet sheet(db(), [](QString *) { return true; });
    sheet.tabs()->SetCurSel(2);
    sheet.clearBox()->setChecked(true);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("WH0000902 等委外回收单尚未与委外发票勾稽，不能清理业务单据。")});
    QCOMPARE(prompts.entries().value(0).title, QStringLiteral("警告"));
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(yearAndPeriod(), QStringLiteral("2024/12"));
}

QTEST_MAIN(tst_CSysPeriodEndSheet)
#include "tst_CSysPeriodEndSheet.moc"
