#include "BillFormFixture.h"
#include "CChildFrame.h"
#include "CChooseScreen.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrintDesign.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CReportRefresh.h"
#include "CReportView.h"
#include "CScriptedPrompts.h"
#include "CSysFieldShow.h"
#include "CTestBook.h"
#include "CXlsxReadBack.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
const QString kTitle = QStringLiteral("测试分仓库存表");
const QString kNoGroup = QStringLiteral("请至少选定一个汇总项");

// A small report on the frame: the audited stock movements of a period summed by warehouse and
// material, either grouping switched off by its box, with a 合计 row over 数量 and 金额.
class CTestStockView : public CReportView
{
public:
    // dictionary: the grid laid out from the report's dictionary rows, which name the 合计 columns
    static Options optionsFor(PrintButton button, bool dictionary)
    {
        Options o;
        o.title = kTitle;
        o.tableName = QStringLiteral("teststock");
        o.printButton = button;
        o.useTemplate = false;
        if (dictionary) {
            o.fill = Fill::Rows;
            o.totals = Totals::ByDictionary;
        }
        return o;
    }

    explicit CTestStockView(const CFormContext &context, PrintButton button = PrintButton::Plain,
                            bool dictionary = false)
        : CReportView(optionsFor(button, dictionary), context)
    {
    }
    static CTestStockView *create(PrintButton button, bool dictionary = false)
    {
        auto *view = new CTestStockView(CFormContext(), button, dictionary);
        view->SetupForm();
        return view;
    }

    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QCheckBox *byStore = nullptr;
    QCheckBox *byMaterial = nullptr;
    QList<int> drilled;
    QList<QDate> drilledFrom; // the start date the band shows at each drill-down

protected:
    void setUpGrid() override
    {
        if (options().fill == Fill::Rows) {
            layOutFromDictionary();
        } else {
            CReportView::setUpGrid();
        }
    }
    void setUpTopBand(QHBoxLayout *band) override
    {
        from = addDate(band, QStringLiteral("起始日期"), 1001);
        to = addDate(band, QStringLiteral("截止日期"), 1002);
        byStore = addCheck(band, QStringLiteral("按仓库"), 1003, true);
        byMaterial = addCheck(band, QStringLiteral("按物料"), 1004, true);
        addStatic(band, QStringLiteral("只计已审核单据"), kBlueStaticId);
    }

    CResultOf<CSqlStatement> build(CDatabase &db) override
    {
        const QString t = workingTable();
        CReportRefresh::createTable(
            db, t,
            {QStringLiteral("select ff_ckbh as ckbh, ff_wlbh as wlbh, ''::varchar(100) as ckmc, ''::varchar(100) as wlmc,\n"
                            "       sum(ff_sl * ff_flag) as sl, sum(ff_je * ff_flag) as je\n"
                            "  from v_ball\n"
                            " where ff_shbz = 1 and ff_ywrq >= ? and ff_ywrq <= ?\n"
                            " group by ff_ckbh, ff_wlbh"),
             {sqlDate(from), sqlDate(to)}});
        if (!byStore->isChecked()) {
            db.execute(QStringLiteral("update %1 set ckbh = ''").arg(t));
        }
        if (!byMaterial->isChecked()) {
            db.execute(QStringLiteral("update %1 set wlbh = ''").arg(t));
        }
        db.execute(QStringLiteral("update %1 set ckmc = lsckzd_mc from lsckzd where lsckzd_bh = ckbh").arg(t));
        db.execute(QStringLiteral("update %1 set wlmc = lswlzd_wlmc from lswlzd where lswlzd_wlbh = wlbh").arg(t));
        CReportRefresh::analyze(db, t);
        if (!byStore->isChecked() && !byMaterial->isChecked()) {
            return CResultOf<CSqlStatement>::refused(kNoGroup);
        }
        return CResultOf<CSqlStatement>::done(
            {QStringLiteral("select ckmc as \"仓库\", wlmc as \"物料\", sum(sl) as \"数量\", sum(je) as \"金额\"\n"
                            "  from %1\n"
                            " group by ckmc, wlmc")
                 .arg(t),
             {}});
    }
    QString orderBy() const override { return QStringLiteral("q.\"仓库\", q.\"物料\""); }
    QList<QPair<QString, QString>> printParameters() const override
    {
        return QList<QPair<QString, QString>>{{QStringLiteral("起始日期"), shownDate(from)},
                                              {QStringLiteral("截止日期"), shownDate(to)}} +
            CReportView::printParameters();
    }
    void drillDown(int row) override
    {
        drilled << row;
        drilledFrom << from->date();
    }
};

