#include "CBaseGoodModSheet.h"
#include "CBaseGoods.h"
#include "CBaseItemtype.h"
#include "CBaseSubTypeMod.h"
#include "CScriptedPrompts.h"
#include "CStretchBitmap.h"
#include "MasterViewProbe.h"

#include <QAction>
#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace MasterViewProbe;

// The materials view on a real book: its tree and list, the commands on a row and on a category
// as a user runs them, answered by the scripted prompts.
class tst_CBaseGoods : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTreeAndHeaderOnly();
    void categoryClickAndSearchFillTheList_data();
    void categoryClickAndSearchFillTheList();
    void deleteRefusesAUsedMaterialBeforeAsking_data();
    void deleteRefusesAUsedMaterialBeforeAsking();
    void enableAndDisableTellWhenNothingChanges();
    void newAndEditHandTheSheetItsItem();
    void categoryCommandsRunTheDialogs();
    void pictureFollowsTheCurrentRow();
    void categoryButtonOpensTheCategoryCommands();
    void enterInTheSearchBoxSearches();

private:
    int count(const QString &sql) { return m_book.db().scalar(sql).toInt(); }

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    std::unique_ptr<CBaseGoods> m_view;
};

void tst_CBaseGoods::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_goodsview"));
}

void tst_CBaseGoods::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from kcrkd1; delete from kcrkd2; delete from cgdd1; delete from cgdd2; delete from lswlzd; delete from lswllb;
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料'), ('0101', '钢材'), ('0102', '轴承'),
    ('02', '成品'), ('03', '包装物');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh) values
    ('0101001', 'O''Brien板', 'Q235', '0101'), ('0101002', '圆钢', '45#', '0101'), ('0102001', '球轴承', '6204', '0102'),
    ('01001', '钢坯', '', '01'), ('0201', '减速机', '轴装', '02'), ('X1', '杂项', '', '');
)"));
    m_app = app(m_book);
    m_view = std::make_unique<CBaseGoods>(CFormContext());
}

void tst_CBaseGoods::cleanup()
{
    m_view.reset();
    m_app.reset();
}

void tst_CBaseGoods::opensWithTreeAndHeaderOnly()
{
    CBaseGoods &v = *m_view;
    QCOMPARE(v.windowTitle(), QStringLiteral("物料信息"));
    QCOMPARE(v.rootItem()->text(0), QStringLiteral("物料分类"));
    QCOMPARE(treeText(v.rootItem()), QStringLiteral("(01(0101,0102),02,03)"));
    QCOMPARE(itemOf(v, QStringLiteral("0101"))->text(0), QStringLiteral("0101 钢材"));
    QCOMPARE(v.grid()->gridModel()->rows(), 1);
    for (const char *caption : {"物料编号", "物料名称", "规格型号", "物料ID"}) {
        QVERIFY2(v.grid()->gridModel()->findCol(QString::fromUtf8(caption)) > 0, caption);
    }
    QVERIFY(!v.action(CMasterDataView::Edit)->isEnabled());
    QVERIFY(!v.action(CMasterDataView::Delete)->isEnabled());
    QVERIFY(!v.action(CMasterDataView::Print)->isEnabled());
    QVERIFY(!v.action(CMasterDataView::Exit));
    QCOMPARE(v.categoryButton()->popupMode(), QToolButton::MenuButtonPopup);
}

void tst_CBaseGoods::categoryClickAndSearchFillTheList_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("searched"); // after the click; empty: none
    QTest::addColumn<QString>("listed");
    QTest::newRow("category and descendants") << "01"
                                              << ""
                                              << "01001,0101001,0101002,0102001";
    QTest::newRow("leaf") << "0102"
                          << ""
                          << "0102001";
    QTest::newRow("root: uncategorised") << ""
                                         << ""
                                         << "X1";
    QTest::newRow("search spans categories") << "0102"
                                             << "轴"
                                             << "0102001,0201";
    QTest::newRow("search ignores case, keeps quotes") << ""
                                                       << "o'b"
                                                       << "0101001";
    QTest::newRow("empty search keeps the list") << "0101"
                                                 << ""
                                                 << "0101001,0101002";
}

