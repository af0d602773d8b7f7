#include "CAddPlan.h"
#include "CBaseItemTree.h"
#include "CChooseGoods.h"
#include "CChooseScreen.h"
#include "CChooseSupply.h"
#include "CDatabase.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using Row = CFilterConditions::Row;

namespace {
const QString kForm = QStringLiteral("过滤对话测试");
const QString kEq = QStringLiteral("等于");
const QString kName = QStringLiteral("名称");
const QString kQty = QStringLiteral("数量");

Row row(const QString &logic, const QString &caption, const QString &relation, const QString &value)
{
    return Row{logic, caption, relation, value};
}
} // namespace

class tst_CChooseScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void reopenShowsTheStore();
    void eightRowsGiveEightConditions();
    void aLongerStoreGrowsTheGrid();
    void deleteInTheMiddleMovesTheRowsUp();
    void clearEmptiesTheConditions();
    void cursorRule_data();
    void cursorRule();
    void enterDoesNotCloseEscCancels();
    void cancelLeavesTheStore();
    void saveLoadAndDeleteASchemeThroughTheDialog();
    void aSchemeWithACaptionTheListLacksLoads();
    void aDatabaseErrorIsShownAndTheDialogStays();
    void rightClickInTheValueOpensThePicker_data();
    void rightClickInTheValueOpensThePicker();

private:
    // A dialog as a caller sets it up, its set-up done.
    std::unique_ptr<CChooseScreen> screen(QStringList *store);
    static QStringList gridRow(const CChooseScreen &s, int row);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CChooseScreen::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("choosescreen"), true);
    m_book.db().execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 筛选)\n"
                                       "values (?, 'a', '名称', 'S', 2, 1), (?, 'b', '数量', 'N', 1, 1),\n"
                                       "       (?, 'c', '备注', 'S', 3, 0)"),
                        {kForm, kForm, kForm});
    // columns a value picker serves; not offered to the filter, as a caption from a scheme may be
    m_book.db().execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 帮助)\n"
                                       "values (?, 'd', '日期', 'D', 4, ''), (?, 'e', '物料名称', 'S', 5, 'WLBZ'),\n"
                                       "       (?, 'f', '往来户', 'S', 6, 'DWBZ'), (?, 'g', '仓库', 'S', 7, 'CKBZ')"),
                        {kForm, kForm, kForm, kForm});
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
}

void tst_CChooseScreen::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

std::unique_ptr<CChooseScreen> tst_CChooseScreen::screen(QStringList *store)
{
    auto s = std::make_unique<CChooseScreen>();
    s->m_pConditions = store;
    s->m_strTable = kForm;
    s->OnInitDialog();
    return s;
}

QStringList tst_CChooseScreen::gridRow(const CChooseScreen &s, int row)
{
    QStringList texts;
    for (int c = 0; c < CChooseScreen::ColCount; ++c) {
        texts << s.grid()->gridModel()->text(row, c);
    }
    return texts;
}

void tst_CChooseScreen::reopenShowsTheStore()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QStringList store;
    {
        auto s = screen(&store);
        // the offered columns by 顺序, the relations of the list
        QCOMPARE(s->m_strFields, QStringLiteral("数量|名称"));
        QCOMPARE(s->m_strRelations, QStringLiteral("等于|不等于|大于或等于|小于或等于|包含|不包含|为空|不为空"));
        const CGridModel *g = s->grid()->gridModel();
        QCOMPARE(g->rows(), CChooseScreen::kConditionRows + 1);
        QCOMPARE(gridRow(*s, 0), (QStringList{QStringLiteral("序号"), QStringLiteral("逻辑"), QStringLiteral("字段"),
                                              QStringLiteral("比较关系"), QStringLiteral("值")}));
        QCOMPARE(g->row(), 1);
        QCOMPARE(g->col(), int(CChooseScreen::ColField));
        s->setLine(0, QString(), kName, kEq, QStringLiteral("Alpha"));
        s->setLine(1, QStringLiteral("或者"), kQty, QStringLiteral("为空"), QString());
        s->accept();
        QCOMPARE(s->result(), int(QDialog::Accepted));
        QCOMPARE(s->m_strDisplay, QStringLiteral(" 名称:等于 Alpha或者 数量:为空 "));
        QCOMPARE(s->m_condition.values, QVariantList{QStringLiteral("Alpha")});
    }
    QCOMPARE(store.size(), CFilterConditions::kStoreTexts);
    auto again = screen(&store);
    QCOMPARE(gridRow(*again, 1), (QStringList{QStringLiteral("1"), QString(), kName, kEq, QStringLiteral("Alpha")}));
    QCOMPARE(gridRow(*again, 2),
             (QStringList{QStringLiteral("2"), QStringLiteral("或者"), kQty, QStringLiteral("为空"), QString()}));
    QCOMPARE(gridRow(*again, 3), (QStringList{QStringLiteral("3"), QString(), QString(), QString(), QString()}));
    QCOMPARE(prompts.entries().size(), 0);
}

