#include "BillTestBook.h"
#include "CChooseScreen.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CFilterConditions.h"
#include "OpeningFrame.h"
#include "CGridColumns.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CGroupSet.h"
#include "CMyBCGPToolBar.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CReportChAccountBill.h"
#include "CReportChAccountBillAll.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CXlsxReadBack.h"
#include "FiguresFit.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QtTest>

using namespace BillTestBook;

namespace {
const QString kReceipts = QStringLiteral("采购入库单查询");
const QString kOrders = QStringLiteral("采购订单查询");
const QString kOverview = QStringLiteral("业务单据总览");
const QString kNotice = QStringLiteral("提示");
const QString kAudited = QStringLiteral("该单已审核,操作被取消!");
const QString kWarehouse = QStringLiteral("入库仓");


QStringList headings(const CGridForm *grid)
{
    QStringList texts;
    for (int c = 0; c < grid->gridModel()->cols(); ++c) {
        texts << grid->gridModel()->text(0, c);
    }
    return texts;
}

int dataEnd(const CGridModel *g)
{
    return g->totalsRow() >= 0 ? g->totalsRow() : g->rows();
}

// The texts of a column over the data rows (the totals row left out).
QStringList columnTexts(const CGridForm *grid, const QString &caption)
{
    QStringList texts;
    const CGridModel *g = grid->gridModel();
    const int c = grid->FindColumn(caption);
    for (int r = g->fixedRows(); c >= 0 && r < dataEnd(g); ++r) {
        texts << g->text(r, c).trimmed();
    }
    return texts;
}

int rowOfSerial(const CGridForm *grid, int serial)
{
    const qsizetype at = columnTexts(grid, QStringLiteral("流水号")).indexOf(QString::number(serial));
    return at < 0 ? -1 : int(at) + grid->gridModel()->fixedRows();
}

CDecimal total(const CGridForm *grid, const QString &caption)
{
    const CGridModel *g = grid->gridModel();
    return g->value(g->totalsRow(), grid->FindColumn(caption));
}

QStringList actionTexts(const QToolBar *bar)
{
    QStringList texts;
    for (QAction *a : bar->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    }
    return texts;
}

// What the user was told or asked, without the dialogs that were run.
QStringList messages(const CScriptedPrompts &prompts)
{
    QStringList texts;
    for (const CScriptedPrompts::Entry &e : prompts.entries()) {
        if (e.kind != CPrompts::Kind::Dialog) {
            texts << e.text;
        }
    }
    return texts;
}

// A sheet cell as the grid shows it: numbers without a format of their own.
QString sheetText(const CXlsxReadBack &sheet, int row, int col)
{
    const CXlsxReadBack::Cell cell = sheet.cell(row, col);
    return cell.isNumber ? QString::number(cell.number, 'f', 6) : cell.text;
}

void tick(CGridForm *grid, const QString &caption)
{
    const int row = grid->gridModel()->findRow(caption, 1, CGroupSet::ColCaption, false, true);
    QVERIFY2(row > 0, qPrintable(caption));
    emit grid->cellClicked(row, CGroupSet::ColTick);
}
} // namespace

// The document query lists and the all-documents overview on a real book, driven through their
// commands as a user drives them; the documents are saved and audited by the document service.
class tst_CReportChAccountBill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void groupSetOffersTextAndNumberColumns();
    void groupSetTicksClearsAndConfirms_data();
    void groupSetTicksClearsAndConfirms();

    void openingShowsHeadingsAndTheListsButtons_data();
    void openingShowsHeadingsAndTheListsButtons();
    void everyListOpensAndRefreshes_data();
    void everyListOpensAndRefreshes();
    void everyOverviewNodeRefreshes();
    void unknownListIsTold();
    void refreshAsksWithoutFilter();
    void openersConditionNarrowsTheList();
    void filterNarrowsWithoutQuestion();
    void deleteTakesOnlyAnUnauditedDocument_data();
    void deleteTakesOnlyAnUnauditedDocument();
    void quickSumByWarehouse();
    void showDocumentOpensTheRowsDocument();
    void orderStopAndResume();
    void exportWritesTheGrid();
    void printTakesTheLastQuery();
    void overviewTreeAndLists();
    void overviewToggleAndRights();
    void screenshots();

private:
    QString exported(CReportChAccountBill &view); // the file the export wrote, as the opener got it
    std::unique_ptr<CReportChAccountBill> openList(const QString &name, const QString &condition = {},
                                                   const QString &title = {});
    int document(const QString &form, const QString &warehouse, const QStringList &lines, bool audited);
    QString scalarText(const QString &sql, const QVariantList &values = {});

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    OpeningFrame m_frame;
    int m_audited = 0;   // 原料仓: M01 5 @10, M02 3 @2
    int m_unaudited = 0; // 成品仓: M01 2 @10
    int m_opening = 0;   // 原料仓: M02 1.5 @2, an opening receipt
    int m_order = 0;     // an open purchase order of two lines
};

void tst_CReportChAccountBill::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("listviews"));
    fill(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 不控) values
    ('汇总测试', 'A', '仓库', 'S', 1, 1, 0),
    ('汇总测试', 'F', '日期', 'D', 2, 1, 0),
    ('汇总测试', 'B', '物料', 'S', 1, 0, 0),
    ('汇总测试', 'C', '数量', 'NZ', 2, 0, 0),
    ('汇总测试', 'D', '金额', 'NJ', 3, 0, 0),
    ('汇总测试', 'E', '备用', 'S', 4, 0, 1),
    ('汇总测试', 'G', '备用数', 'NZ', 5, 0, 1);
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_app->m_strUserName = QStringLiteral("张三");
    m_app->m_strCurYear = QStringLiteral("2024");
    m_app->m_strCurPeriod = QStringLiteral("5");
    m_app->m_dtBookDate = QDateTime(QDate(2024, 5, 10), QTime(0, 0));
    m_app->m_nAuxQtyDecimals = 2;
    m_app->m_nQtyDecimals = 2;
    m_app->m_nPriceDecimals = 4;
}

