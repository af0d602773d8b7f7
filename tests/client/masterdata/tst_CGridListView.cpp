#include "CBaseFZ.h"
#include "CBaseItemtype.h"
#include "CBaseMB.h"
#include "CBaseStock.h"
#include "CBaseUnits.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

// The four grid-edited lists on a real book: they differ only by their setup, so one table of
// cases drives them through the edit states, the saves and the deletes.
class tst_CGridListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enablingFollowsTheState_data();
    void enablingFollowsTheState();
    void addSavesTheLineAndAnswersATakenCode_data();
    void addSavesTheLineAndAnswersATakenCode();
    void renameChangesOnlyTheName();
    void pendingLineHoldsTheCursorAndGoesWithAnotherCategory();
    void deleteDropsAnUnsavedLineAndRefusesAUsedEntry();
    void enableReloadsOnlyWhenTheFlagChanged();
    void addCategoryOpensTheCategoryDialog();

private:
    std::unique_ptr<CGridListView> open(const QString &view);
    static QString enabled(const CGridListView &v);
    static QString column(const CGridListView &v, const QString &caption);
    static void select(CGridListView &v, const QString &code);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    CScriptedPrompts m_prompts;
};

void tst_CGridListView::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_gridlists"));
}

void tst_CGridListView::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from kcrkd1; delete from lswlzd; delete from lsmb; delete from lsmblb; delete from lsfzzlzd;
delete from lsckzd; delete from lsjldw;
insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('01', '颜色'), ('02', '尺码');
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('001', '01', '红'), ('002', '02', 'XL');
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values ('001', '01', '现金'), ('002', '', '杂项');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('001', '原料仓'), ('002', '成品仓');
insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('001', '个'), ('002', '箱');
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_prompts.clear();
    m_prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    CPrompts::setInstance(&m_prompts);
}

void tst_CGridListView::cleanup()
{
    CPrompts::setInstance(nullptr);
    m_app.reset();
}

std::unique_ptr<CGridListView> tst_CGridListView::open(const QString &view)
{
    std::unique_ptr<CGridListView> v;
    if (view == QLatin1String("CBaseStock")) {
        v = std::make_unique<CBaseStock>(CFormContext());
    } else if (view == QLatin1String("CBaseUnits")) {
        v = std::make_unique<CBaseUnits>(CFormContext());
    } else if (view == QLatin1String("CBaseFZ")) {
        v = std::make_unique<CBaseFZ>(CFormContext());
    } else {
        v = std::make_unique<CBaseMB>(CFormContext());
    }
    return v;
}

QString tst_CGridListView::enabled(const CGridListView &v)
{
    QStringList on;
    for (QAction *a : v.toolBar()->actions()) {
        if (a->isEnabled()) {
            on << a->text();
        }
    }
    return on.join(QLatin1Char(','));
}

QString tst_CGridListView::column(const CGridListView &v, const QString &caption)
{
    const CGridModel *model = v.grid()->gridModel();
    const int col = model->findCol(caption);
    QStringList cells;
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        cells << model->text(r, col);
    }
    return cells.join(QLatin1Char(','));
}

void tst_CGridListView::select(CGridListView &v, const QString &code)
{
    if (!v.tree()) {
        return;
    }
    for (QTreeWidgetItemIterator it(v.tree()); *it; ++it) {
        if ((*it)->data(0, CGridListView::CodeRole).toString() == code) {
            v.tree()->setCurrentItem(*it);
            return;
        }
    }
    QFAIL("no such category");
}