void tst_CChooseScreen::eightRowsGiveEightConditions()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QStringList store;
    auto s = screen(&store);
    for (int i = 0; i < CChooseScreen::kConditionRows; ++i) {
        s->setLine(i, QStringLiteral("或者"), kQty, kEq, QString::number(i));
    }
    s->accept();
    QCOMPARE(CFilterConditions::rowsOf(store).size(), 8);
    QCOMPARE(s->m_condition.values.size(), 8);
    // every condition of the eight selects its own row
    const CSqlStatement sql = CFilterConditions::outerSelect(
        {QStringLiteral("select n as \"数量\" from generate_series(0, 20) n"), {}}, s->m_condition,
        QStringLiteral("1"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from (%1) x").arg(sql.sql), sql.values).toInt(), 8);
}

void tst_CChooseScreen::aLongerStoreGrowsTheGrid()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QList<Row> rows;
    for (int i = 0; i < 11; ++i) {
        rows << row(i ? QStringLiteral("同时") : QString(), kName, QStringLiteral("不等于"), QString::number(i));
    }
    QStringList store = CFilterConditions::storeOf(rows);
    auto s = screen(&store);
    const CGridModel *g = s->grid()->gridModel();
    QCOMPARE(g->rows(), 12);
    QCOMPARE(g->text(11, CChooseScreen::ColNumber), QStringLiteral("11"));
    QCOMPARE(g->text(11, CChooseScreen::ColValue), QStringLiteral("10"));
    s->accept();
    QCOMPARE(CFilterConditions::rowsOf(store), rows);
}

void tst_CChooseScreen::deleteInTheMiddleMovesTheRowsUp()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QStringList store = CFilterConditions::storeOf({row(QString(), kName, kEq, QStringLiteral("a")),
                                                    row(QStringLiteral("或者"), kName, kEq, QStringLiteral("b")),
                                                    row(QStringLiteral("同时"), kQty, kEq, QStringLiteral("3"))});
    auto s = screen(&store);
    CGridModel *g = s->grid()->gridModel();
    g->setRow(2);
    QTest::mouseClick(s->m_deleteButton, Qt::LeftButton);
    QCOMPARE(g->rows(), CChooseScreen::kConditionRows + 1);
    QCOMPARE(gridRow(*s, 2), (QStringList{QStringLiteral("2"), QStringLiteral("同时"), kQty, kEq, QStringLiteral("3")}));
    QCOMPARE(gridRow(*s, 3), (QStringList{QStringLiteral("3"), QString(), QString(), QString(), QString()}));
    QCOMPARE(g->text(CChooseScreen::kConditionRows, CChooseScreen::ColNumber), QStringLiteral("8"));
    // the first row's going leaves the next one first: it joins nothing
    g->setRow(1);
    s->OnDeleteCondition();
    QCOMPARE(gridRow(*s, 1), (QStringList{QStringLiteral("1"), QString(), kQty, kEq, QStringLiteral("3")}));
    s->accept();
    QCOMPARE(CFilterConditions::rowsOf(store), QList<Row>{row(QString(), kQty, kEq, QStringLiteral("3"))});
}