QStringList rowTexts(const CGridModel *g, int row)
{
    QStringList texts;
    for (int c = 0; c < g->cols(); ++c) {
        texts << g->text(row, c).trimmed();
    }
    return texts;
}

// Every row of the grid as "a|b|c", caption rows and the totals row included.
QStringList gridTexts(const CReportView &view)
{
    QStringList rows;
    const CGridModel *g = view.grid()->gridModel();
    for (int r = 0; r < g->rows(); ++r) {
        rows << rowTexts(g, r).join(QLatin1Char('|'));
    }
    return rows;
}

QStringList toolTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *a : actions) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return texts;
}
} // namespace

// The report frame on a real book through a small stock report, driven as a user drives it: the
// toolbar commands, the band's controls and the dialogs answered by script.
class tst_CReportView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void newViewShowsTodayAndNothingToPrint();
    void toolbarVariants_data();
    void toolbarVariants();
    void refreshFillsNumberedRowsAndExactTotals();
    void dictionaryColumnsAndTotals();
    void filterThroughTheDialog();
    void refusalKeepsTheLastGoodRefresh();
    void printAndDrillDownFollowTheLastGoodRefresh();
    void failedFillEmptiesGridAndStatement();
    void exportWritesTheGrid();
    void printHandsTheReportToThePreview();
    void printDesignAndColumns();
    void doubleClickDrillsDownOnDataRowsOnly();
    void exitClosesTheFrame();
    void layoutAndScreenshot();

private:
    void refreshMarch(CTestStockView &view);
    int workingRows();

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CReportView::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("rptview"));
    BillFormFixture::openMarch2024(m_book.db());
    // Two receipts in March and one in April, audited; an unaudited one in March that the report
    // leaves out. Amounts that double arithmetic would not sum exactly.
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs) values
    ('M001', '圆钢', 'Φ50', 0), ('M002', '输出轴', 'WPA60', 0);
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓'), ('02', '成品仓');
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz) values
    (1, 'CR0000001', 'A2', '20240302', '01', 1),
    (2, 'CR0000002', 'A2', '20240305', '02', 1),
    (3, 'CR0000003', 'A2', '20240303', '01', 0),
    (4, 'CR0000004', 'A2', '20240420', '01', 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je) values
    (1, 1, 'M001', 1, 0, 0.1, 0.10),
    (1, 2, 'M002', 2, 0, 0.1, 0.20),
    (2, 1, 'M002', 5, 0, 2469135780.246, 12345678901.23),
    (3, 1, 'M002', 100, 0, 9.99, 999),
    (4, 1, 'M001', 7, 0, 1, 7);
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 合计, 筛选) values
    ('测试分仓库存表', 'ckmc', '仓库', 'S', 1, 0, 0, 1),
    ('测试分仓库存表', 'wlmc', '物料', 'S', 2, 0, 0, 1),
    ('测试分仓库存表', 'sl', '数量', 'NZ', 3, 0, 1, 1),
    ('测试分仓库存表', 'je', '金额', 'NJ', 4, 0, 1, 1);
insert into reportlist (reportlist_bbmc) values ('测试分仓库存表');
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CReportView::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CReportView::init()
{
    QV_REQUIRE_DB();
}

void tst_CReportView::refreshMarch(CTestStockView &view)
{
    view.from->setDate(QDate(2024, 3, 1));
    view.to->setDate(QDate(2024, 3, 31));
    view.runCommand(CReportView::Refresh);
}