void tst_CGridListView::enablingFollowsTheState_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("browsing");
    QTest::addColumn<QString>("adding");
    QTest::addColumn<QString>("renaming");
    QTest::newRow("warehouses") << "CBaseStock"
                                << ""
                                << "编辑,新增,删除,启用,禁用"
                                << "保存,取消,编辑,删除"
                                << "保存,取消,编辑,删除";
    QTest::newRow("units: edit only while browsing") << "CBaseUnits"
                                                     << ""
                                                     << "编辑,新增,删除,启用,禁用"
                                                     << "保存,取消,删除"
                                                     << "保存,取消,删除";
    QTest::newRow("auxiliary data") << "CBaseFZ"
                                    << "01"
                                    << "编辑,增行,删行"
                                    << "保存,取消"
                                    << "保存,取消";
    QTest::newRow("code tables: no handler for deleting a category") << "CBaseMB"
                                                                     << "01"
                                                                     << "保存,取消,编辑,增加码表类别,增行,删行"
                                                                     << "保存,取消,编辑,增加码表类别,删行"
                                                                     << "保存,取消,编辑,增加码表类别,删行";
}

void tst_CGridListView::enablingFollowsTheState()
{
    QFETCH(QString, view);
    QFETCH(QString, category);
    auto v = open(view);
    select(*v, category);
    v->grid()->gridModel()->setRow(1);
    v->updateActions();
    QCOMPARE(v->state(), QStringLiteral("0"));
    QTEST(enabled(*v), "browsing");
    v->runCommand(v->tree() ? CGridListView::AddRow : CGridListView::New);
    QCOMPARE(v->state(), QStringLiteral("1"));
    QVERIFY(v->hasUnsavedInput());
    QTEST(enabled(*v), "adding");
    v->runCommand(CGridListView::Cancel);
    QCOMPARE(v->state(), QStringLiteral("0"));
    v->grid()->gridModel()->setRow(1);
    v->runCommand(CGridListView::Edit);
    QCOMPARE(v->state(), QStringLiteral("2"));
    QTEST(enabled(*v), "renaming");
}

void tst_CGridListView::addSavesTheLineAndAnswersATakenCode_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("codeCaption");
    QTest::addColumn<QString>("nameCaption");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<QString>("stored"); // table:code column:name column:category column
    QTest::newRow("warehouses") << "CBaseStock"
                                << ""
                                << "仓库编号"
                                << "仓库名称"
                                << "内容不能为空"
                                << "lsckzd:lsckzd_bh:lsckzd_mc:''";
    QTest::newRow("units") << "CBaseUnits"
                           << ""
                           << "编号"
                           << "名称"
                           << "内容不能为空"
                           << "lsjldw:lsjldw_bh:lsjldw_mc:''";
    QTest::newRow("auxiliary data under the root") << "CBaseFZ"
                                                   << ""
                                                   << "编号"
                                                   << "名称"
                                                   << "内容不能为空"
                                                   << "lsfzzlzd:lsfzzlzd_bh:lsfzzlzd_mc:lsfzzlzd_lbbh";
    QTest::newRow("code tables") << "CBaseMB"
                                 << "02"
                                 << "码表编号"
                                 << "码表名称"
                                 << "码表内容不能为空"
                                 << "lsmb:lsmb_mbbh:lsmb_mbmc:lsmb_lbbh";
}

