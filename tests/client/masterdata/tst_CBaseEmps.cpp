#include "CBaseEmps.h"
#include "CBaseItem.h"
#include "CBaseItemtype.h"
#include "CBaseSubTypeMod.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The organisation view on a real book: the tree and the lists, a line through the modes "0",
// "1" and "2" as a user drives it, the department commands and the picker, answered by the
// scripted prompts.
class tst_CBaseEmps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTreeFullListAndToolbar();
    void departmentAndSearchFillTheList_data();
    void departmentAndSearchFillTheList();
    void newLineThroughTheModes();
    void editedLineAndCancel();
    void takenCodeIsReplacedAndTheLineStays();
    void deleteEmployee();
    void departmentCommands();
    void departmentPickerAndDropDown();

private:
    QString column(const char *caption) const; // the column's cells over the data rows
    QString stored(const QString &code);       // "name:department code" of an employee
    void select(const QString &code) { m_view->tree()->setCurrentItem(m_view->itemOf(code)); }
    QString run(CBaseEmps::Command c);
    void type(const char *caption, const QString &text);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    std::unique_ptr<CScriptedPrompts> m_prompts;
    std::unique_ptr<CBaseEmps> m_view;
};

void tst_CBaseEmps::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_empsview"));
}

void tst_CBaseEmps::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from kcrkd1; delete from fkd1; delete from lszyzd; delete from lsbmzd;
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '生产部'), ('0101', '车间'), ('02', '销售部'), ('03', '财务部');
insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh) values
    ('001', '张三', '01'), ('002', 'Anna', '0101'), ('003', '李四', '02'), ('004', '王五', ''), ('005', '赵六', '02');
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_view = std::make_unique<CBaseEmps>(CFormContext());
}

void tst_CBaseEmps::cleanup()
{
    m_view.reset();
    m_prompts.reset();
    m_app.reset();
}

QString tst_CBaseEmps::column(const char *caption) const
{
    const CGridModel *model = m_view->grid()->gridModel();
    const int col = model->findCol(QString::fromUtf8(caption));
    QStringList cells;
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        cells << model->text(r, col).trimmed();
    }
    return cells.join(QLatin1Char(','));
}

QString tst_CBaseEmps::stored(const QString &code)
{
    return m_book.db()
        .scalar(QStringLiteral("select lszyzd_mc || ':' || lszyzd_bmbh from lszyzd where lszyzd_bh = ?"), {code})
        .toString();
}

QString tst_CBaseEmps::run(CBaseEmps::Command c)
{
    m_prompts->clear();
    m_view->action(c)->trigger();
    return m_prompts->lastText();
}

void tst_CBaseEmps::type(const char *caption, const QString &text)
{
    CGridModel *model = m_view->grid()->gridModel();
    model->setText(model->row(), model->findCol(QString::fromUtf8(caption)), text);
}

void tst_CBaseEmps::opensWithTreeFullListAndToolbar()
{
    CBaseEmps &v = *m_view;
    QCOMPARE(v.windowTitle(), QStringLiteral("组织机构"));
    QCOMPARE(v.rootItem()->text(0), QStringLiteral("部门"));
    QCOMPARE(v.rootItem()->childCount(), 3);
    QCOMPARE(v.itemOf(QStringLiteral("0101"))->parent(), v.itemOf(QStringLiteral("01")));
    QCOMPARE(v.itemOf(QStringLiteral("0101"))->text(0), QStringLiteral("0101 车间"));
    QCOMPARE(column("编号"), QStringLiteral("001,002,003,004,005"));
    QCOMPARE(column("部门"), QStringLiteral("生产部,车间,销售部,,销售部"));
    QCOMPARE(v.departmentList(), QStringLiteral("|生产部|车间|销售部|财务部"));
    QCOMPARE(v.editMode(), QStringLiteral("0"));
    QCOMPARE(v.departmentButton()->popupMode(), QToolButton::MenuButtonPopup);
    QStringList texts;
    for (QAction *a : v.toolBar()->actions()) {
        auto *button = qobject_cast<QToolButton *>(v.toolBar()->widgetForAction(a));
        texts << (a->isSeparator() ? QStringLiteral("|") : button ? button->text() : a->text());
    }
    QCOMPARE(texts.join(QLatin1Char(' ')), QStringLiteral("部门 | 保存 取消 | 编辑 增行 删除 | 导出"));
    // built, though no button reaches it
    QVERIFY(v.action(CBaseEmps::AddDepartment));
    QVERIFY(!v.toolBar()->actions().contains(v.action(CBaseEmps::AddDepartment)));
    QVERIFY(!v.action(CBaseEmps::Save)->isEnabled());
    QVERIFY(!v.action(CBaseEmps::Cancel)->isEnabled());
    QVERIFY(v.action(CBaseEmps::AddLine)->isEnabled());
}