int tst_CReportView::workingRows()
{
    return m_app->m_pConnection->scalar(QStringLiteral("select count(*) from rpt_teststock where ckbh <> ''")).toInt();
}

void tst_CReportView::newViewShowsTodayAndNothingToPrint()
{
    CScriptedPrompts prompts;
    int dialogs = 0;
    prompts.setDialogHandler([&](QDialog *) { return ++dialogs, 0; });
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Menu));
    QCOMPARE(view->windowTitle(), kTitle);
    QCOMPARE(view->from->date(), QDate::currentDate());
    QCOMPARE(view->to->date(), QDate::currentDate());
    QVERIFY(view->filterEdit()->isReadOnly());
    QVERIFY(view->filterEdit()->text().isEmpty());
    QCOMPARE(view->filterCaption()->text(), QStringLiteral("其他过滤"));
    QCOMPARE(view->grid()->gridModel()->rows(), view->grid()->gridModel()->fixedRows());
    QVERIFY(view->reportStatement().isEmpty());
    QCOMPARE(view->workingTable(), QStringLiteral("rpt_teststock"));

    view->runCommand(CReportView::Print);
    view->runCommand(CReportView::PrintPreview);
    view->action(CReportView::Print)->trigger();
    QCOMPARE(dialogs, 0);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CReportView::toolbarVariants_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("plain print button") << false;
    QTest::newRow("print button with menu") << true;
}

void tst_CReportView::toolbarVariants()
{
    QFETCH(bool, menu);
    std::unique_ptr<CTestStockView> view(
        CTestStockView::create(menu ? CReportView::PrintButton::Menu : CReportView::PrintButton::Plain));
    CMyBCGPToolBar *bar = view->toolBar();
    QCOMPARE(toolTexts(bar->actions()), (QStringList{"过滤", "刷新", "栏目设置", "导出", "打印", "退出"}));
    const QList<int> ids = {33065, 32998, 33066, 33009, 32879, 33069};
    for (int i = 0; i < ids.size(); ++i) {
        QAction *a = bar->actions().at(i);
        QCOMPARE(a->data().toInt(), ids.at(i));
        QVERIFY(a->isEnabled());
        QVERIFY(!a->icon().isNull());
        QCOMPARE(bar->Button(a)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
    QToolButton *print = view->printButton();
    QVERIFY(print);
    if (!menu) {
        QVERIFY(!view->action(CReportView::Print)->menu());
        QCOMPARE(print->popupMode(), QToolButton::DelayedPopup);
        QVERIFY(!view->action(CReportView::PrintPreview));
        return;
    }
    QCOMPARE(print->popupMode(), QToolButton::MenuButtonPopup);
    QMenu *printMenu = view->action(CReportView::Print)->menu();
    QVERIFY(printMenu);
    QCOMPARE(toolTexts(printMenu->actions()), (QStringList{"打印预览", "-", "打印调整"}));
    QCOMPARE(view->action(CReportView::PrintPreview)->data().toInt(), 33029);
    QCOMPARE(view->action(CReportView::PrintDesign)->data().toInt(), 33031);
    // the button itself still prints
    QCOMPARE(print->defaultAction(), view->action(CReportView::Print));
}

void tst_CReportView::refreshFillsNumberedRowsAndExactTotals()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CReportView::make<CTestStockView>(CFormContext()));
    refreshMarch(*view);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(gridTexts(*view), (QStringList{"序号|仓库|物料|数量|金额", "1|成品仓|输出轴|5|12345678901.23",
                                            "2|原料仓|输出轴|2|0.2", "3|原料仓|圆钢|1|0.1",
                                            "合计|||8|12345678901.53"}));
    const CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->totalsRow(), 4);
    QCOMPARE(g->text(4, 0), QStringLiteral("合计"));
    // sums of the exact values: 0.1 + 0.2 + 12345678901.23 in double would not come out so
    QCOMPARE(CDecimal::fromString(g->text(4, 4)), CDecimal::fromString(QStringLiteral("12345678901.53")));
    QCOMPARE(CDecimal::fromString(g->text(4, 3)), CDecimal(8));
    QCOMPARE(g->cellBackColor(0, 1), CReportView::kHeaderColour);
    QVERIFY(!view->reportStatement().isEmpty());
    QCOMPARE(workingRows(), 3);

    // a second refresh replaces the rows and keeps one totals row
    view->to->setDate(QDate(2024, 4, 30));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(g->rows(), 5);
    QCOMPARE(g->text(3, 3), QStringLiteral("8"));
    QCOMPARE(CDecimal::fromString(g->text(4, 4)), CDecimal::fromString(QStringLiteral("12345678908.53")));
}

