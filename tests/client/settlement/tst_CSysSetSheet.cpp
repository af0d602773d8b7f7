#include "CControlValue.h"
#include "CDatabase.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CSysSetBase.h"
#include "CSysSetCompany.h"
#include "CSysSetSheet.h"
#include "CSyssetClmonth.h"
#include "CTestBook.h"
#include "TabSheet.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

namespace {
// The main window as far as the calendar page calls it: where the pop-up calendar was asked for.
class CalendarFrame : public CFrameServices
{
public:
    RunResult RunCommand(const QString &) override { return RunResult::Done; }
    QWidget *PopupCalendar(const QString &dateText, const QPoint &, const QString &mode, QObject *target) override
    {
        m_dateText = dateText;
        m_mode = mode;
        m_target = target;
        return nullptr;
    }
    void OpenBillByType(const QString &, const QString &) override { }
    void OpenUserReport(const QString &) override { }
    void RefreshStatusBar() override { ++m_refreshed; }

    QString m_dateText;
    QString m_mode;
    QObject *m_target = nullptr;
    int m_refreshed = 0;
};

QString cell(const CSysSetSheet &sheet, int row, int col)
{
    return sheet.calendarPage()->grid()->gridModel()->text(row, col);
}

QObject *control(const QHash<QString, QObject *> &fields, const char *field)
{
    return fields.value(QString::fromLatin1(field));
}
} // namespace

// 账套选项 on a real book, offscreen: what the pages show, which calendar cells may change and how,
// and 保存返回 through the options service with the client's copy reloaded.
class tst_CSysSetSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pagesShowTheBook();
    void calendarCellsThatMayChange_data();
    void calendarCellsThatMayChange();
    void pickedDateGoesToTheCellAndMovesTheNeighbour();
    void saveWritesReloadsAndCloses();
    void refusedSaveKeepsTheSheetAndTheEdits_data();
    void refusedSaveKeepsTheSheetAndTheEdits();
    void restoreDefault_data();
    void restoreDefault();
    void exitSavesNothing();

private:
    CDatabase &db() { return m_book.db(); }

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    CalendarFrame m_frame;
};

void tst_CSysSetSheet::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_sysset"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    CFrameServices::setInstance(&m_frame);
}

void tst_CSysSetSheet::init()
{
    if (CTestBook::haveServer()) {
        db().executeScript(QStringLiteral(
            "select qv_init_book(2024, 1);\n"
            "update lsztxx set lsztxx_cshzt = 1, lsztxx_dqqj = 5, lsztxx_gsmc = '岚沃机械', lsztxx_sljd = 2,\n"
            "       lsztxx_mrsl = 13, lsztxx_yxfkc = 0;"));
        m_app->LoadBookInfo();
        m_frame = CalendarFrame();
    }
}

void tst_CSysSetSheet::cleanupTestCase()
{
    CFrameServices::setInstance(nullptr);
    m_app.reset();
    m_book.drop();
}