void tst_CReportChAccountBill::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

int tst_CReportChAccountBill::document(const QString &form, const QString &warehouse, const QStringList &lines,
                                       bool audited)
{
    Form f(m_book.db(), form);
    QHash<QString, QString> header = headerDefaults(form);
    header[QStringLiteral("入库仓")] = warehouse;
    f.CPlainBillForm::startNew(header);
    for (int i = 0; i < lines.size(); ++i) {
        f.setLine(i + 1, lines.at(i));
    }
    return f.saveNewAndAudit(audited, form);
}

QString tst_CReportChAccountBill::scalarText(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toString();
}

// Every case starts from the same three receipts and one order.
void tst_CReportChAccountBill::init()
{
    QV_REQUIRE_DB();
    clearDocuments(m_book.db());
    m_frame.opened.clear();
    m_audited = document(
        QStringLiteral("采购入库单"), QStringLiteral("原料仓"),
        {QStringLiteral("物料编号=M01;数量=5;单价=10;金额=50"), QStringLiteral("物料编号=M02;数量=3;单价=2;金额=6")},
        true);
    m_unaudited = document(QStringLiteral("采购入库单"), QStringLiteral("成品仓"),
                           {QStringLiteral("物料编号=M01;数量=2;单价=10;金额=20")}, false);
    m_opening = document(QStringLiteral("采购入库单"), QStringLiteral("原料仓"),
                         {QStringLiteral("物料编号=M02;数量=1.5;单价=2;金额=3")}, false);
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 1 where kcrkd1_lsbh = ?"), {m_opening});
    m_order = document(
        QStringLiteral("采购订单"), QString(),
        {QStringLiteral("物料编号=M01;数量=4;单价=10;金额=40"), QStringLiteral("物料编号=M02;数量=1;单价=2;金额=2")},
        false);
    QVERIFY(m_audited > 0 && m_unaudited > 0 && m_opening > 0 && m_order > 0);
}

QString tst_CReportChAccountBill::exported(CReportChAccountBill &view)
{
    QString written;
    m_app->m_fileOpener = [&](const QString &path) {
        written = path;
        return true;
    };
    const auto reset = qScopeGuard([this] { m_app->m_fileOpener = nullptr; });
    view.runCommand(CReportChAccountBill::Export);
    return written;
}

std::unique_ptr<CReportChAccountBill> tst_CReportChAccountBill::openList(const QString &name, const QString &condition,
                                                                         const QString &title)
{
    CFormContext context;
    context.view = QStringLiteral("CReportChAccountBill");
    context.templateId = 566;
    context.formName = name;
    context.condition = condition;
    context.title = title;
    context.frame = &m_frame;
    return std::make_unique<CReportChAccountBill>(context);
}

// ---------------------------------------------------------------- 快速分组汇总

