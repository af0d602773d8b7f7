#include "CBaseCust.h"
#include "CBaseCustModSheet.h"
#include "CBaseSubTypeMod.h"
#include "CScriptedPrompts.h"
#include "MasterViewProbe.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace MasterViewProbe;

// The partners view on a real book: its own texts, lists and usage rule; what it shares with the
// materials view is tried there.
class tst_CBaseCust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTreeAndHeaderOnly();
    void listsByCategoryAndSearch_data();
    void listsByCategoryAndSearch();
    void deleteRefusesAnyDocumentOfThePartner_data();
    void deleteRefusesAnyDocumentOfThePartner();
    void enableAndDisableTellWhenNothingChanges();
    void commandsOpenSheetAndDialog();

private:
    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    std::unique_ptr<CBaseCust> m_view;
};

void tst_CBaseCust::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_custview"));
}

void tst_CBaseCust::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from fkd1; delete from kcrkd1; delete from zwdwzd; delete from zwdwlb;
insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供应商'), ('0101', '本地'), ('02', '客户'), ('03', '空类');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_dwqc, zwdwzd_lbbh) values
    ('S001', '华为(深圳)', '华为技术有限公司', '01'), ('S101', 'O''Brien', 'O''Brien Ltd', '0101'),
    ('C001', '甲客户', '甲市华为经销部', '02'), ('Z1', '散户', '', '');
)"));
    m_app = app(m_book);
    m_view = std::make_unique<CBaseCust>(CFormContext());
}

void tst_CBaseCust::cleanup()
{
    m_view.reset();
    m_app.reset();
}

void tst_CBaseCust::opensWithTreeAndHeaderOnly()
{
    CBaseCust &v = *m_view;
    QCOMPARE(v.windowTitle(), QStringLiteral("往来户"));
    QCOMPARE(v.rootItem()->text(0), QStringLiteral("往来户分类"));
    QCOMPARE(treeText(v.rootItem()), QStringLiteral("(01(0101),02,03)"));
    QCOMPARE(v.grid()->gridModel()->rows(), 1);
    for (const char *caption : {"往来户编号", "名称", "全称", "往来户ID"}) {
        QVERIFY2(v.grid()->gridModel()->findCol(QString::fromUtf8(caption)) > 0, caption);
    }
    QVERIFY(!v.action(CMasterDataView::Edit)->isEnabled());
    QVERIFY(!v.action(CMasterDataView::Delete)->isEnabled());
    QVERIFY(!v.action(CMasterDataView::Print)->isEnabled());
    QVERIFY(v.action(CMasterDataView::Exit));
}

void tst_CBaseCust::listsByCategoryAndSearch_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("listed");
    QTest::newRow("category and descendants") << "01"
                                              << ""
                                              << "S001,S101";
    QTest::newRow("root: uncategorised") << ""
                                         << ""
                                         << "Z1";
    QTest::newRow("search by name and full name") << "03"
                                                  << "华为("
                                                  << "S001";
    QTest::newRow("search over all categories") << "0101"
                                                << "华为"
                                                << "C001,S001";
    QTest::newRow("search matching nothing") << "01"
                                             << "无此单位"
                                             << "";
}

void tst_CBaseCust::listsByCategoryAndSearch()
{
    QFETCH(QString, clicked);
    QFETCH(QString, searched);
    QFETCH(QString, listed);
    CScriptedPrompts prompts;
    click(*m_view, clicked);
    m_view->searchEdit()->setText(searched);
    m_view->searchButton()->click();
    QCOMPARE(column(*m_view, QStringLiteral("往来户编号")), listed);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CBaseCust::deleteRefusesAnyDocumentOfThePartner_data()
{
    QTest::addColumn<QString>("usage");
    QTest::addColumn<bool>("refused");
    QTest::newRow("unused") << "" << false;
    // a payment names no material, and still the partner is used
    QTest::newRow("payment without lines")
        << "insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh) values (1, 'W1', '20260101', 'S101')" << true;
}

void tst_CBaseCust::deleteRefusesAnyDocumentOfThePartner()
{
    QFETCH(QString, usage);
    QFETCH(bool, refused);
    if (!usage.isEmpty()) {
        m_book.db().execute(usage);
    }
    CScriptedPrompts prompts;
    prompts.answerYes();
    click(*m_view, QStringLiteral("01"));
    m_view->grid()->gridModel()->setRow(rowOf(*m_view, QStringLiteral("往来户编号"), QStringLiteral("S101")));
    m_view->action(CMasterDataView::Delete)->trigger();
    QCOMPARE(column(*m_view, QStringLiteral("往来户编号")), refused ? QStringLiteral("S001,S101") : "S001");
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwbh = 'S101'")).toInt(),
             refused ? 1 : 0);
    QCOMPARE(prompts.lastText(),
             refused ? QStringLiteral("该项目在业务单据中已经使用,不能删除!")
                     : QStringLiteral("删除后不能恢复,继续吗?"));
    QCOMPARE(prompts.entries().size(), 1); // a used partner is refused without the question
}

void tst_CBaseCust::enableAndDisableTellWhenNothingChanges()
{
    CScriptedPrompts prompts;
    click(*m_view, QStringLiteral("02"));
    m_view->grid()->gridModel()->setRow(1);
    m_view->action(CMasterDataView::Enable)->trigger();
    QCOMPARE(prompts.lastText(), QStringLiteral("该单位已启用"));
    m_view->action(CMasterDataView::Disable)->trigger();
    m_view->action(CMasterDataView::Disable)->trigger();
    QCOMPARE(prompts.texts(), QStringList({"该单位已启用", "该单位已禁用"}));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select zwdwzd_yxbz from zwdwzd where zwdwzd_dwbh = 'C001'")).toInt(),
             0);
}

void tst_CBaseCust::commandsOpenSheetAndDialog()
{
    CScriptedPrompts prompts;
    QStringList seen;
    prompts.setDialogHandler([&](QDialog *d) {
        if (auto *sheet = qobject_cast<CBaseCustModSheet *>(d)) {
            seen << QStringLiteral("%1|%2|%3").arg(sheet->m_strMode, sheet->m_strCategoryName, sheet->m_strId);
        } else if (auto *sub = qobject_cast<CBaseSubTypeMod *>(d)) {
            seen << QStringLiteral("sub|%1|%2").arg(sub->m_strKind, sub->m_strParent);
        }
        return 0;
    });
    click(*m_view, QStringLiteral("02"));
    m_view->action(CMasterDataView::AddSubCategory)->trigger();
    QCOMPARE(prompts.lastText(), QStringLiteral("该类已存在物料信息,不能增加下级分类"));
    click(*m_view, QStringLiteral("03"));
    m_view->action(CMasterDataView::AddSubCategory)->trigger();
    click(*m_view, QStringLiteral("02"));
    m_view->grid()->gridModel()->setRow(1);
    m_view->action(CMasterDataView::Edit)->trigger();
    m_view->action(CMasterDataView::New)->trigger();
    const QString id =
        m_book.db().scalar(QStringLiteral("select zwdwzd_id from zwdwzd where zwdwzd_dwbh = 'C001'")).toString();
    QCOMPARE(seen, QStringList({"sub|单位类别|03", "2|客户|" + id, "1|客户|"}));
}

QTEST_MAIN(tst_CBaseCust)
#include "tst_CBaseCust.moc"