void tst_CSysSetSheet::pagesShowTheBook()
{
    CScriptedPrompts prompts;
    CSysSetSheet sheet;
    QCOMPARE(sheet.windowTitle(), QStringLiteral("账套选项"));
    QCOMPARE(sheet.tabs()->PageCount(), 3);
    QCOMPARE(sheet.tabs()->Title(0), QStringLiteral("公司信息"));
    QCOMPARE(sheet.tabs()->Title(1), QStringLiteral("帐套选项"));
    QCOMPARE(sheet.tabs()->Title(2), QStringLiteral("会计月历"));

    const QHash<QString, QObject *> &company = sheet.companyPage()->fields();
    QCOMPARE(CControlValue::text(control(company, "LSZTXX_GSMC")), QStringLiteral("岚沃机械"));
    QCOMPARE(CControlValue::text(control(company, "LSZTXX_DQND")), QStringLiteral("2024"));
    QCOMPARE(CControlValue::text(control(company, "LSZTXX_DQQJ")), QStringLiteral("5"));
    for (const char *shownOnly : {"LSZTXX_QSND", "LSZTXX_QSQJ", "LSZTXX_DQND", "LSZTXX_DQQJ"}) {
        QVERIFY2(!qobject_cast<QWidget *>(control(company, shownOnly))->isEnabled(), shownOnly);
    }
    const QHash<QString, QObject *> &base = sheet.basePage()->fields();
    QCOMPARE(CControlValue::text(control(base, "LSZTXX_MRSL")), QStringLiteral("13"));
    QCOMPARE(CControlValue::text(control(base, "LSZTXX_DJJD")), QStringLiteral("4"));
    QVERIFY(qobject_cast<QCheckBox *>(control(base, "LSZTXX_YXFKC")));
    // 1519 is 恢复默认 here, not the phone number
    QVERIFY(!company.contains(QStringLiteral("LSZTXX_DH")) && !base.contains(QStringLiteral("LSZTXX_DH")));
    QCOMPARE(CControlValue::controlId(sheet.calendarPage()->restoreButton()), 0);

    const CGridModel *grid = sheet.calendarPage()->grid()->gridModel();
    QCOMPARE(grid->rows(), 13);
    QCOMPARE(cell(sheet, 0, 1), QStringLiteral("开始日期"));
    QCOMPARE(cell(sheet, 2, 0), QStringLiteral("02"));
    QCOMPARE(cell(sheet, 2, 1), QStringLiteral("2024-02-01"));
    QCOMPARE(cell(sheet, 2, 2), QStringLiteral("2024-02-29"));
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CSysSetSheet::calendarCellsThatMayChange_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("pickable");
    QTest::newRow("header") << 1 << 0 << 1 << false;
    QTest::newRow("period column") << 1 << 6 << 0 << false;
    QTest::newRow("earlier period's end") << 1 << 4 << 2 << false;
    QTest::newRow("current period's begin") << 1 << 5 << 1 << false;
    QTest::newRow("current period's end") << 1 << 5 << 2 << true;
    QTest::newRow("later period's begin") << 1 << 6 << 1 << true;
    QTest::newRow("opening phase: any date") << 0 << 1 << 1 << true;
}

void tst_CSysSetSheet::calendarCellsThatMayChange()
{
    QFETCH(int, opened);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, pickable);
    db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = ?"), {opened});
    CScriptedPrompts prompts;
    CSysSetSheet sheet;
    CGridForm *grid = sheet.calendarPage()->grid();

    bool cancel = false;
    emit grid->beforeEdit(row, col, cancel);
    QCOMPARE(!cancel, pickable);
    QCOMPARE(grid->comboList(), pickable ? QStringLiteral("...") : QString());
    // typed keys never reach a cell
    int key = Qt::Key_2;
    emit grid->keyInEditor(row, col, key);
    QCOMPARE(key, 0);
    // nor are cells cleared
    key = Qt::Key_Delete;
    emit grid->keyDown(key, Qt::NoModifier);
    QCOMPARE(key, 0);

    emit grid->cellButtonClicked(row, col);
    QCOMPARE(m_frame.m_target, pickable ? static_cast<QObject *>(grid) : nullptr);
}

void tst_CSysSetSheet::pickedDateGoesToTheCellAndMovesTheNeighbour()
{
    CScriptedPrompts prompts;
    CSysSetSheet sheet;
    CGridForm *grid = sheet.calendarPage()->grid();
    sheet.show();
    sheet.tabs()->SetCurSel(2);
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    const auto click = [grid](int row, int col) {
        grid->finishEditing(true);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->gridModel()->index(row, col)).center());
        return grid->isEditing();
    };
    QVERIFY(!click(5, 1));
    QVERIFY(click(5, 2));
    QCOMPARE(grid->comboList(), QStringLiteral("..."));
    grid->finishEditing(true);

    // the current period's end: the calendar opens on it in mode 2, into the current cell
    emit grid->cellButtonClicked(5, 2);
    QCOMPARE(m_frame.m_mode, QStringLiteral("2"));
    QCOMPARE(m_frame.m_dateText, QStringLiteral("2024-05-31"));
    QCOMPARE(grid->currentIndex(), grid->gridModel()->index(5, 2));
    // what the pop-up calendar does with the picked day
    grid->model()->setData(grid->currentIndex(), QStringLiteral("2024-05-25"), Qt::EditRole);
    QCOMPARE(cell(sheet, 5, 2), QStringLiteral("2024-05-25"));
    QCOMPARE(cell(sheet, 6, 1), QStringLiteral("2024-05-26"));

    // a later begin moves the end before it
    emit grid->cellButtonClicked(8, 1);
    grid->model()->setData(grid->currentIndex(), QStringLiteral("2024-07-28"), Qt::EditRole);
    QCOMPARE(cell(sheet, 7, 2), QStringLiteral("2024-07-27"));
    QCOMPARE(cell(sheet, 7, 1), QStringLiteral("2024-07-01"));

    // the year-end period's end has no neighbour to move
    emit grid->cellButtonClicked(12, 2);
    grid->model()->setData(grid->currentIndex(), QStringLiteral("2024-12-30"), Qt::EditRole);
    QCOMPARE(cell(sheet, 12, 2), QStringLiteral("2024-12-30"));
    QCOMPARE(grid->gridModel()->rows(), 13);
}