void tst_CReportChAccountBill::groupSetOffersTextAndNumberColumns()
{
    CScriptedPrompts prompts;
    QStringList groups{QStringLiteral("物料"), QStringLiteral("没有的列")};
    QStringList sums{QStringLiteral("金额")};
    CGroupSet dialog;
    dialog.m_strTable = QStringLiteral("汇总测试");
    dialog.m_pGroupFields = &groups;
    dialog.m_pSumFields = &sums;
    dialog.OnInitDialog();
    // header rows first, then the lines; 不控 columns never
    QCOMPARE(columnTexts(dialog.groupGrid(), QStringLiteral("分组字段")),
             (QStringList{QStringLiteral("仓库"), QStringLiteral("日期"), QStringLiteral("物料")}));
    QCOMPARE(columnTexts(dialog.sumGrid(), QStringLiteral("汇总字段")),
             (QStringList{QStringLiteral("数量"), QStringLiteral("金额")}));
    // the last choice comes back ticked; an unknown caption is skipped
    QCOMPARE(columnTexts(dialog.groupGrid(), QStringLiteral("选中")),
             (QStringList{QString(), QString(), CGroupSet::kTick}));
    QCOMPARE(columnTexts(dialog.sumGrid(), QStringLiteral("选中")), (QStringList{QString(), CGroupSet::kTick}));
    // Enter confirms what the lists show
    QTest::keyClick(dialog.sumGrid(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(groups, QStringList{QStringLiteral("物料")});
    QCOMPARE(sums, QStringList{QStringLiteral("金额")});
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CReportChAccountBill::groupSetTicksClearsAndConfirms_data()
{
    QTest::addColumn<QStringList>("groupTicks");
    QTest::addColumn<QStringList>("sumTicks");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both ticked") << QStringList{"日期", "仓库"} << QStringList{"金额"} << false << true;
    QTest::newRow("ticked twice is unticked") << QStringList{"日期", "日期"} << QStringList{"金额"} << false << false;
    QTest::newRow("no sum") << QStringList{"仓库"} << QStringList{} << false << false;
    QTest::newRow("cleared") << QStringList{"仓库"} << QStringList{"数量"} << true << false;
}

void tst_CReportChAccountBill::groupSetTicksClearsAndConfirms()
{
    QFETCH(QStringList, groupTicks);
    QFETCH(QStringList, sumTicks);
    QFETCH(bool, clear);
    QFETCH(bool, accepted);
    CScriptedPrompts prompts;
    QStringList groups{QStringLiteral("物料")};
    QStringList sums;
    CGroupSet dialog;
    dialog.m_strTable = QStringLiteral("汇总测试");
    dialog.m_pGroupFields = &groups;
    dialog.m_pSumFields = &sums;
    dialog.OnInitDialog();
    tick(dialog.groupGrid(), QStringLiteral("物料")); // the pre-ticked one off again
    for (const QString &c : groupTicks) {
        tick(dialog.groupGrid(), c);
    }
    for (const QString &c : sumTicks) {
        tick(dialog.sumGrid(), c);
    }
    // a click on a caption changes nothing
    emit dialog.groupGrid()->cellClicked(1, CGroupSet::ColCaption);
    if (clear) {
        QTest::mouseClick(dialog.clearButton(), Qt::LeftButton);
    }
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    if (accepted) {
        // grid order, not click order
        QCOMPARE(groups, (QStringList{QStringLiteral("仓库"), QStringLiteral("日期")}));
        QCOMPARE(sums, QStringList{QStringLiteral("金额")});
        QVERIFY(prompts.entries().isEmpty());
    } else {
        QCOMPARE(prompts.texts(), QStringList{CGroupSet::kNothingChosen});
        QCOMPARE(prompts.entries().constFirst().title, kNotice);
    }
    // 退出 leaves the caller's lists as they are
    const QStringList before = groups;
    QTest::mouseClick(dialog.quitButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(groups, before);
}

// ---------------------------------------------------------------- the query list

void tst_CReportChAccountBill::openingShowsHeadingsAndTheListsButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("orders");
    QTest::newRow("receipts") << kReceipts << false;
    QTest::newRow("purchase orders") << kOrders << true;
    QTest::newRow("sales orders") << QStringLiteral("销售订单查询") << true;
    QTest::newRow("sales issues") << QStringLiteral("销售出库单查询") << false;
}

void tst_CReportChAccountBill::openingShowsHeadingsAndTheListsButtons()
{
    QFETCH(QString, name);
    QFETCH(bool, orders);
    CScriptedPrompts prompts;
    auto view = openList(name);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(view->windowTitle(), name);
    QCOMPARE(view->templateId(), 566);
    const CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows(), 1);
    const QStringList captions = headings(view->grid());
    QCOMPARE(captions.value(0), QStringLiteral("序号"));
    for (const char *required : {"日期", "单据号", "流水号", "凭证类型"}) {
        QVERIFY2(captions.contains(QString::fromUtf8(required)), required);
    }
    QCOMPARE(g->cellBackColor(0, 1), QColor(174, 198, 230));
    QStringList buttons{"过滤", "刷新", "删除", "|", "快速汇总", "显示单据", "导出", "栏目设置", "打印", "退出"};
    if (orders) {
        buttons << "|"
                << "订单中止"
                << "取消订单中止";
    }
    QCOMPARE(actionTexts(view->toolBar()), buttons);
    QCOMPARE(view->toolBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(view->lastStatement().isEmpty());
}

void tst_CReportChAccountBill::everyListOpensAndRefreshes_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"采购入库单查询", "领料出库单查询", "调拨移库单查询", "其他入库单查询", "其他出库单查询",
                             "销售出库单查询", "完工入库单查询", "形态转换单查询", "金额调整单查询", "采购订单查询",
                             "销售订单查询",   "委外出库单查询", "委外回收单查询", "采购发票查询",   "销售发票查询",
                             "委外发票查询",   "付款单查询",     "收款单查询",     "应付款单查询",   "应收款单查询"}) {
        QTest::newRow(name) << QString::fromUtf8(name);
    }
}

// Every list the main window opens: its headings, a refresh and a summary run without a message.
void tst_CReportChAccountBill::everyListOpensAndRefreshes()
{
    QFETCH(QString, name);
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(name);
    QVERIFY(headings(view->grid()).contains(QStringLiteral("流水号")));
    view->runCommand(CReportChAccountBill::Refresh);
    QCOMPARE(messages(prompts), QStringList{CReportChAccountBill::kNoFilterQuestion});
    QVERIFY(!view->lastStatement().isEmpty());
    prompts.clear();
    prompts.setDialogHandler([](QDialog *d) {
        auto *dialog = qobject_cast<CGroupSet *>(d);
        if (!dialog) {
            return 0;
        }
        dialog->OnInitDialog();
        emit dialog->groupGrid()->cellClicked(1, CGroupSet::ColTick);
        emit dialog->sumGrid()->cellClicked(1, CGroupSet::ColTick);
        dialog->accept();
        return dialog->result();
    });
    view->runCommand(CReportChAccountBill::QuickSum);
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join(u'|')));
}

void tst_CReportChAccountBill::everyOverviewNodeRefreshes()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    CReportChAccountBillAll view{CFormContext()};
    QList<QTreeWidgetItem *> nodes{view.tree()->topLevelItem(0)};
    for (int i = 0; i < nodes.size(); ++i) {
        for (int j = 0; j < nodes.at(i)->childCount(); ++j) {
            nodes << nodes.at(i)->child(j);
        }
    }
    QVERIFY(nodes.size() > 5);
    for (QTreeWidgetItem *node : nodes) {
        prompts.clear();
        view.tree()->setCurrentItem(node);
        view.runCommand(CReportChAccountBill::Refresh);
        QVERIFY2(messages(prompts) == QStringList{CReportChAccountBill::kNoFilterQuestion},
                 qPrintable(node->text(0) + QLatin1Char(':') + messages(prompts).join(u'|')));
        if (node->childCount() == 0) {
            QVERIFY2(view.list().listName.startsWith(node->text(0)), qPrintable(node->text(0)));
        }
    }
}

// A list whose type has no IOBDZD row opens empty; each refresh tells why and asks nothing.
void tst_CReportChAccountBill::unknownListIsTold()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(QStringLiteral("无此单据查询"));
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(prompts.entries().constFirst().title, QStringLiteral("运行错误"));
    const QString told = prompts.lastText();
    QVERIFY(!told.isEmpty());
    QCOMPARE(view->windowTitle(), QStringLiteral("无此单据查询"));
    QCOMPARE(view->grid()->gridModel()->rows(), 1);
    QVERIFY(!view->action(CReportChAccountBill::DeleteBill)->isEnabled());
    prompts.clear();
    view->runCommand(CReportChAccountBill::Refresh);
    QCOMPARE(messages(prompts), QStringList{told});
    QCOMPARE(view->grid()->gridModel()->rows(), 1);
    QVERIFY(view->lastStatement().isEmpty());
}