void tst_CBaseGoods::categoryClickAndSearchFillTheList()
{
    QFETCH(QString, clicked);
    QFETCH(QString, searched);
    QFETCH(QString, listed);
    CScriptedPrompts prompts;
    click(*m_view, clicked);
    m_view->searchEdit()->setText(searched);
    m_view->searchButton()->click();
    QCOMPARE(column(*m_view, QStringLiteral("物料编号")), listed);
    QCOMPARE(m_view->selectedCode(), clicked);
    QVERIFY(prompts.entries().isEmpty());
    m_view->grid()->gridModel()->setRow(1);
    QVERIFY(m_view->action(CMasterDataView::Edit)->isEnabled());
    QVERIFY(m_view->action(CMasterDataView::Delete)->isEnabled());
}

void tst_CBaseGoods::deleteRefusesAUsedMaterialBeforeAsking_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("usage"); // a document naming the material
    QTest::addColumn<QString>("refusal");
    const QString stock =
        QStringLiteral("insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq) values (1, 'A2', '20260101');"
                       "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh) values (1, '0101002');");
    const QString order =
        QStringLiteral("insert into cgdd1 (cgdd1_lsbh, cgdd1_pjlx, cgdd1_ywrq) values (1, 'C1', '20260101');"
                       "insert into cgdd2 (cgdd2_lsbh, cgdd2_wlbh) values (1, '0101002');");
    QTest::newRow("unused") << "0101002" << true << ""
                            << "";
    QTest::newRow("answered no") << "0101002" << false << ""
                                 << "";
    QTest::newRow("in stock") << "0101002" << true << stock << "该项目在库存单据中已经使用,不能删除!";
    QTest::newRow("in an order") << "0101002" << true << order << "该项目在业务单据中已经使用,不能删除!";
}

void tst_CBaseGoods::deleteRefusesAUsedMaterialBeforeAsking()
{
    QFETCH(QString, code);
    QFETCH(bool, yes);
    QFETCH(QString, usage);
    QFETCH(QString, refusal);
    if (!usage.isEmpty()) {
        m_book.db().executeScript(usage);
    }
    CScriptedPrompts prompts;
    prompts.answer(yes ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    click(*m_view, QStringLiteral("0101"));
    m_view->grid()->gridModel()->setRow(rowOf(*m_view, QStringLiteral("物料编号"), code));
    m_view->action(CMasterDataView::Delete)->trigger();

    const bool gone = yes && refusal.isEmpty();
    QCOMPARE(column(*m_view, QStringLiteral("物料编号")), gone ? QStringLiteral("0101001") : "0101001,0101002");
    QCOMPARE(count("select count(*) from lswlzd where lswlzd_wlbh = '0101002'"), gone ? 0 : 1);
    QCOMPARE(prompts.entries().size(), 1);
    if (!refusal.isEmpty()) {
        // a material in use is refused at once, without the question
        QCOMPARE(prompts.count(CPrompts::Kind::Question), 0);
        QCOMPARE(prompts.entries().first().title, QStringLiteral("警告"));
        QCOMPARE(prompts.lastText(), refusal);
    } else {
        QCOMPARE(prompts.entries().first().title, QStringLiteral("用户确认"));
        QCOMPARE(prompts.entries().first().text, QStringLiteral("删除后不能恢复,继续吗?"));
    }
}

void tst_CBaseGoods::enableAndDisableTellWhenNothingChanges()
{
    CScriptedPrompts prompts;
    click(*m_view, QStringLiteral("0102"));
    m_view->grid()->gridModel()->setRow(1);
    const struct
    {
        CMasterDataView::Command command;
        const char *told; // "" when it wrote
        int flag;
    } steps[] = {
        {CMasterDataView::Enable, "该物料已启用", 1},
        {CMasterDataView::Disable, "", 0},
        {CMasterDataView::Disable, "该物料已禁用", 0},
        {CMasterDataView::Enable, "", 1},
    };
    for (const auto &s : steps) {
        prompts.clear();
        m_view->action(s.command)->trigger();
        QCOMPARE(prompts.lastText(), QString::fromUtf8(s.told));
        if (*s.told) {
            QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
        }
        QCOMPARE(count("select lswlzd_yxbz from lswlzd where lswlzd_wlbh = '0102001'"), s.flag);
        // the row is read again: its 启用 cell follows the book
        const QString cell = column(*m_view, QStringLiteral("启用"));
        QCOMPARE(cell == QLatin1String("0") || cell.isEmpty(), s.flag == 0);
    }
    m_book.db().execute(QStringLiteral("delete from lswlzd where lswlzd_wlbh = '0102001'"));
    prompts.clear();
    m_view->action(CMasterDataView::Disable)->trigger();
    QCOMPARE(prompts.lastText(), QStringLiteral("该记录已不存在!"));
}

void tst_CBaseGoods::newAndEditHandTheSheetItsItem()
{
    CScriptedPrompts prompts;
    QStringList seen;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *sheet = qobject_cast<CBaseGoodModSheet *>(d);
        seen << QStringLiteral("%1|%2|%3").arg(sheet->m_strMode, sheet->m_strCategoryName, sheet->m_strId);
        return 0;
    });
    m_view->action(CMasterDataView::New)->trigger(); // before any click
    click(*m_view, QStringLiteral("0101"));
    m_view->action(CMasterDataView::New)->trigger();
    const int row = rowOf(*m_view, QStringLiteral("物料编号"), QStringLiteral("0101002"));
    m_view->grid()->gridModel()->setRow(row);
    emit m_view->grid()->cellDoubleClicked(row, 1);
    const QString id =
        m_book.db().scalar(QStringLiteral("select lswlzd_id from lswlzd where lswlzd_wlbh = '0101002'")).toString();
    QCOMPARE(seen, QStringList({"1||", "1|钢材|", "2|钢材|" + id}));
}