void tst_CChooseScreen::clearEmptiesTheConditions()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QStringList store = CFilterConditions::storeOf({row(QString(), kName, kEq, QStringLiteral("a")),
                                                    row(QStringLiteral("或者"), kName, kEq, QStringLiteral("b"))});
    auto s = screen(&store);
    s->m_clearAction->trigger();
    QCOMPARE(gridRow(*s, 1), (QStringList{QStringLiteral("1"), QString(), QString(), QString(), QString()}));
    QCOMPARE(gridRow(*s, 2), (QStringList{QStringLiteral("2"), QString(), QString(), QString(), QString()}));
    s->accept();
    // an empty grid: no filter at all
    QVERIFY(s->m_strDisplay.isEmpty());
    QVERIFY(s->m_condition.isEmpty());
    QVERIFY(CFilterConditions::rowsOf(store).isEmpty());
}

void tst_CChooseScreen::cursorRule_data()
{
    QTest::addColumn<int>("filled"); // rows with 字段
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("fromCol");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("into the first row's logic") << 2 << 1 << 2 << 1 << 1 << true;
    QTest::newRow("from the second row into the first row's logic") << 2 << 2 << 1 << 1 << 1 << true;
    QTest::newRow("first row to its relation") << 0 << 1 << 2 << 1 << 3 << false;
    QTest::newRow("down from an empty first row") << 0 << 1 << 2 << 2 << 2 << true;
    QTest::newRow("down from a filled first row") << 1 << 1 << 2 << 2 << 2 << false;
    QTest::newRow("below an empty row") << 1 << 2 << 2 << 3 << 2 << true;
    QTest::newRow("below a filled row") << 2 << 2 << 2 << 3 << 2 << false;
    QTest::newRow("up to a filled row's logic") << 2 << 3 << 4 << 2 << 1 << false;
}

void tst_CChooseScreen::cursorRule()
{
    QV_REQUIRE_DB();
    QFETCH(int, filled);
    QFETCH(int, fromRow);
    QFETCH(int, fromCol);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    QFETCH(bool, cancelled);
    CScriptedPrompts prompts;
    QStringList store;
    auto s = screen(&store);
    for (int i = 0; i < filled; ++i) {
        s->setLine(i, QStringLiteral("同时"), kName, kEq, QString::number(i));
    }
    s->show();
    CGridForm *grid = s->grid();
    grid->setCurrentIndex(grid->gridModel()->index(fromRow, fromCol));
    QCOMPARE(grid->gridModel()->row(), fromRow);
    // the grid asks before it moves, by key as by mouse
    const QPoint target = grid->visualRect(grid->gridModel()->index(toRow, toCol)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, target);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, target);
    grid->finishEditing(true);
    QCOMPARE(grid->gridModel()->row() == toRow && grid->gridModel()->col() == toCol, !cancelled);
}

void tst_CChooseScreen::enterDoesNotCloseEscCancels()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QStringList store;
    auto s = screen(&store);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    for (QWidget *w : {static_cast<QWidget *>(s.get()), static_cast<QWidget *>(s->m_okButton),
                       static_cast<QWidget *>(s->m_cancelButton), static_cast<QWidget *>(s->m_deleteButton)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
        QVERIFY(s->isVisible());
    }
    if (qEnvironmentVariableIsSet("QV_GRAB_DIR")) {
        s->setLine(0, QString(), kName, QStringLiteral("包含"), QStringLiteral("螺丝"));
        s->setLine(1, QStringLiteral("同时"), kQty, QStringLiteral("大于或等于"), QStringLiteral("10"));
        s->schemeList()->addItem(QStringLiteral("常用方案"));
        s->grab().save(QDir(qEnvironmentVariable("QV_GRAB_DIR")).filePath(QStringLiteral("choosescreen.png")));
    }
    QTest::keyClick(s.get(), Qt::Key_Escape);
    QVERIFY(!s->isVisible());
    QCOMPARE(s->result(), int(QDialog::Rejected));
}