void tst_CReportChAccountBill::refreshAsksWithoutFilter()
{
    CScriptedPrompts prompts;
    auto view = openList(kReceipts);
    prompts.answerNo();
    view->runCommand(CReportChAccountBill::Refresh);
    QCOMPARE(prompts.texts(), QStringList{CReportChAccountBill::kNoFilterQuestion});
    QCOMPARE(prompts.entries().constFirst().title, QStringLiteral("用户确认"));
    QCOMPARE(view->grid()->gridModel()->rows(), 1);
    QCOMPARE(view->state(), CReportChAccountBill::State::Empty);

    prompts.clear();
    prompts.answerYes();
    view->runCommand(CReportChAccountBill::Refresh);
    QCOMPARE(prompts.texts(), QStringList{CReportChAccountBill::kNoFilterQuestion});
    const CGridForm *grid = view->grid();
    // only the receipts' lines, by 日期 and 单据号, numbered, and the 合计 row of the summed columns
    const QString a = QString::number(m_audited);
    const QString u = QString::number(m_unaudited);
    const QString o = QString::number(m_opening);
    QCOMPARE(columnTexts(grid, QStringLiteral("流水号")), (QStringList{a, a, u, o}));
    QCOMPARE(columnTexts(grid, QStringLiteral("序号")), (QStringList{"1", "2", "3", "4"}));
    const CGridModel *g = grid->gridModel();
    QVERIFY(g->totalsRow() == g->rows() - 1);
    QCOMPARE(g->text(g->totalsRow(), 0), QStringLiteral("合计"));
    QCOMPARE(total(grid, QStringLiteral("数量")), CDecimal::fromString(u"11.5"));
    QVERIFY(!columnTexts(grid, QStringLiteral("凭证类型")).contains(QString()));
    QCOMPARE(view->state(), CReportChAccountBill::State::List);
    QVERIFY(!view->lastStatement().isEmpty());
}

void tst_CReportChAccountBill::openersConditionNarrowsTheList()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kReceipts, QStringLiteral(" and KCRKD1_QCBZ=1"), QStringLiteral("期初暂估单查询"));
    QCOMPARE(view->windowTitle(), QStringLiteral("期初暂估单查询"));
    QCOMPARE(view->list().listName, kReceipts);
    view->runCommand(CReportChAccountBill::Refresh);
    QCOMPARE(columnTexts(view->grid(), QStringLiteral("流水号")), QStringList{QString::number(m_opening)});
    QCOMPARE(total(view->grid(), QStringLiteral("数量")), CDecimal::fromString(u"1.5"));
}

void tst_CReportChAccountBill::filterNarrowsWithoutQuestion()
{
    CScriptedPrompts prompts;
    auto view = openList(kReceipts);
    const QString number =
        scalarText(QStringLiteral("select kcrkd1_sjdh from kcrkd1 where kcrkd1_lsbh = ?"), {m_unaudited});
    QString value = number;
    QString table;
    QList<CFilterConditions::Row> reopened;
    // the filter dialog as the user fills it in
    prompts.setDialogHandler([&](QDialog *d) {
        auto *choose = qobject_cast<CChooseScreen *>(d);
        if (!choose) {
            return 0;
        }
        choose->OnInitDialog();
        table = choose->m_strTable;
        reopened = choose->conditionRows();
        choose->setLine(0, QString(), QStringLiteral("单据号"), QStringLiteral("等于"), value);
        choose->accept();
        return choose->result();
    });
    view->runCommand(CReportChAccountBill::Filter);
    QCOMPARE(table, kReceipts);
    QVERIFY(reopened.isEmpty());
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join(u'|')));
    QVERIFY(view->rangeEdit()->text().contains(number));
    QCOMPARE(columnTexts(view->grid(), QStringLiteral("流水号")), QStringList{QString::number(m_unaudited)});

    // the dialog reopens with the conditions confirmed last; a value that reads like SQL is a value
    value = QStringLiteral("x' or '1'='1'; --");
    view->runCommand(CReportChAccountBill::Filter);
    QCOMPARE(reopened.size(), 1);
    QCOMPARE(reopened.constFirst().value, number);
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join(u'|')));
    QVERIFY(columnTexts(view->grid(), QStringLiteral("流水号")).isEmpty());
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from kcrkd1")).toInt(), 3);

    // a cancelled dialog keeps filter and rows
    const QString shown = view->rangeEdit()->text();
    prompts.setDialogHandler([](QDialog *) { return int(QDialog::Rejected); });
    view->runCommand(CReportChAccountBill::Filter);
    QCOMPARE(view->rangeEdit()->text(), shown);
    QVERIFY(columnTexts(view->grid(), QStringLiteral("流水号")).isEmpty());

    // conditions the server refuses, as a stored filter may still hold them: the 运行错误 box in
    // Chinese, and the rows, the filter line and the printout stay those of the last good refresh
    value = number;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *choose = qobject_cast<CChooseScreen *>(d);
        if (!choose) {
            return 0;
        }
        choose->OnInitDialog();
        choose->setLine(0, QString(), QStringLiteral("单据号"), QStringLiteral("等于"), value);
        choose->accept();
        return choose->result();
    });
    view->runCommand(CReportChAccountBill::Filter);
    const QString good = view->rangeEdit()->text();
    CPrintView goodPrint;
    QVERIFY(view->setUpPrint(goodPrint));
    const QList<QList<CFilterConditions::Row>> refused{
        {{QString(), QStringLiteral("流水号"), QStringLiteral("等于"), QStringLiteral("abc")}},
        {{QString(), QStringLiteral("不存在的列"), QStringLiteral("等于"), QStringLiteral("1")}}};
    for (const QList<CFilterConditions::Row> &rows : refused) {
        prompts.clear();
        view->setFilter(CFilterConditions::display(rows), CFilterConditions::condition(rows));
        view->runCommand(CReportChAccountBill::Refresh);
        QCOMPARE(prompts.entries().size(), 1);
        QCOMPARE(prompts.entries().constFirst().title, QStringLiteral("运行错误"));
        static const QRegularExpression english(QStringLiteral("^[^\\n]*[A-Za-z]{4,}"));
        QVERIFY2(!prompts.lastText().section(u'\n', 0, 0).contains(english), qPrintable(prompts.lastText()));
        QCOMPARE(columnTexts(view->grid(), QStringLiteral("流水号")), QStringList{QString::number(m_unaudited)});
        QCOMPARE(view->rangeEdit()->text(), good);
        CPrintView print;
        QVERIFY(view->setUpPrint(print));
        QCOMPARE(print.m_parameters, goodPrint.m_parameters);
        QCOMPARE(print.m_dataStatement.values, goodPrint.m_dataStatement.values);
    }
}