void tst_CGridListView::addSavesTheLineAndAnswersATakenCode()
{
    QFETCH(QString, view);
    QFETCH(QString, category);
    QFETCH(QString, codeCaption);
    QFETCH(QString, nameCaption);
    QFETCH(QString, stored);
    const QStringList t = stored.split(QLatin1Char(':'));
    auto v = open(view);
    select(*v, category);
    CGridModel *model = v->grid()->gridModel();
    const int rowsBefore = model->rows();
    v->runCommand(v->tree() ? CGridListView::AddRow : CGridListView::New);
    const int row = model->rows() - 1;
    QCOMPARE(model->rows(), rowsBefore + 1);
    QCOMPARE(model->text(row, model->findCol(codeCaption)), QStringLiteral("003"));
    QCOMPARE(model->col(), model->findCol(nameCaption));
    if (view == QLatin1String("CBaseFZ")) {
        QCOMPARE(model->text(row, model->findCol(QStringLiteral("类别"))), QStringLiteral("辅助资料"));
    }

    v->runCommand(CGridListView::Save); // the name is still empty
    QTEST(m_prompts.lastText(), "emptyText");
    QCOMPARE(v->state(), QStringLiteral("1"));

    // another user takes the proposed code meanwhile
    const QString count = QStringLiteral("select count(*) from %1").arg(t[0]);
    const int before = m_book.db().scalar(count).toInt();
    m_book.db().execute(QStringLiteral("insert into %1 (%2, %3) values ('003', '别人的')").arg(t[0], t[1], t[2]));
    model->setText(row, model->findCol(nameCaption), QStringLiteral("新的"));
    v->runCommand(CGridListView::Save);
    QCOMPARE(m_prompts.lastText(), QStringLiteral("编号 003 已被占用,已改为 004,请再次保存。"));
    QCOMPARE(v->state(), QStringLiteral("1"));
    QCOMPARE(model->text(row, model->findCol(codeCaption)), QStringLiteral("004"));

    v->runCommand(CGridListView::Save);
    QCOMPARE(v->state(), QStringLiteral("0"));
    QCOMPARE(m_book.db().scalar(count).toInt(), before + 2);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select %2 || ':' || %3 from %1 where %4 = '004'").arg(t[0], t[2], t[3], t[1]))
                 .toString(),
             QStringLiteral("新的:") + category);
    if (const int enable = model->findCol(QStringLiteral("启用")); enable > 0) {
        QCOMPARE(model->text(row, enable), QStringLiteral("1")); // stored enabled, shown so
    }
}