void tst_CSysSetSheet::saveWritesReloadsAndCloses()
{
    CScriptedPrompts prompts;
    CSysSetSheet sheet;
    CControlValue::setText(control(sheet.companyPage()->fields(), "LSZTXX_GSMC"), QStringLiteral("新名称"));
    CControlValue::setText(control(sheet.basePage()->fields(), "LSZTXX_SLJD"), QStringLiteral("4"));
    CControlValue::setChecked(control(sheet.basePage()->fields(), "LSZTXX_YXFKC"), true);
    CGridForm *grid = sheet.calendarPage()->grid();
    emit grid->cellButtonClicked(5, 2);
    grid->model()->setData(grid->currentIndex(), QStringLiteral("2024-05-25"), Qt::EditRole);
    sheet.show();
    sheet.saveButton()->click();
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QVERIFY(!sheet.isVisible());
    QVERIFY(prompts.entries().isEmpty());

    QCOMPARE(db().scalar(QStringLiteral("select concat_ws('|', lsztxx_gsmc, lsztxx_sljd, lsztxx_yxfkc, lsztxx_dqnd, "
                                        "lsztxx_dqqj, lsztxx_cshzt) from lsztxx"))
                 .toString(),
             QStringLiteral("新名称|4|1|2024|5|1"));
    QCOMPARE(db().scalar(QStringLiteral("select sysmonth_begin from sysmonth where sysmonth_qj = 6")).toString(),
             QStringLiteral("20240526"));
    // the client's copy follows at once, and the status bar is told
    QCOMPARE(m_app->m_nQtyDecimals, 4);
    QVERIFY(m_app->m_bAllowNegativeStock);
    QCOMPARE(m_frame.m_refreshed, 1);
}

void tst_CSysSetSheet::refusedSaveKeepsTheSheetAndTheEdits_data()
{
    QTest::addColumn<QString>("meanwhile"); // what another client commits before the save
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("clientPeriod"); // the client's copy after the refusal
    QTest::newRow("bad decimals") << QString() << "9" << "数量小数位必须是0到6之间的整数。" << 1 << 5;
    QTest::newRow("another client closed the period")
        << "update lsztxx set lsztxx_dqqj = 6" << "3" << "账套状态已被其他用户改变,请重新操作。" << 0 << 6;
    QTest::newRow("another client changed the calendar")
        << "update sysmonth set sysmonth_end = '20241129' where sysmonth_qj = 11;"
           "update sysmonth set sysmonth_begin = '20241130' where sysmonth_qj = 12"
        << "3" << "账套状态已被其他用户改变,请重新操作。" << 0 << 5;
}

void tst_CSysSetSheet::refusedSaveKeepsTheSheetAndTheEdits()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, decimals);
    QFETCH(QString, message);
    QFETCH(int, page);
    QFETCH(int, clientPeriod);
    CScriptedPrompts prompts;
    CSysSetSheet sheet;
    QObject *quantity = control(sheet.basePage()->fields(), "LSZTXX_SLJD");
    CControlValue::setText(quantity, decimals);
    CGridForm *grid = sheet.calendarPage()->grid();
    emit grid->cellButtonClicked(9, 2);
    grid->model()->setData(grid->currentIndex(), QStringLiteral("2024-09-29"), Qt::EditRole);
    if (!meanwhile.isEmpty()) {
        CDatabase other(m_book.params());
        other.executeScript(meanwhile);
    }
    const QString before = db().scalar(QStringLiteral("select row_to_json(l)::text from lsztxx l")).toString();

    sheet.show();
    sheet.tabs()->SetCurSel(0);
    sheet.saveButton()->click();
    QVERIFY(sheet.isVisible());
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(sheet.tabs()->GetCurrentPage(), page);
    // what the user entered is still there
    QCOMPARE(CControlValue::text(quantity), decimals);
    QCOMPARE(cell(sheet, 9, 2), QStringLiteral("2024-09-29"));
    QCOMPARE(db().scalar(QStringLiteral("select row_to_json(l)::text from lsztxx l")).toString(), before);
    QCOMPARE(db().scalar(QStringLiteral("select sysmonth_end from sysmonth where sysmonth_qj = 9")).toString(),
             QStringLiteral("20240930"));
    // a book another client moved is what the client's copy, the status bar and the sheet show now
    QCOMPARE(m_app->m_strCurPeriod, QString::number(clientPeriod));
    QCOMPARE(m_frame.m_refreshed, meanwhile.isEmpty() ? 0 : 1);
    QCOMPARE(CControlValue::text(control(sheet.companyPage()->fields(), "LSZTXX_DQQJ")), QString::number(clientPeriod));
}