void tst_CReportChAccountBill::deleteTakesOnlyAnUnauditedDocument_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("unaudited") << "unaudited";
    QTest::newRow("audited") << "audited";
    QTest::newRow("audited meanwhile") << "meanwhile";
    QTest::newRow("totals row") << "totals";
    QTest::newRow("answered no") << "no";
}

void tst_CReportChAccountBill::deleteTakesOnlyAnUnauditedDocument()
{
    QFETCH(QString, which);
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kReceipts);
    view->runCommand(CReportChAccountBill::Refresh);
    prompts.clear();
    CGridModel *g = view->grid()->gridModel();
    const int serial = which == QLatin1String("audited") ? m_audited : m_unaudited;
    const int rowsBefore = g->rows();
    g->setRow(which == QLatin1String("totals") ? g->totalsRow() : rowOfSerial(view->grid(), serial));
    if (which == QLatin1String("meanwhile")) {
        m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_shbz = 1 where kcrkd1_lsbh = ?"), {serial});
    }
    if (which == QLatin1String("no")) {
        prompts.answerNo();
    }
    view->runCommand(CReportChAccountBill::DeleteBill);
    const int left =
        m_book.db().scalar(QStringLiteral("select count(*) from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt();
    if (which == QLatin1String("totals")) {
        QVERIFY(prompts.entries().isEmpty());
        QCOMPARE(g->rows(), rowsBefore);
        QCOMPARE(left, 1);
        return;
    }
    if (which == QLatin1String("audited") || which == QLatin1String("meanwhile")) {
        // told before any question; the service's delete checks again under the row's lock
        QCOMPARE(prompts.entries().size(), 1);
        QCOMPARE(prompts.texts().value(0), kAudited);
        QCOMPARE(prompts.entries().value(0).title, kNotice);
        QCOMPARE(left, 1);
        QCOMPARE(g->rows(), rowsBefore);
        return;
    }
    QCOMPARE(prompts.texts().value(0), CReportChAccountBill::kDeleteQuestion);
    if (which == QLatin1String("unaudited")) {
        QCOMPARE(prompts.entries().size(), 1);
        QCOMPARE(left, 0);
        QCOMPARE(rowOfSerial(view->grid(), serial), -1);
        QCOMPARE(g->rows(), rowsBefore - 1);
        // 序号 runs on without a gap
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            if (r != g->totalsRow()) {
                QCOMPARE(g->text(r, 0), QString::number(r - g->fixedRows() + 1));
            }
        }
        QCOMPARE(total(view->grid(), QStringLiteral("数量")), CDecimal::fromString(u"9.5"));
        QCOMPARE(scalarText(QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ?"), {serial}),
                 QStringLiteral("0"));
    } else if (which == QLatin1String("no")) {
        QCOMPARE(prompts.entries().size(), 1);
        QCOMPARE(left, 1);
        QCOMPARE(g->rows(), rowsBefore);
    }
}

void tst_CReportChAccountBill::quickSumByWarehouse()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kReceipts);
    view->runCommand(CReportChAccountBill::Refresh);
    prompts.clear();
    int opened = 0;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CGroupSet *>(d);
        if (!dialog) {
            return 0;
        }
        ++opened;
        dialog->OnInitDialog();
        if (opened == 1) {
            tick(dialog->groupGrid(), kWarehouse);
            tick(dialog->sumGrid(), QStringLiteral("数量"));
            tick(dialog->sumGrid(), QStringLiteral("金额"));
        } else {
            // the second opening offers the last choice again
            const CGridModel *groups = dialog->groupGrid()->gridModel();
            const int row = groups->findRow(kWarehouse, 1, CGroupSet::ColCaption, false, true);
            if (groups->text(row, CGroupSet::ColTick) != CGroupSet::kTick) {
                return 0;
            }
        }
        dialog->accept();
        return dialog->result();
    });
    view->runCommand(CReportChAccountBill::QuickSum);
    QCOMPARE(view->state(), CReportChAccountBill::State::Summary);
    const CGridForm *grid = view->grid();
    QStringList warehouses = columnTexts(grid, kWarehouse);
    QCOMPARE(warehouses.size(), 2);
    const CGridModel *g = grid->gridModel();
    for (int r = 1; r < dataEnd(g); ++r) {
        const bool raw = g->text(r, grid->FindColumn(kWarehouse)) == QStringLiteral("原料仓");
        QCOMPARE(g->value(r, grid->FindColumn(QStringLiteral("数量"))), CDecimal::fromString(raw ? u"9.5" : u"2"));
        QCOMPARE(g->value(r, grid->FindColumn(QStringLiteral("金额"))), CDecimal::fromString(raw ? u"59" : u"20"));
    }
    QCOMPARE(g->text(g->totalsRow(), 0), QStringLiteral("合计"));
    QCOMPARE(total(grid, QStringLiteral("数量")), CDecimal::fromString(u"11.5"));
    QCOMPARE(total(grid, QStringLiteral("金额")), CDecimal::fromString(u"79"));
    QCOMPARE(columnTexts(grid, QStringLiteral("序号")), (QStringList{"1", "2"}));
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join(u'|')));
    // the sums show the book's decimals as the list shows them, whole, and export as numbers
    const int qty = grid->FindColumn(QStringLiteral("数量"));
    const int amount = grid->FindColumn(QStringLiteral("金额"));
    const int rawRow = g->findRow(QStringLiteral("原料仓"), 1, grid->FindColumn(kWarehouse), true, true);
    QVERIFY(rawRow > 0);
    const auto shown = [&](int r, int c) { return g->data(g->index(r, c), Qt::DisplayRole).toString(); };
    QCOMPARE(shown(rawRow, qty), CDecimal::fromString(u"9.5").toString(m_app->m_nQtyDecimals));
    QCOMPARE(shown(rawRow, amount), QStringLiteral("59.00"));
    QCOMPARE(shown(g->totalsRow(), amount), QStringLiteral("79.00"));
    QVERIFY2(cutFigure(view->grid()).isEmpty(), qPrintable(cutFigure(view->grid())));
    CXlsxReadBack sheet;
    const QString written = exported(*view);
    QVERIFY(sheet.read(written));
    QFile::remove(written);
    QCOMPARE(sheet.text(0, amount), QStringLiteral("金额"));
    const CXlsxReadBack::Cell sum = sheet.cell(rawRow, amount);
    QVERIFY(sum.isNumber);
    QCOMPARE(sum.number, 59.0);
    QCOMPARE(sum.numberFormat, QStringLiteral("#,##0.00"));
    QVERIFY(sheet.cell(g->totalsRow(), qty).isNumber);

    view->runCommand(CReportChAccountBill::QuickSum);
    QCOMPARE(opened, 2);
    QCOMPARE(columnTexts(grid, kWarehouse).size(), 2);
    // 打印 prints the summary
    CPrintView print;
    QVERIFY(view->setUpPrint(print));
    QCOMPARE(print.prepare(), CPrintView::Outcome::Ready);
    QCOMPARE(print.data().rows.size(), 2);

    // a summary the server refuses is told under 运行出错 and leaves the grid as it was
    prompts.setDialogHandler([](QDialog *d) {
        auto *dialog = qobject_cast<CGroupSet *>(d);
        if (!dialog) {
            return 0;
        }
        *dialog->m_pGroupFields = QStringList{QStringLiteral("物料编号")};
        *dialog->m_pSumFields = QStringList{QStringLiteral("物料名称")};
        return int(QDialog::Accepted);
    });
    view->runCommand(CReportChAccountBill::QuickSum);
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(prompts.entries().constLast().title, QStringLiteral("运行出错"));
    QCOMPARE(columnTexts(grid, kWarehouse).size(), 2);
    QCOMPARE(total(grid, QStringLiteral("数量")), CDecimal::fromString(u"11.5"));

    // a cancelled dialog leaves the summary state all the same
    view->runCommand(CReportChAccountBill::Refresh);
    prompts.setDialogHandler([](QDialog *) { return int(QDialog::Rejected); });
    view->runCommand(CReportChAccountBill::QuickSum);
    QCOMPARE(view->state(), CReportChAccountBill::State::Summary);
}

