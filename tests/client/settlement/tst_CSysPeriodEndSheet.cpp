#include "BillTestBook.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPeriodClosingService.h"
#include "CScriptedPrompts.h"
#include "CSysPeriodEndSheet.h"
#include "CTestBook.h"
#include "TabSheet.h"

#include <QCheckBox>
#include <QPushButton>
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
    void refusalKeepsTheSheetOpen();

private:
    CDatabase &db() { return m_book.db(); }
    void setPeriod(int period)
    {
        db().execute(QStringLiteral("update lsztxx set lsztxx_dqnd = 2024, lsztxx_dqqj = ?"), {period});
    }
    int period() { return db().scalar(QStringLiteral("select lsztxx_dqqj from lsztxx")).toInt(); }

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

    QTest::newRow("close, yes") << 0 << true
                                << QStringList{"确定要转入 ［2024］ 年第 ［06］ 期吗?", "结转成功!"} << 6;
    QTest::newRow("close, no") << 0 << false << QStringList{"确定要转入 ［2024］ 年第 ［06］ 期吗?"} << 5;
    QTest::newRow("reopen, yes") << 1 << true
                                 << QStringList{"确定要反结转至 ［2024］ 年第 ［04］ 期吗?", "反结转成功!"} << 4;
}

void tst_CSysPeriodEndSheet::closeAndReopenAskThenMove()
{
    QV_REQUIRE_DB();
    QFETCH(int, page);
    QFETCH(bool, yes);
    QFETCH(QStringList, texts);
    QFETCH(int, after);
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

void tst_CSysPeriodEndSheet::yearCloseShowsItsSteps()
{
    QV_REQUIRE_DB();
    setPeriod(12);
    CScriptedPrompts prompts;
    prompts.answerYes();
    CSysPeriodEndSheet sheet(db(), [](QString *) { return true; });
    sheet.tabs()->SetCurSel(2);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QVERIFY2(prompts.texts().value(0).startsWith(QStringLiteral("确定要转入〈2025〉 年第〈01〉 期吗?")),
             qPrintable(prompts.texts().value(0)));
    QCOMPARE(prompts.lastText(), QStringLiteral("年度结转成功!"));
    const CGridModel *grid = sheet.progressGrid()->gridModel();
    QStringList rows;
    for (int r = 1; r < grid->rows(); ++r) {
        rows << grid->text(r, 1) + QLatin1Char('|') + grid->text(r, 2);
    }
    QCOMPARE(rows, (QStringList{"生成新会计期......|完成!", "更新账套信息......|完成!"}));
    QCOMPARE(db().scalar(QStringLiteral("select lsztxx_dqnd || '/' || lsztxx_dqqj from lsztxx")).toString(),
             QStringLiteral("2025/1"));
}

void tst_CSysPeriodEndSheet::refusalKeepsTheSheetOpen()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    CSysPeriodEndSheet sheet(db(), [](QString *) { return true; });
    sheet.tabs()->SetCurSel(2);
    QTest::mouseClick(sheet.runButton(), Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList{QString::fromUtf8(CPeriodClosingService::kNotYearEnd)});
    QCOMPARE(prompts.entries().value(0).kind, CPrompts::Kind::Warning);
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(period(), 5);
}

QTEST_MAIN(tst_CSysPeriodEndSheet)
#include "tst_CSysPeriodEndSheet.moc"