void tst_CReportView::dictionaryColumnsAndTotals()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Menu, true));
    QCOMPARE(gridTexts(*view), QStringList{"序号|仓库|物料|数量|金额"});
    refreshMarch(*view);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(gridTexts(*view), (QStringList{"序号|仓库|物料|数量|金额", "1|成品仓|输出轴|5|12345678901.23",
                                            "2|原料仓|输出轴|2|0.2", "3|原料仓|圆钢|1|0.1",
                                            "合计|||8|12345678901.53"}));
    const CGridModel *g = view->grid()->gridModel();
    QVERIFY(!g->colFormat(4).isEmpty());
    QCOMPARE(g->cellBackColor(0, 4), CReportView::kHeaderColour);
}

void tst_CReportView::filterThroughTheDialog()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Plain));
    refreshMarch(*view);
    QString display;
    CSqlStatement condition;
    QString table;
    const QStringList *store = nullptr;
    int answer = QDialog::Accepted;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CChooseScreen *>(d);
        if (!dialog) {
            return 0;
        }
        table = dialog->m_strTable;
        store = dialog->m_pConditions;
        if (answer == QDialog::Accepted) {
            *dialog->m_pConditions = QStringList{QString(), QStringLiteral("仓库"), QStringLiteral("等于"),
                                                 QStringLiteral("原料仓")};
            dialog->m_strDisplay = display;
            dialog->m_condition = condition;
        }
        return answer;
    });

    display = QStringLiteral("仓库:等于 原料仓");
    condition = {QStringLiteral(" and q.\"仓库\" = ?"), {QStringLiteral("原料仓")}};
    view->runCommand(CReportView::Filter);
    QCOMPARE(table, kTitle);
    QCOMPARE(store, &view->conditionStore());
    QCOMPARE(view->conditionStore().value(1), QStringLiteral("仓库"));
    QCOMPARE(view->filterEdit()->text(), display);
    const QStringList narrowed = gridTexts(*view);
    QCOMPARE(narrowed.mid(1, 2), (QStringList{"1|原料仓|输出轴|2|0.2", "2|原料仓|圆钢|1|0.1"}));
    QCOMPARE(view->grid()->gridModel()->text(3, 4), QStringLiteral("0.3"));
    const CSqlStatement narrowedStatement = view->reportStatement();
    QVERIFY(narrowedStatement.values.contains(QStringLiteral("原料仓")));

    // 取消 changes nothing
    answer = QDialog::Rejected;
    condition = {};
    view->runCommand(CReportView::Filter);
    QCOMPARE(view->filterEdit()->text(), display);
    QCOMPARE(gridTexts(*view), narrowed);
    QCOMPARE(view->filterCondition().sql, QStringLiteral(" and q.\"仓库\" = ?"));
    QVERIFY(prompts.entries().size() == 2);

    // a caption the report lacks: the server's message, grid and statement as they were
    answer = QDialog::Accepted;
    display = QStringLiteral("部门:等于 一车间");
    condition = {QStringLiteral(" and q.\"部门\" = ?"), {QStringLiteral("一车间")}};
    prompts.clear();
    view->runCommand(CReportView::Filter);
    const QList<CScriptedPrompts::Entry> shown = prompts.entries();
    QCOMPARE(shown.size(), 2); // the dialog, then the error
    QCOMPARE(shown.last().kind, CPrompts::Kind::Warning);
    QCOMPARE(shown.last().title, QStringLiteral("运行错误"));
    QVERIFY2(shown.last().text.contains(QStringLiteral("部门")), qPrintable(shown.last().text));
    QVERIFY(!shown.last().text.startsWith(QLatin1String("ERROR")));
    QCOMPARE(gridTexts(*view), narrowed);
    QCOMPARE(view->reportStatement().sql, narrowedStatement.sql);
    QCOMPARE(view->reportStatement().values, narrowedStatement.values);
    QCOMPARE(workingRows(), 3);
    // the filter line and the condition are those of the grid, and so is what 打印 states
    QCOMPARE(view->filterEdit()->text(), QStringLiteral("仓库:等于 原料仓"));
    QCOMPARE(view->filterCondition().sql, QStringLiteral(" and q.\"仓库\" = ?"));
    QCOMPARE(view->filterCondition().values, QVariantList{QStringLiteral("原料仓")});
    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QCOMPARE(print.m_parameters.last(), (QPair<QString, QString>{"过滤条件", "仓库:等于 原料仓"}));
    // the next plain refresh runs the filter the line shows
    view->runCommand(CReportView::Refresh);
    QCOMPARE(gridTexts(*view), narrowed);
}