void tst_CReportChAccountBill::showDocumentOpensTheRowsDocument()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kReceipts);
    // nothing listed yet
    view->runCommand(CReportChAccountBill::ShowBill);
    QVERIFY(m_frame.opened.isEmpty());
    view->runCommand(CReportChAccountBill::Refresh);
    CGridModel *g = view->grid()->gridModel();
    g->setRow(rowOfSerial(view->grid(), m_unaudited));
    view->runCommand(CReportChAccountBill::ShowBill);
    const QString expected = QStringLiteral("采购入库单:%1").arg(m_unaudited);
    QCOMPARE(m_frame.opened, QStringList{expected});
    // a double click does the same; the totals row opens nothing
    const int row = rowOfSerial(view->grid(), m_audited);
    g->setRow(row);
    emit view->grid()->cellDoubleClicked(row, 1);
    QCOMPARE(m_frame.opened.size(), 2);
    QCOMPARE(m_frame.opened.last(), QStringLiteral("采购入库单:%1").arg(m_audited));
    g->setRow(g->totalsRow());
    view->runCommand(CReportChAccountBill::ShowBill);
    QCOMPARE(m_frame.opened.size(), 2);
}

void tst_CReportChAccountBill::orderStopAndResume()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kOrders);
    view->runCommand(CReportChAccountBill::Refresh);
    CGridModel *g = view->grid()->gridModel();
    const auto state = [&] {
        return scalarText(QStringLiteral("select cgdd1_ddzt from cgdd1 where cgdd1_lsbh = ?"), {m_order}).trimmed();
    };
    const struct
    {
        CReportChAccountBill::Command command;
        const char *message; // null: done
        const char *after;
    } steps[] = {
        {CReportChAccountBill::OrderStop, nullptr, "2"},
        {CReportChAccountBill::OrderStop, "该订单已处于结束状态，无需进行中止操作。", "2"},
        {CReportChAccountBill::OrderResume, nullptr, "0"},
        {CReportChAccountBill::OrderResume, "该订单不符合可取消条件，操作将取消。", "0"},
    };
    const int statusCol = view->grid()->FindColumn(QStringLiteral("订单状态"));
    for (const auto &step : steps) {
        prompts.clear();
        // the second line of the order: its rows are read again from the first
        g->setRow(rowOfSerial(view->grid(), m_order) + 1);
        view->runCommand(step.command);
        QCOMPARE(prompts.texts().value(0), CReportChAccountBill::kOrderQuestion);
        if (step.message) {
            QCOMPARE(prompts.texts().value(1), QString::fromUtf8(step.message));
            QCOMPARE(prompts.entries().value(1).title, kNotice);
        }
        QCOMPARE(state(), QString::fromLatin1(step.after));
        if (statusCol >= 0) {
            const QString word = step.after[0] == '2' ? QStringLiteral("中止") : QStringLiteral("正常");
            QCOMPARE(columnTexts(view->grid(), QStringLiteral("订单状态")), (QStringList{word, word}));
        }
        QCOMPARE(columnTexts(view->grid(), QStringLiteral("流水号")).size(), 2);
    }
    // answered No, and after a summary: nothing changes
    prompts.clear();
    prompts.answerNo();
    view->runCommand(CReportChAccountBill::OrderStop);
    QCOMPARE(state(), QStringLiteral("0"));
    prompts.setDialogHandler([](QDialog *) { return int(QDialog::Rejected); });
    view->runCommand(CReportChAccountBill::QuickSum);
    prompts.clear();
    view->runCommand(CReportChAccountBill::OrderStop);
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(state(), QStringLiteral("0"));
}