void tst_CChooseScreen::cancelLeavesTheStore()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QStringList store = CFilterConditions::storeOf({row(QString(), kName, kEq, QStringLiteral("a"))});
    const QStringList before = store;
    CChooseScreen s;
    s.m_pConditions = &store;
    s.m_strTable = kForm;
    prompts.setDialogHandler([](QDialog *dialog) {
        auto *screen = qobject_cast<CChooseScreen *>(dialog);
        screen->setLine(0, QString(), kQty, kEq, QStringLiteral("9"));
        screen->m_clearAction->trigger();
        screen->m_cancelButton->click();
        return screen->result();
    });
    QCOMPARE(CPrompts::instance().exec(&s), int(QDialog::Rejected));
    QCOMPARE(store, before);
    QVERIFY(s.m_condition.isEmpty());
}

void tst_CChooseScreen::saveLoadAndDeleteASchemeThroughTheDialog()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QString typed;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *plan = qobject_cast<CAddPlan *>(dialog);
        if (!plan) {
            return int(QDialog::Rejected);
        }
        plan->m_edit->setText(typed); // QTest types Latin-1 only
        if (qEnvironmentVariableIsSet("QV_GRAB_DIR")) {
            plan->show();
            plan->grab().save(QDir(qEnvironmentVariable("QV_GRAB_DIR")).filePath(QStringLiteral("addplan.png")));
        }
        plan->m_ok->click();
        return plan->result();
    });
    QStringList store;
    auto s = screen(&store);
    s->setLine(0, QString(), kName, QStringLiteral("包含"), QStringLiteral("x'y"));
    s->setLine(1, QStringLiteral("或者"), kQty, QStringLiteral("大于或等于"), QStringLiteral("10"));

    // a name of blanks is refused: such a scheme could not be chosen again
    typed = QStringLiteral("   ");
    s->m_saveSchemeAction->trigger();
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(s->schemeList()->count(), 0);

    typed = QStringLiteral(" 常用 ");
    s->m_saveSchemeAction->trigger();
    QCOMPARE(s->schemeList()->count(), 1);
    QCOMPARE(s->schemeList()->item(0)->text(), QStringLiteral("常用"));

    // another dialog of the form lists it and loads it by a double click
    QStringList other;
    auto t = screen(&other);
    QCOMPARE(t->schemeList()->count(), 1);
    t->setLine(0, QString(), kQty, kEq, QStringLiteral("1"));
    t->setLine(3, QStringLiteral("同时"), kQty, kEq, QStringLiteral("4"));
    emit t->schemeList()->itemDoubleClicked(t->schemeList()->item(0));
    QCOMPARE(t->m_strScheme, QStringLiteral("常用"));
    QCOMPARE(gridRow(*t, 1), (QStringList{QStringLiteral("1"), QString(), kName, QStringLiteral("包含"),
                                          QStringLiteral("x'y")}));
    QCOMPARE(gridRow(*t, 2), (QStringList{QStringLiteral("2"), QStringLiteral("或者"), kQty,
                                          QStringLiteral("大于或等于"), QStringLiteral("10")}));
    QCOMPARE(gridRow(*t, 4), (QStringList{QStringLiteral("4"), QString(), QString(), QString(), QString()}));

    // deleting asks first; No keeps it
    t->schemeList()->setCurrentRow(0);
    prompts.answerNo();
    t->m_deleteSchemeAction->trigger();
    QCOMPARE(prompts.entries().last().text, QStringLiteral("确定要删除方案 '常用' 吗?"));
    QCOMPARE(prompts.entries().last().title, QStringLiteral("用户确认"));
    QCOMPARE(t->schemeList()->count(), 1);
    prompts.answerYes();
    t->m_deleteSchemeAction->trigger();
    QCOMPARE(t->schemeList()->count(), 0);
    QVERIFY(CFilterConditions(m_book.db()).schemes(kForm).isEmpty());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
}