void tst_CReportView::refusalKeepsTheLastGoodRefresh()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Plain));
    refreshMarch(*view);
    const QStringList before = gridTexts(*view);
    const CSqlStatement statement = view->reportStatement();
    QCOMPARE(workingRows(), 3);

    // the build remade the table without warehouses before the check refused
    view->byStore->setChecked(false);
    view->byMaterial->setChecked(false);
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().constFirst().kind, CPrompts::Kind::Information);
    QCOMPARE(prompts.entries().constFirst().title, QStringLiteral("提示"));
    QCOMPARE(prompts.lastText(), kNoGroup);
    QCOMPARE(gridTexts(*view), before);
    QCOMPARE(view->reportStatement().sql, statement.sql);
    QCOMPARE(workingRows(), 3);
    QVERIFY(!m_app->m_pConnection->inTransaction());

    // one box back: the refresh goes through
    view->byStore->setChecked(true);
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(gridTexts(*view).mid(1, 2), (QStringList{"1|成品仓||5|12345678901.23", "2|原料仓||3|0.3"}));
}

void tst_CReportView::printAndDrillDownFollowTheLastGoodRefresh()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Menu));
    refreshMarch(*view);
    const QList<QPair<QString, QString>> march = {{QStringLiteral("起始日期"), QStringLiteral("2024-03-01")},
                                                  {QStringLiteral("截止日期"), QStringLiteral("2024-03-31")},
                                                  {QStringLiteral("过滤条件"), QString()}};
    // dates typed after the refresh, then a refresh the build refuses
    view->from->setDate(QDate(2024, 4, 1));
    view->to->setDate(QDate(2024, 4, 30));
    CPrintView typed(nullptr);
    QVERIFY(view->preparePrint(&typed));
    QCOMPARE(typed.m_parameters, march);
    view->byStore->setChecked(false);
    view->byMaterial->setChecked(false);
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), kNoGroup);
    CPrintView refused(nullptr);
    QVERIFY(view->preparePrint(&refused));
    QCOMPARE(refused.m_parameters, march);
    QCOMPARE(refused.prepare(), CPrintView::Outcome::Ready);
    QCOMPARE(refused.data().parameters, march);
    // a line opens with the band of the grid's refresh; what was typed comes back after
    emit view->grid()->cellDoubleClicked(2, 1);
    QCOMPARE(view->drilledFrom, QList<QDate>{QDate(2024, 3, 1)});
    QCOMPARE(view->from->date(), QDate(2024, 4, 1));
    QVERIFY(!view->byStore->isChecked());

    // a good refresh takes the new values
    view->byStore->setChecked(true);
    view->runCommand(CReportView::Refresh);
    CPrintView april(nullptr);
    QVERIFY(view->preparePrint(&april));
    QCOMPARE(april.m_parameters.first().second, QStringLiteral("2024-04-01"));
    emit view->grid()->cellDoubleClicked(1, 1);
    QCOMPARE(view->drilledFrom.last(), QDate(2024, 4, 1));
}