void tst_CBaseEmps::departmentAndSearchFillTheList_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("searched"); // after the selection; empty: none
    QTest::addColumn<QString>("listed");
    QTest::newRow("department and its sub-department") << "01"
                                                       << ""
                                                       << "001,002";
    QTest::newRow("root: those without a department") << ""
                                                      << ""
                                                      << "004";
    QTest::newRow("search spans departments, ignores case") << "03"
                                                            << "aNN"
                                                            << "002";
    QTest::newRow("search by code") << "03"
                                    << "00"
                                    << "001,002,003,004,005";
}

void tst_CBaseEmps::departmentAndSearchFillTheList()
{
    QFETCH(QString, department);
    QFETCH(QString, searched);
    QFETCH(QString, listed);
    select(department);
    if (!searched.isEmpty()) {
        m_view->searchEdit()->setText(searched);
        m_view->searchButton()->click();
    }
    QCOMPARE(column("编号"), listed);
    QCOMPARE(m_view->grid()->gridModel()->editable(), false);
}

void tst_CBaseEmps::newLineThroughTheModes()
{
    CBaseEmps &v = *m_view;
    CGridModel *model = v.grid()->gridModel();
    // no department chosen yet: 增行 does nothing
    QCOMPARE(run(CBaseEmps::AddLine), QString());
    QCOMPARE(model->rows(), 6);

    select(QStringLiteral("02"));
    QCOMPARE(run(CBaseEmps::AddLine), QString());
    QCOMPARE(v.editMode(), QStringLiteral("1"));
    QCOMPARE(column("编号"), QStringLiteral("003,005,006"));
    QCOMPARE(column("部门"), QStringLiteral("销售部,销售部,销售部"));
    QCOMPARE(model->row(), 3);
    QCOMPARE(model->col(), model->findCol(QStringLiteral("姓名")));
    QVERIFY(!model->colReadOnly(model->findCol(QStringLiteral("编号"))));
    QVERIFY(v.action(CBaseEmps::Save)->isEnabled());
    QVERIFY(!v.action(CBaseEmps::AddLine)->isEnabled());
    QVERIFY(!v.action(CBaseEmps::Edit)->isEnabled());

    // the cursor stays on the line being entered
    bool cancel = false;
    emit v.grid()->beforeRowColChange(3, 2, 1, 2, cancel);
    QVERIFY(cancel);
    cancel = false;
    emit v.grid()->beforeRowColChange(3, 2, 3, 4, cancel);
    QVERIFY(!cancel);

    // the name is tested by its caption, whichever cell is current
    model->setCol(model->findCol(QStringLiteral("电话")));
    QCOMPARE(run(CBaseEmps::Save), QStringLiteral("姓名不能为空"));
    QCOMPARE(m_prompts->entries().last().title, QStringLiteral("提示"));
    QCOMPARE(v.editMode(), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("006")), QString());

    type("姓名", QStringLiteral("钱七"));
    type("电话", QStringLiteral("139"));
    QCOMPARE(run(CBaseEmps::Save), QString());
    QCOMPARE(v.editMode(), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("006")), QStringLiteral("钱七:02"));
    QVERIFY(!model->editable());
}