void tst_CChooseScreen::aSchemeWithACaptionTheListLacksLoads()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QVERIFY(CFilterConditions(m_book.db())
                .saveScheme(kForm, QStringLiteral("旧方案"), {row(QString(), QStringLiteral("已删列"), kEq, QStringLiteral("1"))})
                .ok);
    QStringList store;
    auto s = screen(&store);
    emit s->schemeList()->itemDoubleClicked(s->schemeList()->item(0));
    // the stale caption is named and left out, before anything runs
    QCOMPARE(prompts.lastText(), QStringLiteral("方案中的栏目「已删列」已不存在,已忽略"));
    QCOMPARE(gridRow(*s, 1), (QStringList{QStringLiteral("1"), QString(), QString(), QString(), QString()}));
    // a caller's store naming it is refused on 确定, and the dialog stays
    s->setLine(0, QString(), QStringLiteral("已删列"), kEq, QStringLiteral("1"));
    s->show();
    s->accept();
    QCOMPARE(prompts.lastText(), QStringLiteral("第 1 行的栏目「已删列」已不存在。"));
    QVERIFY(s->isVisible());
    QCOMPARE(s->result(), int(QDialog::Rejected));
    // a value its column cannot take, and a row left incomplete
    s->setLine(0, QString(), kQty, kEq, QStringLiteral("abc"));
    s->accept();
    QCOMPARE(prompts.lastText(), QStringLiteral("数量 的值 \"abc\" 不是数字"));
    s->setLine(0, QString(), kQty, QString(), QStringLiteral("3"));
    s->accept();
    QCOMPARE(prompts.lastText(), QStringLiteral("第 1 行的条件不完整：缺少比较关系。"));
    QCOMPARE(prompts.entries().last().title, QStringLiteral("过滤设置"));
    s->setLine(0, QString(), kQty, kEq, QStringLiteral("3"));
    s->accept();
    QVERIFY(!s->isVisible());
    QCOMPARE(s->m_strDisplay, QStringLiteral(" 数量:等于 3"));
    QVERIFY(CFilterConditions(m_book.db()).deleteScheme(kForm, QStringLiteral("旧方案")).ok);

    // a scheme saved with a comparison the list does not offer loads, and 确定 names its row
    QVERIFY(CFilterConditions(m_book.db())
                .saveScheme(kForm, QStringLiteral("旧方案"),
                            {row(QString(), kQty, kEq, QStringLiteral("1")),
                             row(QStringLiteral("同时"), kQty, QStringLiteral("约等于"), QStringLiteral("3"))})
                .ok);
    const auto dropScheme = qScopeGuard(
        [this] { QVERIFY(CFilterConditions(m_book.db()).deleteScheme(kForm, QStringLiteral("旧方案")).ok); });
    QStringList loaded;
    auto t = screen(&loaded);
    t->show();
    emit t->schemeList()->itemDoubleClicked(t->schemeList()->findItems(QStringLiteral("旧方案"), Qt::MatchExactly).value(0));
    QCOMPARE(gridRow(*t, 2).value(3), QStringLiteral("约等于"));
    t->accept();
    QCOMPARE(prompts.lastText(), QStringLiteral("第 2 行的比较关系「约等于」无法使用，请在列表中重新选择。"));
    QVERIFY(t->isVisible());
    QCOMPARE(t->result(), int(QDialog::Rejected));
}

void tst_CChooseScreen::aDatabaseErrorIsShownAndTheDialogStays()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    prompts.setDialogHandler([](QDialog *dialog) {
        auto *plan = qobject_cast<CAddPlan *>(dialog);
        plan->m_edit->setText(QStringLiteral("新方案"));
        plan->m_ok->click();
        return plan->result();
    });
    QVERIFY(CFilterConditions(m_book.db())
                .saveScheme(kForm, QStringLiteral("新方案"), {row(QString(), kQty, kEq, QStringLiteral("1"))})
                .ok);
    m_book.db().executeScript(QStringLiteral(
        "create function qv_test_refuse() returns trigger language plpgsql as $$\n"
        "begin raise exception '方案表只读'; end $$;\n"
        "create trigger qv_test_refuse before insert on sysfilterset for each row execute function qv_test_refuse();"));
    QStringList store;
    auto s = screen(&store);
    s->show();
    s->setLine(0, QString(), kName, kEq, QStringLiteral("a"));
    s->m_saveSchemeAction->trigger();
    m_book.db().executeScript(
        QStringLiteral("drop trigger qv_test_refuse on sysfilterset; drop function qv_test_refuse();"));
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("运行错误"));
    QVERIFY2(prompts.entries().last().text.contains(QStringLiteral("方案表只读")), qPrintable(prompts.lastText()));
    QVERIFY(s->isVisible());
    QCOMPARE(s->grid()->gridModel()->text(1, CChooseScreen::ColValue), QStringLiteral("a"));
    // the rollback kept the scheme as it was
    QCOMPARE(CFilterConditions(m_book.db()).loadScheme(kForm, QStringLiteral("新方案")),
             QList<Row>{row(QString(), kQty, kEq, QStringLiteral("1"))});
    QVERIFY(CFilterConditions(m_book.db()).deleteScheme(kForm, QStringLiteral("新方案")).ok);
}