void tst_CReportChAccountBill::exportWritesTheGrid()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kReceipts);
    view->runCommand(CReportChAccountBill::Refresh);
    const QString written = exported(*view);
    QVERIFY(written.endsWith(QStringLiteral(".xlsx")));
    CXlsxReadBack sheet;
    QString error;
    QVERIFY2(sheet.read(written, &error), qPrintable(error));
    QFile::remove(written);
    const CGridModel *g = view->grid()->gridModel();
    const int number = view->grid()->FindColumn(QStringLiteral("单据号"));
    const int quantity = view->grid()->FindColumn(QStringLiteral("数量"));
    QCOMPARE(sheet.text(0, quantity), QStringLiteral("数量"));
    for (int r = 0; r < g->totalsRow(); ++r) {
        QCOMPARE(sheet.text(r, number), g->text(r, number));
    }
    for (int r = 1; r <= g->totalsRow(); ++r) {
        QCOMPARE(CDecimal::fromString(sheetText(sheet, r, quantity)), g->value(r, quantity));
    }
    QCOMPARE(CDecimal::fromString(sheetText(sheet, g->totalsRow(), quantity)), CDecimal::fromString(u"11.5"));
    // an amount shows its two decimals on screen and keeps them in the sheet's format
    const int amount = view->grid()->FindColumn(QStringLiteral("金额"));
    int fifty = -1;
    for (int r = 1; r < g->totalsRow(); ++r) {
        fifty = g->value(r, amount) == CDecimal::fromString(u"50") ? r : fifty;
    }
    QVERIFY(fifty > 0);
    QCOMPARE(g->data(g->index(fifty, amount), Qt::DisplayRole).toString(), QStringLiteral("50.00"));
    QCOMPARE(sheet.cell(fifty, amount).numberFormat, QStringLiteral("#,##0.00"));
}

void tst_CReportChAccountBill::printTakesTheLastQuery()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto view = openList(kReceipts);
    CPrintView before;
    QVERIFY(!view->setUpPrint(before));
    view->runCommand(CReportChAccountBill::Print); // nothing queried: nothing shown
    QVERIFY(prompts.entries().isEmpty());

    const QList<CFilterConditions::Row> rows{
        {QString(), QStringLiteral("流水号"), QStringLiteral("不等于"), QStringLiteral("0")}};
    view->setFilter(CFilterConditions::display(rows), CFilterConditions::condition(rows));
    view->runCommand(CReportChAccountBill::Refresh);
    CPrintView print;
    QVERIFY(view->setUpPrint(print));
    QVERIFY(!print.m_bUseTemplate);
    QCOMPARE(print.m_strReportName, kReceipts);
    QCOMPARE(print.m_parameters,
             (QList<QPair<QString, QString>>{{QStringLiteral("过滤条件"), CFilterConditions::display(rows)}}));
    QCOMPARE(print.prepare(), CPrintView::Outcome::Ready);
    QCOMPARE(print.data().rows.size(), 4);
}

// ---------------------------------------------------------------- the overview

