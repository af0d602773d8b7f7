#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CSysFieldShow.h"
#include "CSysFieldShowService.h"
#include "CTestBook.h"
#include "CVSFlexGrid.h"

#include <QPushButton>
#include <QtTest>

using Column = CSysFieldShowService::Column;

// The column-configuration dialog and its service against a real book: which columns are listed,
// what a save writes (every listed row, nothing else), the form's grid following at once, keys
// that must not change a box, and a failing save that keeps the dialog open.
class tst_CSysFieldShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listsTheConfigurableGridColumnsInOrder();
    void anEmptyNameListsNothing();
    void saveWritesEveryListedRowAndNothingElse();
    void clearedBoxHidesTheColumnForLaterOpenings();
    void aFailingRowStopsTheSaveThere();

    void dialogShowsTheList();
    void mouseClickTogglesAndSaveApplies();
    void keysNeverChangeABox_data();
    void keysNeverChangeABox();
    void quitChangesNothing();
    void failedSaveKeepsTheDialogOpen();

private:
    QList<int> shownInBook(); // 显示 of 顺序 1..5 of the grid rows
    int updatesLogged();
    QModelIndex cellIndex(CSysFieldShow &dialog, int row, int col);
    QPoint checkPoint(CSysFieldShow &dialog, int row);

    CTestBook m_book;
    CGridModel m_owner; // the form's grid: column i is the dictionary's 顺序 i
};

namespace {

const QString kTable = QStringLiteral("测试列配置");

} // namespace

void tst_CSysFieldShow::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_csysfieldshow"));
    // every update of the dictionary is logged, to see which rows a save touches
    m_book.db().executeScript(QStringLiteral(R"(
create table test_tbcolumn_log (表名 varchar(50), 表头 smallint, 顺序 integer);
create function test_tbcolumn_log() returns trigger language plpgsql as $$
begin
    insert into test_tbcolumn_log values (new.表名, new.表头, new.顺序);
    return new;
end $$;
create trigger test_tbcolumn_log after update on sys_tbcolumn for each row execute function test_tbcolumn_log();
)"));
}

void tst_CSysFieldShow::init()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from sys_tbcolumn where 表名 in (?, ?)"), {kTable, QStringLiteral("别的表")});
    // 顺序 3 is 不控 (never listed); a header row shares 顺序 2; another table shares the numbers
    db.executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 显示, 不控) values
    ('测试列配置', 'cs_wlbh', '物料编号', 'S', 1, 0, 1, 0),
    ('测试列配置', 'cs_wlmc', '物料名称', 'S', 2, 0, 1, 0),
    ('测试列配置', 'cs_fid',  'fid',      'S', 3, 0, 0, 1),
    ('测试列配置', 'cs_sl',   '数量',     'N', 4, 0, 0, 0),
    ('测试列配置', 'cs_je',   '金额',     'NJ', 5, 0, 1, 0),
    ('测试列配置', 'cs_djbh', '单据编号', 'S', 2, 1, 1, 0),
    ('别的表',     'bt_a',    '甲',       'S', 1, 0, 1, 0),
    ('别的表',     'bt_b',    '乙',       'S', 2, 0, 0, 0);
delete from test_tbcolumn_log;
)"));
    m_owner.setCols(6);
    m_owner.setFixedRows(1);
    m_owner.setRows(3);
    for (int c = 0; c < 6; ++c) {
        m_owner.setColHidden(c, false);
    }
    m_owner.setColHidden(4, true); // as the form opened it: 数量 not shown
}

void tst_CSysFieldShow::cleanupTestCase()
{
    m_book.drop();
}

QList<int> tst_CSysFieldShow::shownInBook()
{
    QList<int> shown;
    CRecordset rs = m_book.db().query(
        QStringLiteral("select 显示 from sys_tbcolumn where 表名 = ? and 表头 = 0 order by 顺序"), {kTable});
    while (rs.next()) {
        shown << rs.value(0).toInt();
    }
    return shown;
}

int tst_CSysFieldShow::updatesLogged()
{
    return m_book.db().scalar(QStringLiteral("select count(*) from test_tbcolumn_log")).toInt();
}

// ---------------------------------------------------------------- the service

void tst_CSysFieldShow::listsTheConfigurableGridColumnsInOrder()
{
    const auto loaded = CSysFieldShowService(m_book.db()).load(kTable);
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    const QList<Column> expected{{QStringLiteral("物料编号"), true, 1},
                                 {QStringLiteral("物料名称"), true, 2},
                                 {QStringLiteral("数量"), false, 4},
                                 {QStringLiteral("金额"), true, 5}};
    QCOMPARE(loaded.value, expected);
}

void tst_CSysFieldShow::anEmptyNameListsNothing()
{
    const auto loaded = CSysFieldShowService(m_book.db()).load(QString());
    QVERIFY(loaded.ok);
    QVERIFY(loaded.value.isEmpty());
    QCOMPARE(CSysFieldShowService(m_book.db()).load(QStringLiteral("无此表")).value.size(), 0);
}