void tst_CBaseEmps::editedLineAndCancel()
{
    CBaseEmps &v = *m_view;
    CGridModel *model = v.grid()->gridModel();
    select(QStringLiteral("02"));
    model->setRow(2);
    QCOMPARE(run(CBaseEmps::Edit), QString());
    QCOMPARE(v.editMode(), QStringLiteral("2"));
    QVERIFY(model->colReadOnly(model->findCol(QStringLiteral("编号"))));
    type("姓名", QString());
    QCOMPARE(run(CBaseEmps::Save), QStringLiteral("码表内容不能为空"));
    QCOMPARE(v.editMode(), QStringLiteral("2"));
    type("姓名", QStringLiteral("赵六六"));
    type("部门", QStringLiteral("财务部"));
    QCOMPARE(run(CBaseEmps::Save), QString());
    QCOMPARE(stored(QStringLiteral("005")), QStringLiteral("赵六六:03"));

    // 取消 drops an unsaved line and lists the department again
    QCOMPARE(run(CBaseEmps::AddLine), QString());
    QCOMPARE(run(CBaseEmps::Cancel), QString());
    QCOMPARE(v.editMode(), QStringLiteral("0"));
    QCOMPARE(column("编号"), QStringLiteral("003"));
    // so does another department
    QCOMPARE(run(CBaseEmps::AddLine), QString());
    select(QStringLiteral("03"));
    QCOMPARE(v.editMode(), QStringLiteral("0"));
    QCOMPARE(column("编号"), QStringLiteral("005"));
    QCOMPARE(stored(QStringLiteral("006")), QString());
}

void tst_CBaseEmps::takenCodeIsReplacedAndTheLineStays()
{
    CBaseEmps &v = *m_view;
    select(QStringLiteral("03"));
    QCOMPARE(run(CBaseEmps::AddLine), QString());
    type("姓名", QStringLiteral("钱七"));
    // another user stores the same code meanwhile
    m_book.db().execute(QStringLiteral("insert into lszyzd (lszyzd_bh, lszyzd_mc) values ('006', '孙八')"));
    QCOMPARE(run(CBaseEmps::Save), QStringLiteral("编号 006 已被占用,已改为 007,请再次保存。"));
    QCOMPARE(v.editMode(), QStringLiteral("1"));
    QCOMPARE(column("编号"), QStringLiteral("007"));
    QCOMPARE(run(CBaseEmps::Save), QString());
    QCOMPARE(stored(QStringLiteral("007")), QStringLiteral("钱七:03"));
}

void tst_CBaseEmps::deleteEmployee()
{
    CBaseEmps &v = *m_view;
    CGridModel *model = v.grid()->gridModel();
    select(QStringLiteral("03")); // no employees: the command is disabled, and says why when run
    QVERIFY(!v.action(CBaseEmps::Delete)->isEnabled());
    v.runCommand(CBaseEmps::Delete);
    QCOMPARE(m_prompts->lastText(), QStringLiteral("未选择记录"));

    // an unsaved line is only dropped
    QCOMPARE(run(CBaseEmps::AddLine), QString());
    QCOMPARE(run(CBaseEmps::Delete), QString());
    QCOMPARE(v.editMode(), QStringLiteral("0"));
    QCOMPARE(model->rows(), 1);

    select(QStringLiteral("02"));
    model->setRow(1);
    m_prompts->answerNo();
    QCOMPARE(run(CBaseEmps::Delete), QStringLiteral("确定要删除该职员记录吗?"));
    QCOMPARE(stored(QStringLiteral("003")), QStringLiteral("李四:02"));

    m_book.db().execute(QStringLiteral("insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_jsrbh) "
                                       "values (1, 'W1', '20260101', '003')"));
    QCOMPARE(run(CBaseEmps::Delete), QStringLiteral("该项目已在系统中使用,不能删除!"));
    QCOMPARE(m_prompts->count(CPrompts::Kind::Question), 0); // refused at once
    QCOMPARE(column("编号"), QStringLiteral("003,005"));

    model->setRow(2);
    m_prompts->answerYes();
    QCOMPARE(run(CBaseEmps::Delete), QStringLiteral("确定要删除该职员记录吗?"));
    QCOMPARE(column("编号"), QStringLiteral("003"));
    QCOMPARE(stored(QStringLiteral("005")), QString());
}