void tst_CReportChAccountBill::overviewTreeAndLists()
{
    CScriptedPrompts prompts;
    CFormContext context;
    context.frame = &m_frame;
    CReportChAccountBillAll view(context);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(view.templateId(), 684);
    QCOMPARE(view.windowTitle(), kOverview);
    QTreeWidget *tree = view.tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), kOverview);
    QVERIFY(root->isExpanded());
    QStringList categories;
    QTreeWidgetItem *receipts = nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        categories << root->child(i)->text(0);
        QVERIFY(root->child(i)->isExpanded());
        for (int j = 0; j < root->child(i)->childCount(); ++j) {
            if (root->child(i)->child(j)->text(0) == QStringLiteral("采购入库单")) {
                receipts = root->child(i)->child(j);
            }
        }
    }
    QCOMPARE(categories, (QStringList{"采购类", "库存类", "销售类", "往来类"}));
    QVERIFY(receipts);
    QCOMPARE(receipts->parent()->text(0), QStringLiteral("采购类"));
    QCOMPARE(tree->currentItem(), nullptr);
    // the root's headings are there; delete and show act on no document here
    QCOMPARE(view.list().listName, kOverview);
    QCOMPARE(view.grid()->gridModel()->rows(), 1);
    QVERIFY(view.grid()->gridModel()->cols() > 1);
    QVERIFY(!view.action(CReportChAccountBill::DeleteBill)->isEnabled());
    QVERIFY(!view.action(CReportChAccountBill::ShowBill)->isEnabled());
    QCOMPARE(view.action(CReportChAccountBill::Print), nullptr);
    QCOMPARE(view.action(CReportChAccountBill::QuickSum), nullptr);

    // the root lists one movement per receipt, over v_ballzl
    prompts.answerYes();
    view.runCommand(CReportChAccountBill::Refresh);
    QCOMPARE(prompts.texts(), QStringList{CReportChAccountBill::kNoFilterQuestion});
    QStringList serials = columnTexts(view.grid(), QStringLiteral("流水号"));
    serials.sort();
    QStringList expected{QString::number(m_audited), QString::number(m_unaudited), QString::number(m_opening)};
    expected.sort();
    QCOMPARE(serials, expected);
    view.grid()->gridModel()->setRow(1);
    view.runCommand(CReportChAccountBill::ShowBill);
    view.runCommand(CReportChAccountBill::DeleteBill);
    QVERIFY(m_frame.opened.isEmpty());
    QCOMPARE(columnTexts(view.grid(), QStringLiteral("流水号")).size(), 3);

    // a type node prepares its list, empty until the refresh
    tree->setCurrentItem(receipts);
    QCOMPARE(view.list().listName, kReceipts);
    QCOMPARE(view.grid()->gridModel()->rows(), 1);
    QVERIFY(view.action(CReportChAccountBill::DeleteBill)->isEnabled());
    // a category keeps it whole, but acts on none of its documents
    tree->setCurrentItem(receipts->parent());
    QCOMPARE(view.list().listName, kReceipts);
    QVERIFY(!view.action(CReportChAccountBill::DeleteBill)->isEnabled());
    QVERIFY(!view.action(CReportChAccountBill::ShowBill)->isEnabled());

    // the filter stays in force: no question
    const QList<CFilterConditions::Row> rows{
        {QString(), QStringLiteral("流水号"), QStringLiteral("等于"), QString::number(m_unaudited)}};
    view.setFilter(CFilterConditions::display(rows), CFilterConditions::condition(rows));
    prompts.clear();
    view.runCommand(CReportChAccountBill::Refresh);
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(columnTexts(view.grid(), QStringLiteral("流水号")), QStringList{QString::number(m_unaudited)});
    view.grid()->gridModel()->setRow(1);
    view.runCommand(CReportChAccountBill::ShowBill);
    view.runCommand(CReportChAccountBill::DeleteBill);
    QVERIFY(m_frame.opened.isEmpty());
    QVERIFY(prompts.entries().isEmpty());
    tree->setCurrentItem(receipts);
    QVERIFY(view.action(CReportChAccountBill::ShowBill)->isEnabled());
    view.runCommand(CReportChAccountBill::Refresh);
    QVERIFY(prompts.entries().isEmpty());
    view.grid()->gridModel()->setRow(1);
    view.runCommand(CReportChAccountBill::ShowBill);
    QCOMPARE(m_frame.opened, QStringList{QStringLiteral("采购入库单:%1").arg(m_unaudited)});
    tree->setCurrentItem(root);
    view.runCommand(CReportChAccountBill::Refresh);
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(columnTexts(view.grid(), QStringLiteral("流水号")), QStringList{QString::number(m_unaudited)});
}

void tst_CReportChAccountBill::overviewToggleAndRights()
{
    CScriptedPrompts prompts;
    CReportChAccountBillAll view{CFormContext()};
    view.resize(900, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.treeWidth(), CReportChAccountBillAll::kTreeShown);
    view.action(CReportChAccountBill::ToggleTree)->trigger();
    QCOMPARE(view.treeWidth(), CReportChAccountBillAll::kTreeHidden);
    view.action(CReportChAccountBill::ToggleTree)->trigger();
    QCOMPARE(view.treeWidth(), CReportChAccountBillAll::kTreeShown);
    QCOMPARE(actionTexts(view.toolBar()),
             (QStringList{"显示/隐藏列表", "过滤", "刷新", "删除", "显示单据", "导出", "栏目设置", "退出"}));

    // a type node deletes an unaudited document of that type
    QVERIFY(view.selectNode(QStringLiteral("采购入库单")));
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    view.runCommand(CReportChAccountBill::Refresh);
    view.grid()->gridModel()->setRow(rowOfSerial(view.grid(), m_unaudited));
    view.runCommand(CReportChAccountBill::DeleteBill);
    QCOMPARE(rowOfSerial(view.grid(), m_unaudited), -1);
    QCOMPARE(scalarText(QStringLiteral("select count(*) from kcrkd1 where kcrkd1_lsbh = ?"), {m_unaudited}),
             QStringLiteral("0"));
    // a category node has no list of its own
    QVERIFY(!view.selectNode(QStringLiteral("采购类")));
    QCOMPARE(view.list().listName, kReceipts);
}

void tst_CReportChAccountBill::screenshots()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto list = openList(kReceipts);
    list->runCommand(CReportChAccountBill::Refresh);
    CReportChAccountBillAll overview{CFormContext()};
    overview.runCommand(CReportChAccountBill::Refresh);
    QStringList groups{kWarehouse};
    QStringList sums{QStringLiteral("数量"), QStringLiteral("金额")};
    CGroupSet groupSet;
    groupSet.m_strTable = kReceipts;
    groupSet.m_pGroupFields = &groups;
    groupSet.m_pSumFields = &sums;
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    for (QWidget *view : std::initializer_list<QWidget *>{list.get(), &overview, &groupSet}) {
        if (view != &groupSet) {
            view->resize(1000, 520);
        }
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QImage shot = view->grab().toImage();
        QVERIFY(!shot.isNull());
        if (!dir.isEmpty()) {
            QVERIFY(shot.save(QDir(dir).filePath(view->windowTitle() + QStringLiteral(".png"))));
        }
    }
}

QTEST_MAIN(tst_CReportChAccountBill)
#include "tst_CReportChAccountBill.moc"