void tst_CReportView::failedFillEmptiesGridAndStatement()
{
    CScriptedPrompts prompts;
    int dialogs = 0;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Plain));
    refreshMarch(*view);
    QVERIFY(!view->reportStatement().isEmpty());
    // a condition that parses but fails on the first row it meets
    view->setFilter(QStringLiteral("数量 除以 0"), {QStringLiteral(" and q.\"数量\" / ? > 0"), {0}});
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY2(prompts.lastText().contains(QStringLiteral("zero")) || prompts.lastText().contains(QStringLiteral("零")),
             qPrintable(prompts.lastText()));
    const CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows(), g->fixedRows());
    QCOMPARE(g->totalsRow(), -1);
    QVERIFY(view->reportStatement().isEmpty());
    // and nothing to print
    prompts.setDialogHandler([&](QDialog *) { return ++dialogs, 0; });
    view->runCommand(CReportView::Print);
    QCOMPARE(dialogs, 0);
    QCOMPARE(prompts.entries().size(), 1);
}

void tst_CReportView::exportWritesTheGrid()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Plain));
    refreshMarch(*view);
    QString written;
    m_app->m_fileOpener = [&](const QString &path) {
        written = path;
        return true;
    };
    const auto reset = qScopeGuard([this] { m_app->m_fileOpener = nullptr; });
    view->runCommand(CReportView::Export);
    QVERIFY(written.endsWith(QStringLiteral(".xlsx")));
    const auto remove = qScopeGuard([&] { QFile::remove(written); });
    CXlsxReadBack sheet;
    QString error;
    QVERIFY2(sheet.read(written, &error), qPrintable(error));
    QCOMPARE(sheet.text(0, 1), QStringLiteral("仓库"));
    QCOMPARE(sheet.text(1, 1), QStringLiteral("成品仓"));
    QVERIFY(sheet.cell(1, 4).isNumber);
    QCOMPARE(sheet.cell(1, 4).number, 12345678901.23);
    QCOMPARE(sheet.text(4, 0), QStringLiteral("合计"));
    QCOMPARE(sheet.cell(4, 4).number, 12345678901.53);
}

void tst_CReportView::printHandsTheReportToThePreview()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Menu));
    refreshMarch(*view);
    view->setFilter(QStringLiteral("仓库:不等于 无"), {QStringLiteral(" and q.\"仓库\" <> ?"), {QStringLiteral("无")}});
    view->runCommand(CReportView::Refresh);

    const QList<QPair<QString, QString>> parameters = {{QStringLiteral("起始日期"), QStringLiteral("2024-03-01")},
                                                       {QStringLiteral("截止日期"), QStringLiteral("2024-03-31")},
                                                       {QStringLiteral("过滤条件"), QStringLiteral("仓库:不等于 无")}};
    CPrintView direct(nullptr);
    QVERIFY(view->preparePrint(&direct));
    QCOMPARE(direct.m_strReportName, kTitle);
    QVERIFY(!direct.m_bUseTemplate);
    QCOMPARE(direct.m_strTemplateField, QStringLiteral("REPORTLIST_BBNR1"));
    QCOMPARE(direct.m_parameters, parameters);
    QCOMPARE(direct.prepare(), CPrintView::Outcome::Ready);
    QCOMPARE(direct.data().parameters, parameters);
    QCOMPARE(direct.data().rows.size(), 3);
    // the amounts reach the print as the exact text of the server
    QCOMPARE(direct.data().value(0, QStringLiteral("金额")).toString(), QStringLiteral("12345678901.23"));

    // 打印 and 打印预览 run the preview on the report statement
    QList<CSqlStatement> previewed;
    prompts.setDialogHandler([&](QDialog *d) {
        if (auto *preview = qobject_cast<CPrintView *>(d)) {
            previewed << preview->m_dataStatement;
            if (preview->data().rows.size() != 3 || preview->data().parameters != parameters) {
                previewed << CSqlStatement();
            }
        }
        return 0;
    });
    view->runCommand(CReportView::Print);
    view->runCommand(CReportView::PrintPreview);
    QCOMPARE(previewed.size(), 2);
    for (const CSqlStatement &s : previewed) {
        QCOMPARE(s.sql, view->reportStatement().sql);
        QCOMPARE(s.values, view->reportStatement().values);
    }
    QVERIFY2(prompts.count(CPrompts::Kind::Warning) == 0, qPrintable(prompts.lastText()));
}