void tst_CSysFieldShow::saveWritesEveryListedRowAndNothingElse()
{
    CSysFieldShowService service(m_book.db());
    const QList<Column> columns = service.load(kTable).value;
    const CResult saved = service.save(kTable, columns, &m_owner);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(updatesLogged(), 4); // unchanged rows are written too
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select count(*) from test_tbcolumn_log where 表名 <> ? or 表头 <> 0 "
                                        "or 顺序 = 3"),
                         {kTable})
                 .toInt(),
             0);
    QCOMPARE(shownInBook(), (QList<int>{1, 1, 0, 0, 1}));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select 显示 from sys_tbcolumn where 表名 = '别的表' and 顺序 = 2")).toInt(),
             0);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(m_owner.colHidden(c), c == 4);
    }
}

void tst_CSysFieldShow::clearedBoxHidesTheColumnForLaterOpenings()
{
    CDatabase &db = m_book.db();
    // a book whose counter trigger is off: only the save's own word tells the kept dictionary
    db.executeScript(QStringLiteral("alter table sys_tbcolumn disable trigger sys_tbcolumn_changed"));
    auto shownOf = [&](int order) {
        for (const CColumnDef &d : CColumnDictionary::shared().columns(db, kTable, CColumnDictionary::Part::Grid)) {
            if (d.order == order) {
                return d.shown;
            }
        }
        return false;
    };
    QVERIFY(shownOf(2));
    QVERIFY(!shownOf(4));

    CSysFieldShowService service(db);
    QList<Column> columns = service.load(kTable).value;
    columns[1].shown = false; // 物料名称
    columns[2].shown = true;  // 数量
    const CResult saved = service.save(kTable, columns, &m_owner);
    db.executeScript(QStringLiteral("alter table sys_tbcolumn enable trigger sys_tbcolumn_changed"));
    QVERIFY2(saved.ok, qPrintable(saved.message));

    QCOMPARE(shownInBook(), (QList<int>{1, 0, 0, 1, 1}));
    QVERIFY(m_owner.colHidden(2));
    QVERIFY(!m_owner.colHidden(4));
    QVERIFY(!shownOf(2)); // the next opening of the form reads the new choice
    QVERIFY(shownOf(4));
    QCOMPARE(service.load(kTable).value.at(1).shown, false);
}

void tst_CSysFieldShow::aFailingRowStopsTheSaveThere()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
create function test_refuse_order4() returns trigger language plpgsql as $$
begin
    if new.顺序 = 4 and new.表头 = 0 then
        raise exception '列配置已被锁定';
    end if;
    return new;
end $$;
create trigger test_refuse_order4 before update on sys_tbcolumn for each row execute function test_refuse_order4();
)"));
    CSysFieldShowService service(db);
    QList<Column> columns = service.load(kTable).value;
    for (Column &c : columns) {
        c.shown = !c.shown;
    }
    const CResult saved = service.save(kTable, columns, &m_owner);
    db.executeScript(QStringLiteral("drop trigger test_refuse_order4 on sys_tbcolumn; drop function test_refuse_order4();"));
    QVERIFY(!saved.ok);
    QCOMPARE(saved.message, QStringLiteral("列配置已被锁定"));
    // rows before the failure keep their new choice, in the book and in the form's grid
    QCOMPARE(shownInBook(), (QList<int>{0, 0, 0, 0, 1}));
    QVERIFY(m_owner.colHidden(1));
    QVERIFY(m_owner.colHidden(2));
    QVERIFY(m_owner.colHidden(4));
    QVERIFY(!m_owner.colHidden(5));
}

// ---------------------------------------------------------------- the dialog

QModelIndex tst_CSysFieldShow::cellIndex(CSysFieldShow &dialog, int row, int col)
{
    return dialog.m_grid->model()->index(row, col);
}

// A point inside the check box of a row's 显示 cell: the check indicator as the view's style
// places it in that cell.
QPoint tst_CSysFieldShow::checkPoint(CSysFieldShow &dialog, int row)
{
    CVSFlexGrid *grid = dialog.m_grid;
    const QModelIndex index = cellIndex(dialog, row, 2);
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.displayAlignment = Qt::Alignment(grid->model()->data(index, Qt::TextAlignmentRole).toInt());
    const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
    return box.isValid() && cell.intersects(box) ? box.center() : cell.center();
}