namespace {
// The main window as far as the dialog calls it: the calendars it was asked for.
class CalendarFrame : public CFrameServices
{
public:
    RunResult RunCommand(const QString &) override { return RunResult::Done; }
    QWidget *PopupCalendar(const QString &dateText, const QPoint &, const QString &mode, QObject *target) override
    {
        calls << QStringList{dateText, mode, target ? target->metaObject()->className() : QString()};
        return nullptr;
    }
    void OpenBillByType(const QString &, const QString &) override {}
    void OpenUserReport(const QString &) override {}
    void RefreshStatusBar() override {}
    QList<QStringList> calls;
};
} // namespace

void tst_CChooseScreen::rightClickInTheValueOpensThePicker_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << QStringLiteral("日期") << QString() << QStringLiteral("20240105");
    QTest::newRow("material: its name") << QStringLiteral("物料名称") << QStringLiteral("CChooseGoods")
                                        << QStringLiteral("钢板");
    QTest::newRow("partner") << QStringLiteral("往来户") << QStringLiteral("CChooseSupply")
                             << QStringLiteral("甲方");
    QTest::newRow("other lookup") << QStringLiteral("仓库") << QStringLiteral("CBaseItemTree")
                                  << QStringLiteral("原料仓");
    QTest::newRow("no lookup") << kName << QString() << QStringLiteral("20240105");
}

void tst_CChooseScreen::rightClickInTheValueOpensThePicker()
{
    QV_REQUIRE_DB();
    QFETCH(QString, caption);
    QFETCH(QString, picker);
    QFETCH(QString, expected);
    CScriptedPrompts prompts;
    CalendarFrame frame;
    CFrameServices::setInstance(&frame);
    QStringList shown;
    prompts.setDialogHandler([&](QDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        if (auto *goods = qobject_cast<CChooseGoods *>(dialog)) {
            goods->m_strGoodsCode = QStringLiteral("0101001");
        } else if (auto *partner = qobject_cast<CChooseSupply *>(dialog)) {
            partner->m_strPartnerName = QStringLiteral("甲方");
        } else if (auto *item = qobject_cast<CBaseItemTree *>(dialog)) {
            item->m_strResultName = QStringLiteral("原料仓");
        }
        dialog->accept();
        return dialog->result();
    });
    QStringList store;
    auto s = screen(&store);
    s->setLine(0, QString(), caption, kEq, QStringLiteral("20240105"));
    s->show();
    CGridForm *grid = s->grid();
    const QModelIndex value = grid->gridModel()->index(1, CChooseScreen::ColValue);
    // the cursor stands elsewhere: the right click on the value takes it there
    grid->setCurrentIndex(grid->gridModel()->index(1, CChooseScreen::ColRelation));
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(value).center());
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, grid->visualRect(value).center());
    CFrameServices::setInstance(nullptr);
    QCOMPARE(shown, picker.isEmpty() ? QStringList{} : QStringList{picker});
    QCOMPARE(grid->gridModel()->text(1, CChooseScreen::ColValue), expected);
    // a date: the calendar writes eight digits into the grid's current cell
    QCOMPARE(frame.calls.size(), caption == QStringLiteral("日期") ? 1 : 0);
    if (!frame.calls.isEmpty()) {
        QCOMPARE(frame.calls.first(), (QStringList{QStringLiteral("20240105"), QStringLiteral("1"),
                                                   QStringLiteral("CGridForm")}));
    }
    QCOMPARE(prompts.count(CPrompts::Kind::Warning) + prompts.count(CPrompts::Kind::Error), 0);
}

QTEST_MAIN(tst_CChooseScreen)
#include "tst_CChooseScreen.moc"