void tst_CGridListView::renameChangesOnlyTheName()
{
    auto v = open(QStringLiteral("CBaseStock"));
    CGridModel *model = v->grid()->gridModel();
    model->setRow(1);
    v->runCommand(CGridListView::Edit);
    const int codeCol = model->findCol(QStringLiteral("仓库编号"));
    const int nameCol = model->findCol(QStringLiteral("仓库名称"));
    QVERIFY(!model->isCellEditable(1, codeCol) || model->colReadOnly(codeCol) == false);
    bool cancel = false;
    emit v->grid()->beforeEdit(1, codeCol, cancel);
    QVERIFY(cancel); // the code of a stored entry is never typed
    cancel = false;
    emit v->grid()->beforeEdit(1, nameCol, cancel);
    QVERIFY(!cancel);

    model->setText(1, nameCol, QString());
    v->runCommand(CGridListView::Save);
    QCOMPARE(m_prompts.lastText(), QStringLiteral("码表内容不能为空"));
    model->setText(1, nameCol, QStringLiteral("一号仓"));
    m_book.db().execute(QStringLiteral("delete from lsckzd where lsckzd_bh = '001'"));
    v->runCommand(CGridListView::Save);
    QCOMPARE(m_prompts.lastText(), QStringLiteral("该记录已不存在!"));
    QCOMPARE(v->state(), QStringLiteral("2"));

    model->setRow(1);
    v->runCommand(CGridListView::Cancel);
    model->setRow(1);
    v->runCommand(CGridListView::Edit);
    model->setText(1, nameCol, QStringLiteral("二号仓"));
    v->runCommand(CGridListView::Save);
    QCOMPARE(v->state(), QStringLiteral("0"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select lsckzd_mc from lsckzd where lsckzd_bh = '002'")).toString(),
             QStringLiteral("二号仓"));
}

void tst_CGridListView::pendingLineHoldsTheCursorAndGoesWithAnotherCategory()
{
    auto v = open(QStringLiteral("CBaseFZ"));
    select(*v, QStringLiteral("01"));
    QCOMPARE(column(*v, QStringLiteral("编号")), QStringLiteral("001"));
    v->runCommand(CGridListView::AddRow);
    bool cancel = false;
    emit v->grid()->beforeRowColChange(2, 2, 1, 2, cancel);
    QVERIFY(cancel);

    select(*v, QString()); // the root: entries without a category; the unsaved line is gone
    QCOMPARE(v->state(), QStringLiteral("0"));
    QCOMPARE(column(*v, QStringLiteral("编号")), QStringLiteral("002"));
    cancel = false;
    emit v->grid()->beforeRowColChange(1, 2, 1, 1, cancel);
    QVERIFY(!cancel);

    v->runCommand(CGridListView::AddRow);
    v->searchEdit()->setText(QStringLiteral("现"));
    v->search();
    QCOMPARE(v->state(), QStringLiteral("0"));
    QCOMPARE(column(*v, QStringLiteral("名称")), QStringLiteral("现金"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from lsfzzlzd")).toInt(), 2);
}

void tst_CGridListView::deleteDropsAnUnsavedLineAndRefusesAUsedEntry()
{
    m_book.db().executeScript(QStringLiteral(R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh) values (1, 'A1', '20240105', '001');
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh) values (1, 'M1');
)"));
    auto v = open(QStringLiteral("CBaseStock"));
    CGridModel *model = v->grid()->gridModel();
    v->runCommand(CGridListView::New);
    QCOMPARE(column(*v, QStringLiteral("仓库编号")), QStringLiteral("001,002,003"));
    v->runCommand(CGridListView::Delete);
    QCOMPARE(v->state(), QStringLiteral("0"));
    QCOMPARE(column(*v, QStringLiteral("仓库编号")), QStringLiteral("001,002"));
    QVERIFY(m_prompts.entries().isEmpty()); // nothing was asked

    model->setRow(1);
    v->runCommand(CGridListView::Delete);
    QCOMPARE(m_prompts.entries().last().title, QStringLiteral("警告"));
    QCOMPARE(m_prompts.lastText(), QStringLiteral("该项目在库存单据中已经使用,不能删除!"));
    QCOMPARE(m_prompts.entries().size(), 1); // refused at once, without the question
    model->setRow(2);
    v->runCommand(CGridListView::Delete);
    QCOMPARE(column(*v, QStringLiteral("仓库编号")), QStringLiteral("001"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select string_agg(lsckzd_bh, ',') from lsckzd")).toString(),
             QStringLiteral("001"));
}

void tst_CGridListView::enableReloadsOnlyWhenTheFlagChanged()
{
    auto v = open(QStringLiteral("CBaseUnits"));
    CGridModel *model = v->grid()->gridModel();
    model->setRow(2);
    v->runCommand(CGridListView::Enable); // already enabled: nothing written, nothing said
    QVERIFY(m_prompts.entries().isEmpty());
    v->runCommand(CGridListView::Disable);
    QVERIFY(m_prompts.entries().isEmpty());
    QCOMPARE(column(*v, QStringLiteral("启用")).split(QLatin1Char(',')).size(), 2);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(lsjldw_yxbz::text, ',' order by lsjldw_bh) "
                                        "from lsjldw"))
                 .toString(),
             QStringLiteral("1,0"));
}

void tst_CGridListView::addCategoryOpensTheCategoryDialog()
{
    auto v = open(QStringLiteral("CBaseMB"));
    QString table;
    m_prompts.setDialogHandler([&](QDialog *dialog) {
        auto *d = qobject_cast<CBaseItemtype *>(dialog);
        table = d ? d->m_strTable + QLatin1Char('/') + d->m_strKind + QLatin1Char('/') + d->m_strMode : QString();
        m_book.db().execute(QStringLiteral("insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('03', '材质')"));
        return int(QDialog::Accepted);
    });
    v->runCommand(CGridListView::AddCategory);
    QCOMPARE(table, QStringLiteral("LSMBLB/码表类别/1"));
    QCOMPARE(v->tree()->topLevelItemCount(), 3);
    QCOMPARE(v->tree()->topLevelItem(2)->text(0), QStringLiteral("03 材质"));
    v->runCommand(CGridListView::DeleteCategory); // disabled: does nothing
    QCOMPARE(v->tree()->topLevelItemCount(), 3);
}

QTEST_MAIN(tst_CGridListView)
#include "tst_CGridListView.moc"