void tst_CSysFieldShow::dialogShowsTheList()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("列配置"));
    QCOMPARE(dialog.saveButton()->text(), QStringLiteral("保存"));
    QCOMPARE(dialog.quitButton()->text(), QStringLiteral("退出"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const CGridModel *grid = dialog.m_grid->gridModel();
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->cols(), 4);
    QCOMPARE(grid->text(0, 0), QStringLiteral("序号"));
    QCOMPARE(grid->text(0, 1), QStringLiteral("显示名"));
    QCOMPARE(grid->colWidth(1), 2200);
    QVERIFY(grid->isCheckCol(2));
    QVERIFY(grid->colHidden(3));
    const QStringList captions{QStringLiteral("物料编号"), QStringLiteral("物料名称"), QStringLiteral("数量"),
                               QStringLiteral("金额")};
    const QStringList shown{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
    const QStringList orders{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(grid->text(i + 1, 0), QString::number(i + 1));
        QCOMPARE(grid->text(i + 1, 1), captions[i]);
        QCOMPARE(grid->text(i + 1, 2), shown[i]);
        QCOMPARE(grid->text(i + 1, 3), orders[i]);
    }
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CSysFieldShow::mouseClickTogglesAndSaveApplies()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const CGridModel *grid = dialog.m_grid->gridModel();

    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 1)); // 物料编号 off
    QCOMPARE(grid->text(1, 2), QStringLiteral("0"));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 3)); // 数量 on
    QCOMPARE(grid->text(3, 2), QStringLiteral("1"));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 2)); // 物料名称 off and on
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 2));
    QCOMPARE(grid->text(2, 2), QStringLiteral("1"));
    QCOMPARE(updatesLogged(), 0); // nothing stored before 保存

    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(shownInBook(), (QList<int>{0, 1, 0, 1, 1}));
    QCOMPARE(updatesLogged(), 4);
    QVERIFY(m_owner.colHidden(1));
    QVERIFY(!m_owner.colHidden(2));
    QVERIFY(!m_owner.colHidden(4));
    QVERIFY(!m_owner.colHidden(5));
}

void tst_CSysFieldShow::keysNeverChangeABox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ");
    QTest::newRow("select") << int(Qt::Key_Select) << QString();
    QTest::newRow("digit 0") << int(Qt::Key_0) << QStringLiteral("0");
    QTest::newRow("digit 1") << int(Qt::Key_1) << QStringLiteral("1");
    QTest::newRow("delete") << int(Qt::Key_Delete) << QString();
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString();
    QTest::newRow("F2 then a digit") << int(Qt::Key_F2) << QString();
    QTest::newRow("return") << int(Qt::Key_Return) << QString();
    QTest::newRow("a letter") << int(Qt::Key_A) << QStringLiteral("a");
}

void tst_CSysFieldShow::keysNeverChangeABox()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CVSFlexGrid *view = dialog.m_grid;
    const CGridModel *grid = view->gridModel();
    view->setFocus();
    const QStringList before{grid->text(1, 1), grid->text(1, 2), grid->text(3, 2)};
    for (const int row : {1, 3}) {
        for (const int col : {1, 2}) {
            view->setCurrentIndex(cellIndex(dialog, row, col));
            QTest::keyClick(view, Qt::Key(key), {}, -1);
            if (!typed.isEmpty()) {
                QTest::keyClicks(view, typed);
            }
            if (key == Qt::Key_F2) {
                QTest::keyClicks(view, QStringLiteral("0"));
                QTest::keyClick(view, Qt::Key_Return);
            }
            if (QWidget *editor = QApplication::focusWidget(); editor && editor != view) {
                QTest::keyClicks(editor, QStringLiteral("0"));
                QTest::keyClick(editor, Qt::Key_Return);
            }
        }
    }
    QCOMPARE((QStringList{grid->text(1, 1), grid->text(1, 2), grid->text(3, 2)}), before);
    QVERIFY(dialog.isVisible());
    QCOMPARE(updatesLogged(), 0);
}

void tst_CSysFieldShow::quitChangesNothing()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 1));
    QCOMPARE(dialog.m_grid->gridModel()->text(1, 2), QStringLiteral("0"));
    QTest::mouseClick(dialog.quitButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(updatesLogged(), 0);
    QCOMPARE(shownInBook(), (QList<int>{1, 1, 0, 0, 1}));
    QVERIFY(!m_owner.colHidden(1));
}

void tst_CSysFieldShow::failedSaveKeepsTheDialogOpen()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 1));

    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("alter table sys_tbcolumn rename to sys_tbcolumn_away"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    db.executeScript(QStringLiteral("alter table sys_tbcolumn_away rename to sys_tbcolumn"));

    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("运行错误"));
    QVERIFY2(prompts.lastText().contains(QStringLiteral("sys_tbcolumn")), qPrintable(prompts.lastText()));
    QVERIFY(!prompts.lastText().startsWith(QStringLiteral("ERROR")));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.m_grid->gridModel()->text(1, 2), QStringLiteral("0")); // the choice is still there
    QVERIFY(!m_owner.colHidden(1));

    // once the book answers again, the same dialog saves
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shownInBook(), (QList<int>{0, 1, 0, 0, 1}));
    QVERIFY(m_owner.colHidden(1));
}

QTEST_MAIN(tst_CSysFieldShow)
#include "tst_CSysFieldShow.moc"