void tst_CSysSetSheet::restoreDefault_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QString>("januaryEnd");
    QTest::newRow("in business") << 1 << true << QStringList{"警告: 系统已进入正常业务状态，操作被禁止!"}
                                 << "2024-01-25";
    QTest::newRow("declined") << 0 << false << QStringList{"用户确认: 确定要恢复成默认状态吗?"} << "2024-01-25";
    QTest::newRow("restored") << 0 << true << QStringList{"用户确认: 确定要恢复成默认状态吗?"} << "2024-01-31";
}

void tst_CSysSetSheet::restoreDefault()
{
    QFETCH(int, opened);
    QFETCH(bool, yes);
    QFETCH(QStringList, prompts);
    QFETCH(QString, januaryEnd);
    // a calendar of periods that close on the 25th
    db().executeScript(QStringLiteral("update sysmonth set sysmonth_end = to_char(make_date(2024, sysmonth_qj, 25), "
                                      "'YYYYMMDD'), sysmonth_begin = case when sysmonth_qj = 1 then '20240101' else "
                                      "to_char(make_date(2024, sysmonth_qj - 1, 26), 'YYYYMMDD') end;\n"
                                      "update sysmonth set sysmonth_end = '20241231' where sysmonth_qj = 12;"));
    db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = ?, lsztxx_dqqj = 1"), {opened});
    CScriptedPrompts scripted;
    scripted.answer(yes ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    CSysSetSheet sheet;
    QCOMPARE(cell(sheet, 1, 2), QStringLiteral("2024-01-25"));

    sheet.calendarPage()->restoreButton()->click();
    QStringList shown;
    for (const CScriptedPrompts::Entry &e : scripted.entries()) {
        shown << e.title + QStringLiteral(": ") + e.text;
    }
    QCOMPARE(shown, prompts);
    QCOMPARE(cell(sheet, 1, 2), januaryEnd);
    QCOMPARE(sheet.calendarPage()->grid()->gridModel()->rows(), 13);
    // nothing is written before the save
    QCOMPARE(db().scalar(QStringLiteral("select sysmonth_end from sysmonth where sysmonth_qj = 1")).toString(),
             QStringLiteral("20240125"));
    if (januaryEnd.endsWith(QLatin1String("31"))) {
        QCOMPARE(cell(sheet, 2, 1), QStringLiteral("2024-02-01"));
        QCOMPARE(cell(sheet, 12, 2), QStringLiteral("2024-12-31"));
        sheet.saveButton()->click();
        QCOMPARE(db().scalar(QStringLiteral("select string_agg(sysmonth_end, ',' order by sysmonth_qj) from sysmonth "
                                            "where sysmonth_qj <= 3"))
                     .toString(),
                 QStringLiteral("20240131,20240229,20240331"));
    }
}

void tst_CSysSetSheet::exitSavesNothing()
{
    CScriptedPrompts prompts;
    const QString before = db().scalar(QStringLiteral("select row_to_json(l)::text from lsztxx l")).toString();
    CSysSetSheet sheet;
    CControlValue::setText(control(sheet.companyPage()->fields(), "LSZTXX_GSMC"), QStringLiteral("不保存"));
    sheet.show();
    sheet.exitButton()->click();
    QVERIFY(!sheet.isVisible());
    QCOMPARE(db().scalar(QStringLiteral("select row_to_json(l)::text from lsztxx l")).toString(), before);
}

QTEST_MAIN(tst_CSysSetSheet)
#include "tst_CSysSetSheet.moc"