void tst_CBaseGoods::categoryCommandsRunTheDialogs()
{
    CScriptedPrompts prompts;
    QString typedCode;
    prompts.setDialogHandler([&](QDialog *d) {
        if (auto *sub = qobject_cast<CBaseSubTypeMod *>(d)) {
            sub->m_code->setText(typedCode);
            sub->m_name->setText(QStringLiteral("纸箱"));
            sub->m_ok->click();
        } else if (auto *rename = qobject_cast<CBaseItemtype *>(d)) {
            rename->m_name->setText(QStringLiteral("华为(深圳)"));
            rename->m_ok->click();
        }
        return d->result();
    });
    auto run = [&](CMasterDataView::Command c) {
        prompts.clear();
        m_view->action(c)->trigger();
        return prompts.lastText();
    };

    // a category holding materials takes no sub-category
    click(*m_view, QStringLiteral("02"));
    QCOMPARE(run(CMasterDataView::AddSubCategory), QStringLiteral("该类已存在物料信息,不能增加下级分类"));
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));

    click(*m_view, QStringLiteral("03"));
    typedCode = QStringLiteral("0301");
    QCOMPARE(run(CMasterDataView::AddSubCategory), QString());
    QCOMPARE(treeText(m_view->rootItem()), QStringLiteral("(01(0101,0102),02,03(0301))"));
    QCOMPARE(m_view->tree()->currentItem(), itemOf(*m_view, QStringLiteral("03"))); // still selected
    QCOMPARE(count("select lswllb_mx from lswllb where lswllb_bh = '03'"), 0);

    // the root is no category to rename
    click(*m_view, QString());
    QCOMPARE(run(CMasterDataView::RenameCategory), QString());
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 0);
    click(*m_view, QStringLiteral("0301"));
    QCOMPARE(run(CMasterDataView::RenameCategory), QString());
    QCOMPARE(itemOf(*m_view, QStringLiteral("0301"))->text(0), QStringLiteral("0301 华为(深圳)"));

    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    click(*m_view, QStringLiteral("01"));
    // a category that cannot go is refused before any question
    QCOMPARE(run(CMasterDataView::DeleteCategory), QStringLiteral("该类包含下级类别,不能删除!"));
    QCOMPARE(prompts.count(CPrompts::Kind::Question), 0);
    click(*m_view, QStringLiteral("0102"));
    QCOMPARE(run(CMasterDataView::DeleteCategory), QStringLiteral("该类包含明细信息,不能删除!"));
    QCOMPARE(prompts.count(CPrompts::Kind::Question), 0);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("警告"));
    click(*m_view, QStringLiteral("0301"));
    QCOMPARE(run(CMasterDataView::DeleteCategory), QStringLiteral("确定要删除 0301吗?"));
    QCOMPARE(treeText(m_view->rootItem()), QStringLiteral("(01(0101,0102),02,03)"));
    QCOMPARE(count("select lswllb_mx from lswllb where lswllb_bh = '03'"), 1);
}