void tst_CReportView::printDesignAndColumns()
{
    CScriptedPrompts prompts;
    QStringList seen;
    CGridModel *owner = nullptr;
    prompts.setDialogHandler([&](QDialog *d) {
        if (qobject_cast<CPrintDesign *>(d)) {
            seen << QStringLiteral("design");
        } else if (auto *columns = qobject_cast<CSysFieldShow *>(d)) {
            seen << QStringLiteral("columns:") + columns->m_strTable;
            owner = columns->m_pOwnerGrid;
        }
        return 0;
    });
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Menu));
    view->runCommand(CReportView::PrintDesign);
    view->runCommand(CReportView::Columns);
    QCOMPARE(seen, (QStringList{"design", "columns:" + kTitle}));
    QCOMPARE(owner, view->grid()->gridModel());
    QVERIFY2(prompts.count(CPrompts::Kind::Warning) == 0, qPrintable(prompts.lastText()));

    // a plain print button has no designer
    std::unique_ptr<CTestStockView> plain(CTestStockView::create(CReportView::PrintButton::Plain));
    plain->runCommand(CReportView::PrintDesign);
    QCOMPARE(seen.size(), 2);
}

void tst_CReportView::doubleClickDrillsDownOnDataRowsOnly()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Plain));
    emit view->grid()->cellDoubleClicked(0, 1);
    refreshMarch(*view);
    for (int row : {0, 2, 4, 7}) {
        emit view->grid()->cellDoubleClicked(row, 1);
    }
    QCOMPARE(view->drilled, QList<int>{2});
}

void tst_CReportView::exitClosesTheFrame()
{
    CScriptedPrompts prompts;
    QPointer<CChildFrame> frame = new CChildFrame;
    CChildFrame *slot = frame; // the main window's pointer to the report's frame
    frame->setFrameSlot(&slot);
    QPointer<CTestStockView> view = CTestStockView::create(CReportView::PrintButton::Plain);
    frame->setWidget(view);
    frame->show();
    QVERIFY(frame->isVisible());
    view->action(CReportView::Exit)->trigger();
    QVERIFY(!frame || !frame->isVisible());
    QVERIFY(!slot);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frame.isNull());
    QVERIFY(view.isNull());
}

void tst_CReportView::layoutAndScreenshot()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CTestStockView> view(CTestStockView::create(CReportView::PrintButton::Menu));
    refreshMarch(*view);
    view->setFilter(QStringLiteral("仓库:等于 原料仓 或者 物料:包含 轴"), {});
    view->resize(900, 560);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QRect edit = view->filterEdit()->geometry();
    const QRect grid = view->grid()->geometry();
    const CReportView::GridMargins m = view->options().margins;
    QCOMPARE(grid, QRect(m.a, edit.bottom() + 1 + m.b, 900 - m.c, 560 - (edit.bottom() + 1) - m.d));
    QVERIFY(view->topBand()->geometry().bottom() < edit.top());
    QVERIFY(view->toolBar()->geometry().bottom() < view->topBand()->geometry().top());
    auto *note = qobject_cast<QLabel *>(view->topBand()->findChildren<QLabel *>().last());
    QCOMPARE(note->palette().color(QPalette::WindowText), CReportView::kBlueStatic);

    const QImage shot = view->grab().toImage();
    QVERIFY(!shot.isNull());
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QVERIFY(shot.save(QDir(dir).filePath(kTitle + QStringLiteral(".png"))));
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

QTEST_MAIN(tst_CReportView)
#include "tst_CReportView.moc"