void tst_CBaseEmps::departmentCommands()
{
    CBaseEmps &v = *m_view;
    QString typedCode;
    m_prompts->setDialogHandler([&](QDialog *d) {
        if (auto *sub = qobject_cast<CBaseSubTypeMod *>(d)) {
            sub->m_code->setText(typedCode);
            sub->m_name->setText(QStringLiteral("质检部"));
            sub->m_ok->click();
        } else if (auto *rename = qobject_cast<CBaseItemtype *>(d)) {
            rename->m_name->setText(QStringLiteral("营销部"));
            rename->m_ok->click();
        }
        return d->result();
    });

    select(QStringLiteral("02"));
    QCOMPARE(run(CBaseEmps::AddSubDepartment), QStringLiteral("该类已存在部门信息,不能增加下级分类"));
    QCOMPARE(m_prompts->count(CPrompts::Kind::Dialog), 0);

    // the root takes a top department
    select(QString());
    typedCode = QStringLiteral("04");
    QCOMPARE(run(CBaseEmps::AddSubDepartment), QString());
    QVERIFY(v.itemOf(QStringLiteral("04")));
    QVERIFY(v.departmentList().endsWith(QStringLiteral("|质检部")));

    select(QStringLiteral("02"));
    QCOMPARE(run(CBaseEmps::RenameDepartment), QString());
    QCOMPARE(v.itemOf(QStringLiteral("02"))->text(0), QStringLiteral("02 营销部"));
    QCOMPARE(column("部门"), QStringLiteral("营销部,营销部"));

    // refusals in order, each before any question
    const struct
    {
        const char *code;
        const char *message;
    } refusals[] = {{"01", "该类包含下级类别,不能删除!"}, {"02", "该部门存在职员信息,不能删除!"}};
    for (const auto &r : refusals) {
        select(QString::fromLatin1(r.code));
        QCOMPARE(run(CBaseEmps::DeleteDepartment), QString::fromUtf8(r.message));
        QCOMPARE(m_prompts->count(CPrompts::Kind::Question), 0);
        QCOMPARE(m_prompts->entries().last().title, QStringLiteral("警告"));
    }
    select(QStringLiteral("03"));
    m_prompts->answerNo();
    QCOMPARE(run(CBaseEmps::DeleteDepartment), QStringLiteral("确定删除部门信息吗?"));
    QVERIFY(v.itemOf(QStringLiteral("03")));
    m_prompts->answerYes();
    run(CBaseEmps::DeleteDepartment);
    QVERIFY(!v.itemOf(QStringLiteral("03")));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from lsbmzd where lsbmzd_bh = '03'")).toInt(), 0);
    QVERIFY(!v.departmentList().contains(QStringLiteral("财务部")));
}

void tst_CBaseEmps::departmentPickerAndDropDown()
{
    CBaseEmps &v = *m_view;
    CGridModel *model = v.grid()->gridModel();
    const int deptCol = model->findCol(QStringLiteral("部门"));
    m_prompts->setDialogHandler([&](QDialog *d) {
        auto *picker = qobject_cast<CBaseItem *>(d);
        if (!picker) {
            return 0;
        }
        CGridModel *list = picker->m_grid->gridModel();
        list->setRow(list->findRow(QStringLiteral("财务部"), 1, list->findCol(QStringLiteral("名称")), true, true));
        picker->OnSelect();
        return d->result();
    });
    auto rightClick = [&] { emit v.grid()->mouseDown(Qt::RightButton, 0, 0); };

    // browsing: no picker, no editing
    select(QStringLiteral("02"));
    model->setRow(1);
    model->setCol(deptCol);
    rightClick();
    QCOMPARE(m_prompts->count(CPrompts::Kind::Dialog), 0);
    bool cancel = false;
    emit v.grid()->beforeEdit(1, deptCol, cancel);
    QVERIFY(cancel);

    QCOMPARE(run(CBaseEmps::Edit), QString());
    model->setCol(deptCol);
    cancel = false;
    emit v.grid()->beforeEdit(1, deptCol, cancel);
    QVERIFY(!cancel);
    rightClick();
    QCOMPARE(m_prompts->count(CPrompts::Kind::Dialog), 1);
    QCOMPARE(model->text(1, deptCol), QStringLiteral("财务部"));
    // not on another column
    model->setCol(model->findCol(QStringLiteral("姓名")));
    model->setText(1, deptCol, QStringLiteral("销售部"));
    rightClick();
    QCOMPARE(model->text(1, deptCol), QStringLiteral("销售部"));
}

QTEST_MAIN(tst_CBaseEmps)
#include "tst_CBaseEmps.moc"