void tst_CBaseGoods::pictureFollowsTheCurrentRow()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "BMP"));
    m_book.db().execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_wlbh = '0101001'"), {bmp});
    m_book.db().execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_wlbh = '0101002'"),
                        {QByteArray("no picture at all")});

    CScriptedPrompts prompts;
    click(*m_view, QStringLiteral("01"));
    CGridModel *model = m_view->grid()->gridModel();
    QFrame *box = m_view->pictureBox();
    QLabel *note = m_view->pictureNote();
    m_view->show(); // the note's visibility is read on screen
    model->setRow(rowOf(*m_view, QStringLiteral("物料编号"), QStringLiteral("0101001")));
    QVERIFY(CStretchBitmap::of(box));
    QCOMPARE(CStretchBitmap::of(box)->bitmap().size(), QSize(4, 3));
    QVERIFY(!note->isVisible());
    // what cannot be decoded clears the previous picture and says so in the box, without a prompt
    model->setRow(rowOf(*m_view, QStringLiteral("物料编号"), QStringLiteral("0101002")));
    QVERIFY(!CStretchBitmap::of(box));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("加载图片失败!"));
    QCOMPARE(note->parentWidget(), box);
    model->setRow(rowOf(*m_view, QStringLiteral("物料编号"), QStringLiteral("0102001"))); // none
    QVERIFY(!CStretchBitmap::of(box));
    QVERIFY(!note->isVisible());
    model->setRow(rowOf(*m_view, QStringLiteral("物料编号"), QStringLiteral("0101002")));
    QVERIFY(note->isVisible());
    emit m_view->grid()->cellClicked(rowOf(*m_view, QStringLiteral("物料编号"), QStringLiteral("0101001")), 1);
    QVERIFY(CStretchBitmap::of(box));
    QVERIFY(!note->isVisible());
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CBaseGoods::categoryButtonOpensTheCategoryCommands()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QToolButton *button = m_view->categoryButton();
    QMenu *menu = button->menu();
    QStringList seen;
    // the menu runs its own loop: look at it from inside, then close it
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (menu->isVisible()) {
            for (const QAction *a : menu->actions()) {
                if (!a->isSeparator()) {
                    seen << a->text();
                }
            }
            menu->close();
        }
    });
    watch.start();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); // the main part
    QTRY_COMPARE(seen, QStringList({"新增下级", "修改", "删除"}));
}

void tst_CBaseGoods::enterInTheSearchBoxSearches()
{
    CScriptedPrompts prompts;
    click(*m_view, QStringLiteral("0102"));
    m_view->searchEdit()->setText(QStringLiteral("轴"));
    QCOMPARE(column(*m_view, QStringLiteral("物料编号")), QStringLiteral("0102001")); // typing alone does not search
    QTest::keyClick(m_view->searchEdit(), Qt::Key_Return);
    QCOMPARE(column(*m_view, QStringLiteral("物料编号")), QStringLiteral("0102001,0201"));
    QVERIFY(prompts.entries().isEmpty());
}

QTEST_MAIN(tst_CBaseGoods)
#include "tst_CBaseGoods.moc"
