#include "BillFormFixture.h"
#include "CBill.h"
#include "CBillFind.h"
#include "CFilterConditions.h"
#include "CChooseGoods.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CEntryPickers.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CQBill.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CScriptedPrompts.h"
#include "CSysFieldShow.h"
#include "CTestBook.h"
#include "CXlsxReadBack.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kReceipt = QStringLiteral("采购入库单");
const QString kIssue = QStringLiteral("销售出库单");
const QString kSupplier = QStringLiteral("甲供应商");
const QString kCustomer = QStringLiteral("乙客户");
const QString kStore = QStringLiteral("原料仓");

// A line as the user types it: material, then quantity, tax rate and price.
struct Line
{
    QString code;
    QString quantity;
    QString price = {};
};

// The sheet column whose caption row reads caption; -1 without one. The export leaves the
// grid's hidden columns out, so the sheet's columns are not the grid's.
int sheetColumn(const CXlsxReadBack &sheet, const QString &caption)
{
    for (int c = 0; c <= 256; ++c) {
        if (sheet.text(0, c) == caption) {
            return c;
        }
    }
    return -1;
}
} // namespace

// The document form on a real book: set-up of every type from the dictionary, a new document
// typed and saved, browsing, editing, audit and unaudit through the toolbars, line deletion, the
// grid's key filter and the after-edit conversion and formulas, and the read-only view mode.
class tst_CBill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everyTypeSetsUp_data();
    void everyTypeSetsUp();
    void unknownTypeOpensNothing();
    void newDocumentIsSavedAndShownInViewMode();
    void saveRefusalKeepsTheInput();
    void editedDocumentIsSaved();
    void redDocumentShowsRedLines();
    void viewModeIsReadOnly();
    void commandsFollowTheMode();
    void auditAndUnauditThroughTheToolbar();
    void auditAsksForASaveFirst();
    void deleteEntry();
    void smallestGridKeepsItsLine();
    void previousAndNext();
    void refreshOfADeletedDocument();
    void afterEditConvertsAndComputes_data();
    void afterEditConvertsAndComputes();
    void afterEditOfAnUnknownMaterial();
    void typedOverMaterialReplacesItsLine();
    void typedHeaderLookupTakesItsItem_data();
    void typedHeaderLookupTakesItsItem();
    void typedMaterialFillsItsLine();
    void keyFilter_data();
    void keyFilter();
    void enterWalksAlongTheLine();
    void rightClickOpensTheColumnsLookup_data();
    void rightClickOpensTheColumnsLookup();
    void lineStateOffersItsTwoValues();
    void otherCommandsReachTheirHelpers();
    void rightsGate_data();
    void rightsGate();
    void refusedAuditLeavesTheDocument();
    void everyCommandHasItsRightsRow_data();
    void everyCommandHasItsRightsRow();
    void copyMakesANewUnauditedDocument();
    void copyOfNothingShown();
    void redAndBlueOnlyInANewDocument_data();
    void redAndBlueOnlyInANewDocument();
    void copyTurnedRedTakesTheStockBack();
    void typedAmountIsSavedWithItsPrice();
    void clearedMaterialOfAStoredLineRefusesTheSave();
    void importFillsEmptyLinesOrNothing_data();
    void importFillsEmptyLinesOrNothing();
    void importedLineIsFilledAsTyped_data();
    void importedLineIsFilledAsTyped();
    void findLoadsThePickedDocument();
    void findOnlyWhereTheTypeHasAQueryList_data();
    void findOnlyWhereTheTypeHasAQueryList();
    void commandsOnAnEmptyFormSaySo_data();
    void commandsOnAnEmptyFormSaySo();
    void newAndCopyShowNoSerialUntilSaved();
    void cancelAsksBeforeDroppingInput();
    void exportOffersToSaveWhereTheUserChooses_data();
    void exportOffersToSaveWhereTheUserChooses();
    void exportedDocumentImportsBack();
    void everyRoadWritesWhatTheSaveTakes_data();
    void everyRoadWritesWhatTheSaveTakes();

private:
    std::unique_ptr<CBill> open(const QString &formName);
    std::unique_ptr<CBill> newReceipt(); // a new receipt of the supplier into the store
    int column(CBill &form, const QString &caption);
    void setField(CBill &form, const QString &suffix, const QString &text);
    void typeLine(CBill &form, int row, const Line &line);
    int saveNew(CBill &form, const QList<Line> &lines);
    void trigger(CBill &form, CBill::Command command);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CBill::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("bill"));
    BillFormFixture::openMarch2024(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs)
values ('M001', '螺栓', 'M8x40', 12), ('M002', '垫圈', 'D8', 0);
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs, lswlzd_mblb, lswlzd_pcgl)
values ('M003', '减速机', 'WPA-80', 0, 'JS', 1);
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('0105', 'JS', '机床灰 RAL7035'), ('0201', 'CM', 'XL');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh) values ('S01', '甲供应商', '01'), ('C01', '乙客户', '02');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('02', '采购部');
insert into lszyzd (lszyzd_bh, lszyzd_mc) values ('002', '王五');
)"));
    // a user whose rights each test sets
    m_book.db().executeScript(QStringLiteral("insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('clerk', '李四');\n"
                                             "alter table syswspace add column clerk smallint not null default 0;"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CBill::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CBill::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral("delete from kcrkd1; delete from kcrkd2; delete from kcckd1; "
                                             "delete from kcckd2;"));
}

std::unique_ptr<CBill> tst_CBill::open(const QString &formName)
{
    CFormContext context;
    context.view = QStringLiteral("CBill");
    context.formName = formName;
    auto form = std::make_unique<CBill>(context);
    form->resize(1000, 700);
    return form;
}

std::unique_ptr<CBill> tst_CBill::newReceipt()
{
    auto form = open(kReceipt);
    trigger(*form, CBill::New);
    setField(*form, QStringLiteral("DWBH"), kSupplier);
    setField(*form, QStringLiteral("RKCBH"), kStore);
    return form;
}

int tst_CBill::column(CBill &form, const QString &caption)
{
    return form.grid()->gridModel()->findCol(caption);
}

void tst_CBill::setField(CBill &form, const QString &suffix, const QString &text)
{
    QWidget *control = form.fieldControl(suffix);
    QVERIFY2(control, qPrintable(suffix));
    CControlValue::setText(control, text);
}

void tst_CBill::typeLine(CBill &form, int row, const Line &line)
{
    CGridModel *g = form.grid()->gridModel();
    QVERIFY(g->commitEdit(row, column(form, QStringLiteral("物料编号")), line.code));
    QVERIFY(g->commitEdit(row, column(form, QStringLiteral("数量")), line.quantity));
    if (!line.price.isEmpty()) {
        QVERIFY(g->commitEdit(row, column(form, QStringLiteral("税率")), QStringLiteral("13")));
        QVERIFY(g->commitEdit(row, column(form, QStringLiteral("单价")), line.price));
    }
}

void tst_CBill::trigger(CBill &form, CBill::Command command)
{
    QAction *a = form.action(command);
    QVERIFY(a);
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    a->trigger();
}

// A new receipt (or issue) of the lines, saved through the toolbar; its serial.
int tst_CBill::saveNew(CBill &form, const QList<Line> &lines)
{
    trigger(form, CBill::New);
    const bool issue = form.type().ioFlag == -1;
    setField(form, QStringLiteral("DWBH"), issue ? kCustomer : kSupplier);
    setField(form, issue ? QStringLiteral("CKCBH") : QStringLiteral("RKCBH"), kStore);
    for (int i = 0; i < lines.size(); ++i) {
        typeLine(form, i + 1, lines.at(i));
    }
    trigger(form, CBill::Save);
    return form.fieldText(QStringLiteral("LSBH")).toInt();
}

// ---------------------------------------------------------------- set-up

void tst_CBill::everyTypeSetsUp_data()
{
    QTest::addColumn<QString>("formName");
    for (const char *name :
         {"采购入库单", "委外回收单", "完工入库单", "其他入库单", "盘盈入库单", "金额调整单", "销售出库单",
          "领料出库单", "其他出库单", "盘亏出库单", "委外出库单", "调拨移库单", "形态转换单", "采购订单", "销售订单"}) {
        QTest::newRow(name) << QString::fromUtf8(name);
    }
}

void tst_CBill::everyTypeSetsUp()
{
    QFETCH(QString, formName);
    CScriptedPrompts prompts;
    auto form = open(formName);
    QVERIFY(form->isSetUp());
    QCOMPARE(form->windowTitle(), formName);
    QCOMPARE(form->titleLabel()->text(), formName);
    QCOMPARE(form->modeText(), QStringLiteral("0"));
    for (const char *suffix : {"LSBH", "SJDH", "YWRQ", "DJLY", "ZY", "ZDR", "SHR"}) {
        QVERIFY2(qobject_cast<CDataEdit *>(form->fieldControl(QString::fromLatin1(suffix))), suffix);
    }
    for (const char *suffix : {"HZBZ", "SHBZ"}) {
        QVERIFY2(qobject_cast<QCheckBox *>(form->fieldControl(QString::fromLatin1(suffix))), suffix);
    }
    auto *date = qobject_cast<CDataEdit *>(form->fieldControl(QStringLiteral("YWRQ")));
    QCOMPARE(date->GetEditMode(), int(CDataEdit::ModeDate));

    // the grid: caption row, the default lines and the totals row, columns by the dictionary
    CGridModel *g = form->grid()->gridModel();
    QCOMPARE(g->rows(), 1 + 3 + 1);
    QCOMPARE(g->totalsRow(), 4);
    QCOMPARE(g->text(0, 0), QStringLiteral("序号"));
    QCOMPARE(g->rowHeight(0), 380);
    for (const char *caption : {"fid", "流水号", "分录号", "物料编号", "特征项", "批号", "数量", "辅数"}) {
        QVERIFY2(column(*form, QString::fromUtf8(caption)) > 0, caption);
    }
    QVERIFY(g->colHidden(column(*form, QStringLiteral("fid"))));
    QCOMPARE(form->grid()->m_pColumnSet.size(), g->cols() - 1);
    QCOMPARE(form->grid()->m_pFormulaSet.isEmpty(), formName == QStringLiteral("金额调整单"));

    // the red-ink buttons only where the type has red documents
    const int hlz =
        m_book.db().scalar(QStringLiteral("select iobdzd_hlz from iobdzd where iobdzd_mc = ?"), {formName}).toInt();
    QCOMPARE(form->action(CBill::Red) != nullptr, hlz != 0);
    QCOMPARE(form->action(CBill::Blue) != nullptr, hlz != 0);
    QCOMPARE(form->upperToolBar()->actions().size(), hlz != 0 ? 12 : 10);
    QCOMPARE(form->lowerToolBar()->actions().size(), 7);
    QVERIFY(!form->stockWarning().isVisible());

    // the reference menu holds the relations of the type that name a reference command
    QStringList references;
    for (QAction *item : form->action(CBill::Reference)->menu()->actions()) {
        references << item->text();
    }
    const QStringList expected = formName == kReceipt ? QStringList{QStringLiteral("采购订单")}
        : formName == kIssue                          ? QStringList{QStringLiteral("销售订单")}
                                                      : QStringList{};
    QCOMPARE(references, expected);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CBill::unknownTypeOpensNothing()
{
    CScriptedPrompts prompts;
    CFormContext context;
    context.formName = QStringLiteral("不存在的单");
    QVERIFY(!CBill::create(context));
    QVERIFY(prompts.entries().isEmpty());
}

// ---------------------------------------------------------------- new, save, view

void tst_CBill::newDocumentIsSavedAndShownInViewMode()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    trigger(*form, CBill::New);
    QCOMPARE(form->modeText(), QStringLiteral("1"));
    QCOMPARE(form->fieldText(QStringLiteral("ZDR")), QStringLiteral("张三"));
    const QString number = form->fieldText(QStringLiteral("SJDH"));
    QVERIFY(!number.isEmpty());
    QCOMPARE(form->fieldText(QStringLiteral("YWRQ")), QStringLiteral("2024.03.05"));

    setField(*form, QStringLiteral("DWBH"), kSupplier);
    setField(*form, QStringLiteral("RKCBH"), kStore);
    setField(*form, QStringLiteral("ZY"), QStringLiteral("首批"));
    typeLine(*form, 1, {QStringLiteral("M001"), QStringLiteral("10"), QStringLiteral("2.5")});
    typeLine(*form, 2, {QStringLiteral("M002"), QStringLiteral("4")});
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    QCOMPARE(form->modeText(), QStringLiteral("0"));
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QVERIFY(serial > 0);
    QCOMPARE(form->serial(), QString::number(serial));
    QCOMPARE(form->fieldText(QStringLiteral("SJDH")), number);
    QCOMPARE(form->fieldText(QStringLiteral("DWBH")), kSupplier);
    QCOMPARE(form->titleLabel()->text(), kReceipt);

    CDatabase &db = m_book.db();
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd1_sjdh || '|' || kcrkd1_pjlx || '|' || kcrkd1_dwbh || '|' || "
                                      "kcrkd1_zy from kcrkd1 where kcrkd1_lsbh = ?"),
                       {serial})
                 .toString(),
             number + QStringLiteral("|A2|S01|首批"));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ?"), {serial}).toInt(), 2);

    // the lines come back in their order with their keys and the material's name
    CGridModel *g = form->grid()->gridModel();
    QCOMPARE(g->text(1, column(*form, QStringLiteral("物料编号"))), QStringLiteral("M001"));
    QCOMPARE(g->text(1, column(*form, QStringLiteral("物料名称"))), QStringLiteral("螺栓"));
    QCOMPARE(g->text(2, column(*form, QStringLiteral("物料编号"))), QStringLiteral("M002"));
    QVERIFY(!g->text(1, column(*form, QStringLiteral("fid"))).isEmpty());
    QCOMPARE(g->text(1, column(*form, QStringLiteral("流水号"))).toInt(), serial);
    QCOMPARE(CDecimal::fromString(g->text(g->totalsRow(), column(*form, QStringLiteral("数量")))).toString(),
             QStringLiteral("14"));
}

void tst_CBill::saveRefusalKeepsTheInput()
{
    CScriptedPrompts prompts;
    auto form = newReceipt();
    trigger(*form, CBill::Save);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("分录不能为空!")});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("警告"));
    QCOMPARE(form->modeText(), QStringLiteral("1"));
    QCOMPARE(form->fieldText(QStringLiteral("DWBH")), kSupplier);
    QVERIFY(form->fieldText(QStringLiteral("LSBH")).isEmpty());
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from kcrkd1")).toInt(), 0);
}

void tst_CBill::editedDocumentIsSaved()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    QVERIFY(serial > 0);
    const QString number = form->fieldText(QStringLiteral("SJDH"));
    trigger(*form, CBill::Edit);
    CGridModel *g = form->grid()->gridModel();
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("数量")), QStringLiteral("6")));
    typeLine(*form, 2, {QStringLiteral("M002"), QStringLiteral("2")});
    setField(*form, QStringLiteral("ZY"), QStringLiteral("改过"));
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(form->modeText(), QStringLiteral("0"));
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), serial);
    QCOMPARE(form->fieldText(QStringLiteral("SJDH")), number);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(kcrkd2_wlbh || '=' || kcrkd2_sssl::float8, ',' order by "
                                        "kcrkd2_id) from kcrkd2 where kcrkd2_lsbh = ?"),
                         {serial})
                 .toString(),
             QStringLiteral("M001=6,M002=2"));
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select kcrkd1_zy from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toString(),
        QStringLiteral("改过"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from kcrkd1")).toInt(), 1);
}

void tst_CBill::redDocumentShowsRedLines()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    trigger(*form, CBill::New);
    setField(*form, QStringLiteral("DWBH"), kSupplier);
    setField(*form, QStringLiteral("RKCBH"), kStore);
    qobject_cast<QCheckBox *>(form->fieldControl(QStringLiteral("HZBZ")))->setChecked(true);
    typeLine(*form, 1, {QStringLiteral("M001"), QStringLiteral("1")});
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(form->grid()->palette().color(QPalette::Text), red);
    QVERIFY(form->action(CBill::Red)->isChecked());
    const int redSerial = form->fieldText(QStringLiteral("LSBH")).toInt();

    QVERIFY(saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}}) > redSerial);
    QCOMPARE(form->grid()->palette().color(QPalette::Text), black);
    QVERIFY(form->action(CBill::Blue)->isChecked());
    trigger(*form, CBill::Previous);
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), redSerial);
    QCOMPARE(form->grid()->palette().color(QPalette::Text), red);
}

void tst_CBill::viewModeIsReadOnly()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    QVERIFY(serial > 0);
    CGridModel *g = form->grid()->gridModel();
    QVERIFY(!g->editable());
    QCOMPARE(form->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!g->commitEdit(1, column(*form, QStringLiteral("数量")), QStringLiteral("5")));
    for (const char *suffix : {"SJDH", "YWRQ", "DWBH", "ZY"}) {
        auto *edit = qobject_cast<CDataEdit *>(form->fieldControl(QString::fromLatin1(suffix)));
        QVERIFY2(edit && edit->isReadOnly(), suffix);
    }
    QVERIFY(!form->fieldControl(QStringLiteral("HZBZ"))->isEnabled());

    trigger(*form, CBill::Edit);
    QCOMPARE(form->modeText(), QStringLiteral("2"));
    QVERIFY(g->editable());
    QVERIFY(!qobject_cast<CDataEdit *>(form->fieldControl(QStringLiteral("ZY")))->isReadOnly());
    QVERIFY(qobject_cast<CDataEdit *>(form->fieldControl(QStringLiteral("LSBH")))->isReadOnly());
    trigger(*form, CBill::Cancel);
    QVERIFY(!g->editable());
}

void tst_CBill::commandsFollowTheMode()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    auto enabled = [&form](CBill::Command c) { return form->action(c)->isEnabled(); };
    // a fresh form shows nothing: no number to edit
    QVERIFY(enabled(CBill::New) && !enabled(CBill::Edit) && !enabled(CBill::Save) && !enabled(CBill::Cancel));
    QVERIFY(!enabled(CBill::DeleteEntry) && enabled(CBill::Previous) && enabled(CBill::Next));
    QVERIFY(!enabled(CBill::Reference) && !enabled(CBill::Other));
    for (CBill::Command later : {CBill::Print, CBill::RedReference, CBill::ImportExcel}) {
        QVERIFY(!enabled(later));
    }
    QVERIFY(enabled(CBill::Export) && enabled(CBill::FindBill) && enabled(CBill::ColumnConfig));
    QVERIFY(enabled(CBill::Copy) && enabled(CBill::PrintPreview));

    trigger(*form, CBill::New);
    QVERIFY(!enabled(CBill::New) && !enabled(CBill::Edit) && enabled(CBill::Save) && enabled(CBill::Cancel));
    QVERIFY(enabled(CBill::DeleteEntry) && enabled(CBill::Reference) && enabled(CBill::Other));
    QVERIFY(!enabled(CBill::Refresh));
    trigger(*form, CBill::Cancel);
    QCOMPARE(form->modeText(), QStringLiteral("0"));
    QVERIFY(enabled(CBill::New) && !enabled(CBill::Save));
    QVERIFY(enabled(CBill::Edit)); // the unused number still shows
}

// ---------------------------------------------------------------- audit

void tst_CBill::auditAndUnauditThroughTheToolbar()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("10"), QStringLiteral("1.5")}});
    QVERIFY(serial > 0);
    auto *audited = qobject_cast<QCheckBox *>(form->fieldControl(QStringLiteral("SHBZ")));

    trigger(*form, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QVERIFY(audited->isChecked());
    QCOMPARE(form->fieldText(QStringLiteral("SHR")), QStringLiteral("张三"));
    QVERIFY(!form->action(CBill::Audit)->isEnabled());
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select kcrkd1_shbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt(),
        1);

    // an audited document is not edited
    trigger(*form, CBill::Edit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("该单已审核,操作被取消!")});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QCOMPARE(form->modeText(), QStringLiteral("0"));

    // No to the question changes nothing
    prompts.clear();
    prompts.answerNo();
    trigger(*form, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("确定要反审核吗?")});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("用户确认"));
    QVERIFY(audited->isChecked());

    prompts.clear();
    prompts.answerYes();
    trigger(*form, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("确定要反审核吗?")});
    QVERIFY(!audited->isChecked());
    QVERIFY(form->fieldText(QStringLiteral("SHR")).isEmpty());
    QVERIFY(form->action(CBill::Audit)->isEnabled());
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select kcrkd1_shbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt(),
        0);

    // unaudit of an unaudited document is refused before the question
    prompts.clear();
    trigger(*form, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("该单已处于未审核状态,不需取消审核!")});

    trigger(*form, CBill::Edit);
    QCOMPARE(form->modeText(), QStringLiteral("2"));
}

void tst_CBill::auditAsksForASaveFirst()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    QVERIFY(saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("2")}}) > 0);
    trigger(*form, CBill::Edit);
    trigger(*form, CBill::Audit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("请先保存单据!")});
    QCOMPARE(form->modeText(), QStringLiteral("2"));

    // an issue beyond the stock is refused by the server's guard and stays unaudited: a refusal
    // to heed, not a system failure
    prompts.clear();
    auto issue = open(kIssue);
    const int serial = saveNew(*issue, {{QStringLiteral("M002"), QStringLiteral("5")}});
    QVERIFY2(serial > 0, qPrintable(prompts.lastText()));
    trigger(*issue, CBill::Audit);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QVERIFY(prompts.entries().last().title != QStringLiteral("运行错误"));
    QVERIFY2(prompts.lastText().contains(QStringLiteral("当前出现负库存，操作将被取消")),
             qPrintable(prompts.lastText()));
    QVERIFY(!qobject_cast<QCheckBox *>(issue->fieldControl(QStringLiteral("SHBZ")))->isChecked());
}

// ---------------------------------------------------------------- lines

// 删除分录 takes a stored line off the form; the book, and every other user, keep it until 保存, and
// 取消 shows it again.
void tst_CBill::deleteEntry()
{
    CScriptedPrompts prompts;
    m_app->m_nDefaultRows = 5; // room for a line typed after two deletions
    auto form = open(kReceipt);
    m_app->m_nDefaultRows = 3;
    const int serial =
        saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}, {QStringLiteral("M002"), QStringLiteral("2")}});
    QVERIFY(serial > 0);
    CDatabase theirs(m_book.params());
    const auto stored = [&]() {
        return theirs
            .scalar(QStringLiteral("select string_agg(kcrkd2_wlbh, ',' order by kcrkd2_id) from kcrkd2 "
                                   "where kcrkd2_lsbh = ?"),
                    {serial})
            .toString();
    };
    trigger(*form, CBill::Edit);
    CGridModel *g = form->grid()->gridModel();
    const int code = column(*form, QStringLiteral("物料编号"));
    const int rowsBefore = g->rows();

    g->setRow(1);
    prompts.answerNo();
    trigger(*form, CBill::DeleteEntry);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("确定要删除编号 'M001' 所在的分录吗?")});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("用户确认"));
    QCOMPARE(g->rows(), rowsBefore);

    prompts.answerYes();
    trigger(*form, CBill::DeleteEntry);
    QCOMPARE(g->rows(), rowsBefore - 1);
    QCOMPARE(g->text(1, code), QStringLiteral("M002"));
    QCOMPARE(g->text(1, 0), QStringLiteral("1"));
    QCOMPARE(stored(), QStringLiteral("M001,M002"));

    // 取消 asks first, then shows the document as it is stored
    prompts.clear();
    prompts.answerYes();
    trigger(*form, CBill::Cancel);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("当前单据尚未保存,放弃修改吗?")});
    QCOMPARE(form->modeText(), QStringLiteral("0"));
    QCOMPARE(g->text(1, code), QStringLiteral("M001"));
    QCOMPARE(g->text(2, code), QStringLiteral("M002"));
    QCOMPARE(stored(), QStringLiteral("M001,M002"));

    // 保存 deletes it
    trigger(*form, CBill::Edit);
    g->setRow(1);
    prompts.answerYes();
    trigger(*form, CBill::DeleteEntry);
    trigger(*form, CBill::Save);
    QCOMPARE(form->modeText(), QStringLiteral("0"));
    QCOMPARE(stored(), QStringLiteral("M002"));
    QCOMPARE(g->text(1, code), QStringLiteral("M002"));
    QVERIFY(g->text(2, code).isEmpty());

    // a save that is refused deletes nothing and keeps the form as the user left it
    prompts.clear();
    trigger(*form, CBill::Edit);
    typeLine(*form, 2, {QStringLiteral("M001"), QStringLiteral("3")});
    g->setRow(1);
    prompts.answerYes();
    trigger(*form, CBill::DeleteEntry);
    theirs.execute(QStringLiteral("update kcrkd1 set kcrkd1_shbz = 1 where kcrkd1_lsbh = ?"), {serial});
    trigger(*form, CBill::Save);
    QCOMPARE(prompts.lastText(), QStringLiteral("该单已审核,操作被取消!"));
    QCOMPARE(form->modeText(), QStringLiteral("2"));
    QCOMPARE(g->text(1, code), QStringLiteral("M001"));
    QCOMPARE(stored(), QStringLiteral("M002"));
    theirs.execute(QStringLiteral("update kcrkd1 set kcrkd1_shbz = 0 where kcrkd1_lsbh = ?"), {serial});
    // a line not yet stored goes without a question
    prompts.clear();
    g->setRow(1);
    trigger(*form, CBill::DeleteEntry);
    QVERIFY(prompts.entries().isEmpty());
    QVERIFY(g->text(1, code).isEmpty());
    // and the refused save's removal still stands: taking the stored line off leaves no line to save
    trigger(*form, CBill::Save);
    QCOMPARE(prompts.lastText(), QStringLiteral("分录不能为空!"));
    QCOMPARE(stored(), QStringLiteral("M002"));
}

void tst_CBill::smallestGridKeepsItsLine()
{
    CScriptedPrompts prompts;
    m_app->m_nDefaultRows = 1;
    auto form = open(kReceipt);
    m_app->m_nDefaultRows = 3;
    CGridModel *g = form->grid()->gridModel();
    QCOMPARE(g->rows(), 3);
    trigger(*form, CBill::New);
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("物料编号")), QStringLiteral("M001")));
    g->setRow(1);
    trigger(*form, CBill::DeleteEntry);
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->text(1, column(*form, QStringLiteral("物料编号"))), QStringLiteral("M001"));
}

// ---------------------------------------------------------------- browsing

void tst_CBill::previousAndNext()
{
    CScriptedPrompts prompts;
    QList<int> serials;
    {
        auto writer = open(kReceipt);
        for (int i = 0; i < 3; ++i) {
            serials << saveNew(*writer, {{QStringLiteral("M001"), QString::number(i + 1)}});
        }
    }
    QVERIFY(serials.at(0) > 0 && serials.at(0) < serials.at(1) && serials.at(1) < serials.at(2));
    auto form = open(kReceipt);
    auto shown = [&form] { return form->fieldText(QStringLiteral("LSBH")).toInt(); };
    trigger(*form, CBill::Next); // nothing shown: nothing to follow
    QCOMPARE(shown(), 0);
    trigger(*form, CBill::Previous); // the newest
    QCOMPARE(shown(), serials.at(2));
    trigger(*form, CBill::Previous);
    QCOMPARE(shown(), serials.at(1));
    trigger(*form, CBill::Previous);
    trigger(*form, CBill::Previous); // the oldest stays
    QCOMPARE(shown(), serials.at(0));
    trigger(*form, CBill::Next);
    QCOMPARE(shown(), serials.at(1));
    QCOMPARE(form->grid()->gridModel()->text(1, column(*form, QStringLiteral("数量"))).toDouble(), 2.0);
    trigger(*form, CBill::Next);
    trigger(*form, CBill::Next); // the newest stays
    QCOMPARE(shown(), serials.at(2));
    // another type's documents are not in the way
    auto issues = open(kIssue);
    trigger(*issues, CBill::Previous);
    QVERIFY(issues->fieldText(QStringLiteral("LSBH")).isEmpty());
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CBill::refreshOfADeletedDocument()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_zy = '别人改的' where kcrkd1_lsbh = ?"), {serial});
    trigger(*form, CBill::Refresh);
    QCOMPARE(form->fieldText(QStringLiteral("ZY")), QStringLiteral("别人改的"));

    m_book.db().execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = ?"), {serial});
    trigger(*form, CBill::Refresh);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("当前指向的单据已不存在!")});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QVERIFY(form->fieldText(QStringLiteral("SJDH")).isEmpty());
    QVERIFY(form->fieldText(QStringLiteral("LSBH")).isEmpty());
    QVERIFY(form->serial().isEmpty());
    QVERIFY(form->grid()->gridModel()->text(1, column(*form, QStringLiteral("物料编号"))).isEmpty());
}

// ---------------------------------------------------------------- grid events

void tst_CBill::afterEditConvertsAndComputes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed"); // caption of the typed column
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected"); // caption=value after the edit

    QTest::newRow("quantity gives the aux quantity")
        << "M001"
        << "数量"
        << "10" << QStringList{QStringLiteral("辅数=120"), QStringLiteral("金额=25")};
    QTest::newRow("aux quantity gives the quantity")
        << "M001"
        << "辅数"
        << "30" << QStringList{QStringLiteral("数量=2.5"), QStringLiteral("金额=6.25")};
    QTest::newRow("no factor: only the formulas")
        << "M002"
        << "数量"
        << "4" << QStringList{QStringLiteral("辅数="), QStringLiteral("金额=10")};
    QTest::newRow("tax rate gives the price with tax") << "M001"
                                                       << "税率"
                                                       << "13" << QStringList{QStringLiteral("含税单价=2.825")};
}

void tst_CBill::afterEditConvertsAndComputes()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    trigger(*form, CBill::New);
    CGridModel *g = form->grid()->gridModel();
    g->setText(1, column(*form, QStringLiteral("物料编号")), code);
    g->setText(1, column(*form, QStringLiteral("单价")), QStringLiteral("2.5"));
    QVERIFY(g->commitEdit(1, column(*form, typed), value));
    for (const QString &pair : expected) {
        const QString caption = pair.section(QLatin1Char('='), 0, 0);
        const QString want = pair.section(QLatin1Char('='), 1);
        const QString got = g->text(1, column(*form, caption));
        if (want.isEmpty()) {
            QVERIFY2(got.isEmpty(), qPrintable(caption + QLatin1Char('=') + got));
        } else {
            QCOMPARE(CDecimal::fromString(got), CDecimal::fromString(want));
        }
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// A code or a name typed into a header lookup field shows the item's name, on Enter, on leaving
// the field or at the save, and the save stores the item's code; an unknown text (or one the
// lookup's filter leaves out) is refused naming the field and the text, and nothing is saved.
void tst_CBill::typedHeaderLookupTakesItsItem_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how"); // Enter, leave or save
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // "": refused
    QTest::newRow("supplier code, Enter") << "DWBH" << "S01" << "Enter" << kSupplier << "S01";
    QTest::newRow("supplier name, leaving") << "DWBH" << kSupplier << "leave" << kSupplier << "S01";
    QTest::newRow("department code, leaving") << "BMBH" << "02" << "leave" << "采购部" << "02";
    QTest::newRow("department name, blanks around") << "BMBH" << " 采购部 " << "save" << "采购部" << "02";
    QTest::newRow("handler code, saved at once") << "JSRBH" << "002" << "save" << "王五" << "002";
    QTest::newRow("customer as supplier") << "DWBH" << "C01" << "Enter" << "C01" << "";
    QTest::newRow("unknown code") << "DWBH" << "G999" << "leave" << "G999" << "";
}

void tst_CBill::typedHeaderLookupTakesItsItem()
{
    QFETCH(QString, suffix);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    CScriptedPrompts prompts;
    auto form = newReceipt();
    typeLine(*form, 1, {QStringLiteral("M001"), QStringLiteral("1")});
    auto *edit = qobject_cast<CDataEdit *>(form->fieldControl(suffix));
    QVERIFY(edit);
    edit->clear();
    bool latin = true;
    for (const QChar c : typed) {
        latin = latin && c.unicode() < 0x80;
    }
    if (latin) {
        QTest::keyClicks(edit, typed);
    } else {
        QInputMethodEvent composed; // a name comes through the input method
        composed.setCommitString(typed);
        QApplication::sendEvent(edit, &composed);
    }
    if (how == QLatin1String("Enter")) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (how == QLatin1String("leave")) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    const QString caption = suffix == QLatin1String("DWBH") ? QStringLiteral("供应商") : QString();
    const QString refusal = QString::fromUtf8("%1 中找不到「%2」: 请输入已有的编号或名称, 或右击选择")
                                .arg(caption, typed.trimmed());
    if (how != QLatin1String("save")) {
        form->grab().save(QDir::temp().filePath(QStringLiteral("bill-typed-lookup-%1.png").arg(QTest::currentDataTag())));
        QCOMPARE(edit->text(), shown);
        QCOMPARE(prompts.entries().isEmpty(), !stored.isEmpty());
        if (stored.isEmpty()) {
            QCOMPARE(prompts.lastText(), refusal);
        }
    }
    const int before = m_book.db().scalar(QStringLiteral("select count(*) from kcrkd1")).toInt();
    trigger(*form, CBill::Save);
    if (stored.isEmpty()) {
        QCOMPARE(prompts.lastText(), refusal);
        QCOMPARE(form->modeText(), QStringLiteral("1"));
        QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from kcrkd1")).toInt(), before);
        return;
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(form->fieldText(suffix), shown);
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select kcrkd1_%1 from kcrkd1 where kcrkd1_lsbh = ?").arg(suffix.toLower()),
                         {serial})
                 .toString(),
             stored);
}

// A material code typed into a line brings what the picker brings: name, model and the book's
// tax rate, so the price with tax and the amounts follow at once; the same code left as it was
// in its editor keeps what the user changed since.
void tst_CBill::typedMaterialFillsItsLine()
{
    CScriptedPrompts prompts;
    auto form = newReceipt();
    CGridModel *g = form->grid()->gridModel();
    const auto cell = [&](const char *caption) { return g->text(1, column(*form, QString::fromUtf8(caption))); };
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("物料编号")), QStringLiteral("M001")));
    QCOMPARE(cell("物料名称"), QStringLiteral("螺栓"));
    QCOMPARE(cell("规格型号"), QStringLiteral("M8x40"));
    QCOMPARE(CDecimal::fromString(cell("税率")), CDecimal(13));
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("数量")), QStringLiteral("10")));
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("单价")), QStringLiteral("3")));
    QCOMPARE(CDecimal::fromString(cell("含税单价")), CDecimal::fromString(QStringLiteral("3.39")));
    QCOMPARE(CDecimal::fromString(cell("含税金额")), CDecimal::fromString(QStringLiteral("33.9")));
    form->grab().save(QDir::temp().filePath(QStringLiteral("bill-typed-material.png")));

    // the rate typed over, then the code cell edited and left as it was: the rate stays
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("税率")), QStringLiteral("0")));
    g->setRow(1);
    g->setCol(column(*form, QStringLiteral("物料编号")));
    form->grid()->editCell();
    form->grid()->finishEditing(false);
    QCOMPARE(CDecimal::fromString(cell("税率")), CDecimal(0));
    // another material: its own name and the book's rate again
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("物料编号")), QStringLiteral("M002")));
    QCOMPARE(cell("物料名称"), QStringLiteral("垫圈"));
    QCOMPARE(CDecimal::fromString(cell("税率")), CDecimal(13));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select kcrkd2_slv::text || '/' || kcrkd2_hsje::text from kcrkd2 "
                                        "where kcrkd2_lsbh = ?"),
                         {serial})
                 .toString(),
             QStringLiteral("13.000000/33.90"));
}

void tst_CBill::afterEditOfAnUnknownMaterial()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    trigger(*form, CBill::New);
    CGridModel *g = form->grid()->gridModel();
    g->setText(1, column(*form, QStringLiteral("物料编号")), QStringLiteral("X999"));
    g->setText(1, column(*form, QStringLiteral("单价")), QStringLiteral("2"));
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("数量")), QStringLiteral("3")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("物料编号「X999」不存在")});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QVERIFY(g->text(1, column(*form, QStringLiteral("金额"))).isEmpty());
}

// A material typed over a line takes everything of the old one with it: feature item, batch and
// aux quantity go, or come again from the new material. A lookup cell takes its item's code.
void tst_CBill::typedOverMaterialReplacesItsLine()
{
    CScriptedPrompts prompts;
    auto form = newReceipt();
    CGridModel *g = form->grid()->gridModel();
    const auto cell = [&](const char *caption) { return g->text(1, column(*form, QString::fromUtf8(caption))); };
    const auto type = [&](const char *caption, const QString &text) {
        QVERIFY(g->commitEdit(1, column(*form, QString::fromUtf8(caption)), text));
    };
    type("物料编号", QStringLiteral("M003"));
    type("特征项", QStringLiteral("0105")); // by its code
    QCOMPARE(cell("特征项"), QStringLiteral("机床灰 RAL7035"));
    type("批号", QStringLiteral("B1"));
    type("数量", QStringLiteral("2"));
    type("单价", QStringLiteral("5"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    type("物料编号", QStringLiteral("M001"));
    QCOMPARE(cell("物料名称"), QStringLiteral("螺栓"));
    QCOMPARE(cell("特征项"), QString());
    QCOMPARE(cell("批号"), QString());
    QCOMPARE(CDecimal::fromString(cell("辅数")), CDecimal(24)); // 2 at the new material's 12
    QCOMPARE(CDecimal::fromString(cell("数量")), CDecimal(2));
    QCOMPARE(CDecimal::fromString(cell("税率")), CDecimal(13));
    // a feature item of another code table is no item of this material
    type("特征项", QStringLiteral("XL"));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.lastText().contains(QStringLiteral("「XL」")), qPrintable(prompts.lastText()));
    type("特征项", QString());
    prompts.clear();

    // a material without aux unit: the aux quantity goes
    type("物料编号", QStringLiteral("M002"));
    QCOMPARE(cell("辅数"), QString());
    QCOMPARE(CDecimal::fromString(cell("数量")), CDecimal(2));
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select kcrkd2_wlbh || '/' || kcrkd2_mbbh || '/' || kcrkd2_pch || '/' || "
                                        "kcrkd2_sssl::numeric(18,2) from kcrkd2 where kcrkd2_lsbh = ?"),
                         {form->fieldText(QStringLiteral("LSBH")).toInt()})
                 .toString(),
             QStringLiteral("M002///2.00"));
}

void tst_CBill::keyFilter_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("taken");

    QTest::newRow("digit into a number") << "数量" << true << QChar(u'7') << true;
    QTest::newRow("point and minus into a number") << "单价" << true << QChar(u'-') << true;
    QTest::newRow("letter into a number") << "数量" << true << QChar(u'a') << false;
    QTest::newRow("letter into a text") << "批号" << true << QChar(u'a') << true;
    QTest::newRow("anything into a read-only column") << "物料名称" << true << QChar(u'a') << false;
    QTest::newRow("anything in view mode") << "批号" << false << QChar(u'a') << false;
}

void tst_CBill::keyFilter()
{
    QFETCH(QString, caption);
    QFETCH(bool, editing);
    QFETCH(QChar, key);
    QFETCH(bool, taken);
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    if (editing) {
        trigger(*form, CBill::New);
    }
    int code = key.unicode();
    emit form->grid()->keyInEditor(1, column(*form, caption), code);
    QCOMPARE(code != 0, taken);
}

// Enter in the cell editor commits the entry and opens the next visible column of the line; in
// the last column it only commits.
void tst_CBill::enterWalksAlongTheLine()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    trigger(*form, CBill::New);
    CVSFlexGrid *grid = form->grid();
    CGridModel *g = grid->gridModel();
    const int batch = column(*form, QStringLiteral("批号"));
    int next = batch + 1;
    while (g->colHidden(next)) {
        ++next;
    }
    g->setRow(1);
    g->setCol(batch);
    grid->editCell();
    QVERIFY(grid->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("B7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g->text(1, batch), QStringLiteral("B7"));
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->col(), next);
    QVERIFY(grid->isEditing());
    grid->finishEditing(true);

    int last = g->cols() - 1;
    while (g->colHidden(last)) {
        --last;
    }
    g->setCol(last);
    grid->editCell();
    QVERIFY(grid->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g->text(1, last), QStringLiteral("x"));
    QCOMPARE(g->col(), last);
    QCOMPARE(g->row(), 1);
}

void tst_CBill::rightClickOpensTheColumnsLookup_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("source"); // 单据来源 of the header
    QTest::addColumn<QString>("asked");  // the lookup the picker was opened for, empty: none

    QTest::newRow("feature column") << "特征项" << true << ""
                                    << "MBBZ";
    QTest::newRow("view mode") << "特征项" << false << ""
                               << "";
    QTest::newRow("lines taken by reference") << "特征项" << true << "采购订单"
                                              << "";
    QTest::newRow("column without lookup") << "批号" << true << ""
                                           << "";
    QTest::newRow("material column: its picker fills whole lines") << "物料编号" << true << ""
                                                                   << "";
}

void tst_CBill::rightClickOpensTheColumnsLookup()
{
    QFETCH(QString, caption);
    QFETCH(bool, editing);
    QFETCH(QString, source);
    QFETCH(QString, asked);
    CScriptedPrompts prompts;
    BillFormFixture::FixedPickers pickers(QStringLiteral("红色"));
    CEntryPickers::setInstance(&pickers);
    const auto restore = qScopeGuard([] { CEntryPickers::setInstance(nullptr); });
    auto form = open(kReceipt);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (editing) {
        trigger(*form, CBill::New);
    }
    setField(*form, QStringLiteral("DJLY"), source);
    CVSFlexGrid *grid = form->grid();
    const int col = column(*form, caption);
    const QModelIndex cell = grid->model()->index(2, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell).center());
    QCOMPARE(pickers.m_asked.join(QLatin1Char(',')), asked);
    QCOMPARE(grid->gridModel()->text(2, col), asked.isEmpty() ? QString() : QStringLiteral("红色"));
    if (editing) {
        QCOMPARE(grid->gridModel()->col(), col);
    }
}

void tst_CBill::lineStateOffersItsTwoValues()
{
    CScriptedPrompts prompts;
    auto form = open(QStringLiteral("形态转换单"));
    const int state = column(*form, QStringLiteral("分录状态"));
    QVERIFY(state > 0);
    auto listAt = [&form](int col) {
        bool cancel = false;
        emit form->grid()->beforeRowColChange(1, 1, 1, col, cancel);
        return form->grid()->comboList();
    };
    QVERIFY(listAt(state).isEmpty()); // nothing is chosen in view mode
    trigger(*form, CBill::New);
    QCOMPARE(listAt(state), QStringLiteral("转换前|转换后"));
    QVERIFY(listAt(column(*form, QStringLiteral("批号"))).isEmpty());
}

// 查找单据, 保存列宽, 列配置 and 导出 through the helpers the application already has.
void tst_CBill::otherCommandsReachTheirHelpers()
{
    CScriptedPrompts prompts;
    BillFormFixture::RecordingFrame frame;
    CFormContext context;
    context.formName = kIssue;
    context.frame = &frame;
    CBill form(context);
    QVERIFY(form.isSetUp());

    CGridModel *g = form.grid()->gridModel();
    const int batch = column(form, QStringLiteral("批号"));
    g->setColWidth(batch, 2345);
    form.action(CBill::SaveColumnWidths)->trigger();
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select 列宽 from sys_tbcolumn where 表名 = ? and 表头 = 0 and 顺序 = ?"),
                         {kIssue, batch})
                 .toInt(),
             2345);

    QString dialogTable;
    CGridModel *dialogGrid = nullptr;
    prompts.setDialogHandler([&](QDialog *dialog) {
        if (auto *columns = qobject_cast<CSysFieldShow *>(dialog)) {
            dialogTable = columns->m_strTable;
            dialogGrid = columns->m_pOwnerGrid;
        }
        return 0;
    });
    form.action(CBill::ColumnConfig)->trigger();
    QCOMPARE(dialogTable, kIssue);
    QCOMPARE(dialogGrid, g);

    QString written;
    m_app->m_fileOpener = [&written](const QString &path) {
        written = path;
        return true;
    };
    form.action(CBill::Export)->trigger();
    m_app->m_fileOpener = nullptr;
    QVERIFY(written.endsWith(QStringLiteral(".xlsx")));
    CXlsxReadBack sheet;
    QString error;
    QVERIFY2(sheet.read(written, &error), qPrintable(error));
    QVERIFY(batch >= 0);
    QVERIFY(sheetColumn(sheet, QStringLiteral("批号")) >= 0);
    QVERIFY(sheetColumn(sheet, QStringLiteral("物料编号")) >= 0);
    QFile::remove(written);
    QCOMPARE(prompts.entries().size(), 1); // the column dialog, nothing else
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Dialog);

    // nothing opens the file: the user is told where it lies
    m_app->m_fileOpener = [&written](const QString &path) {
        written = path;
        return false;
    };
    form.action(CBill::Export)->trigger();
    m_app->m_fileOpener = nullptr;
    QVERIFY(QFile::exists(written));
    QCOMPARE(prompts.entries().size(), 2);
    QVERIFY2(prompts.lastText().contains(QDir::toNativeSeparators(written)), qPrintable(prompts.lastText()));
    QFile::remove(written);
}

// ---------------------------------------------------------------- the rights gate

// The clerk may do everything on purchase receipts but the one key refused; the command either
// reaches its handler or is dropped with the rights message.
void tst_CBill::rightsGate_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("passes");
    const QString audit = kReceipt + QStringLiteral("审核");
    QTest::newRow("audit without its right") << int(CBill::Audit) << audit << false;
    QTest::newRow("audit with it") << int(CBill::Audit) << QString() << true;
    QTest::newRow("preview asks only for the form") << int(CBill::PrintPreview) << audit << true;
    QTest::newRow("preview without the form") << int(CBill::PrintPreview) << kReceipt << false;
    QTest::newRow("template toggle by the form") << int(CBill::ToggleDefaultTemplate) << kReceipt << false;
    QTest::newRow("print by its word") << int(CBill::Print) << kReceipt + QStringLiteral("打印") << false;
    QTest::newRow("save by 保存单据") << int(CBill::Save) << kReceipt + QStringLiteral("保存单据") << false;
    QTest::newRow("冲销 by the whole prompt")
        << int(CBill::RedReference) << kReceipt + QStringLiteral("红字参照\n冲销") << false;
    QTest::newRow("reference item asks 参照 first") << 33094 << kReceipt + QStringLiteral("参照") << false;
    QTest::newRow("reference item by its source") << 33094 << kReceipt + QStringLiteral("采购订单") << false;
    QTest::newRow("其他's item asks 其他 first")
        << int(CBill::ColumnConfig) << kReceipt + QStringLiteral("其他") << false;
    QTest::newRow("其他's item by the form") << int(CBill::SaveColumnWidths) << kReceipt << false;
    QTest::newRow("红字 by its word") << int(CBill::Red) << kReceipt + QStringLiteral("红字") << false;
    QTest::newRow("查找单据 by its word") << int(CBill::FindBill) << kReceipt + QStringLiteral("查找单据") << false;
}

void tst_CBill::rightsGate()
{
    QFETCH(int, command);
    QFETCH(QString, refused);
    QFETCH(bool, passes);
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    QVERIFY(refused.isEmpty() ||
            db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_mc = ?"), {refused}).toInt() == 1);
    db.executeScript(QStringLiteral("update syswspace set clerk = 1;"));
    db.execute(QStringLiteral("update syswspace set clerk = 0 where syswspace_mc = ?"), {refused});
    BillFormFixture::RecordingFrame frame;
    CFormContext context;
    context.formName = kReceipt;
    context.frame = &frame;
    CBill form(context);
    QVERIFY(form.isSetUp());
    m_app->m_strUserCode = QStringLiteral("clerk");
    QSignalSpy passed(&form, &CBill::commandPassed);
    form.issueCommand(command);
    m_app->m_strUserCode = QStringLiteral("admin");
    QCOMPARE(passed.size(), passes ? 1 : 0);
    QCOMPARE(prompts.texts().contains(QStringLiteral("抱歉,您需要通过管理员授权。")), !passes);
}

// The toolbar's own click on 审核 by a user without the right: the document stays unaudited, and
// the same user still previews and moves through the documents.
void tst_CBill::refusedAuditLeavesTheDocument()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("2")}});
    QVERIFY(serial > 0);
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("update syswspace set clerk = 1;"));
    db.execute(QStringLiteral("update syswspace set clerk = 0 where syswspace_mc = ?"),
               {kReceipt + QStringLiteral("审核")});
    QSignalSpy passed(form.get(), &CBill::commandPassed);
    m_app->m_strUserCode = QStringLiteral("clerk");
    trigger(*form, CBill::Audit);
    trigger(*form, CBill::PrintPreview);
    m_app->m_strUserCode = QStringLiteral("admin");
    const QString refusal = QStringLiteral("抱歉,您需要通过管理员授权。");
    QCOMPARE(prompts.texts().count(refusal), 1);
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd1_shbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt(), 0);
    QVERIFY(!qobject_cast<QCheckBox *>(form->fieldControl(QStringLiteral("SHBZ")))->isChecked());
    QCOMPARE(passed.size(), 1);
    QCOMPARE(passed.first().first().toInt(), int(CBill::PrintPreview));

    // a program's call is no user command: it does not ask
    m_app->m_strUserCode = QStringLiteral("clerk");
    QVERIFY(form->LoadBill(QString::number(serial)));
    m_app->m_strUserCode = QStringLiteral("admin");
    QCOMPARE(prompts.texts().count(refusal), 1);
}

// Every word of the command table has its rights row under the form's own row, for the fifteen
// types of this form; 蓝字/红字 only where the type has red documents, a reference source only
// where the form offers it.
void tst_CBill::everyCommandHasItsRightsRow_data()
{
    QTest::addColumn<QString>("type");
    CRecordset rs = m_book.db().query(
        QStringLiteral("select iobdzd_mc from iobdzd where iobdzd_bh <> '' and upper(iobdzd_htable) in "
                       "('KCRKD1', 'KCCKD1', 'KCYKD1', 'KCYXD1', 'CGDD1', 'XSDD1') order by iobdzd_bh"));
    int n = 0;
    while (rs.next()) {
        QTest::newRow(qPrintable(rs.text(0))) << rs.text(0);
        ++n;
    }
    QCOMPARE(n, 15);
}

void tst_CBill::everyCommandHasItsRightsRow()
{
    QFETCH(QString, type);
    CDatabase &db = m_book.db();
    const bool red =
        db.scalar(QStringLiteral("select iobdzd_hlz from iobdzd where iobdzd_mc = ?"), {type}).toInt() != 0;
    QStringList sources;
    CRecordset rs = db.query(
        QStringLiteral("select distinct ioyygx_czmc from ioyygx where ioyygx_bdmc = ? and ioyygx_czlx = 'CZ'"), {type});
    while (rs.next()) {
        sources << rs.text(0);
    }
    QStringList expected;
    for (const CBill::CommandRight &c : CBill::commandRights()) {
        const bool ink = c.id == CBill::Blue || c.id == CBill::Red;
        const bool source = c.menu == CBill::Reference;
        if (c.word.isEmpty() || (ink && !red) || (source && !sources.contains(c.word)) ||
            c.word == QStringLiteral("委外订单") || c.word == QStringLiteral("委外回收单")) {
            continue;
        }
        expected << type + c.word;
    }
    QStringList found;
    CRecordset rows = db.query(QStringLiteral("select o.syswspace_mc from syswspace o join syswspace f "
                                              "on f.syswspace_mc = ? and f.syswspace_btn = 0 "
                                              "and o.syswspace_bh like f.syswspace_bh || '__' "
                                              "where o.syswspace_btn = 1 and o.admin = 1"),
                               {type});
    while (rows.next()) {
        // the type's query list asks for its delete right, which hangs under the form too
        if (rows.text(0) != type + QStringLiteral("删除")) {
            found << rows.text(0);
        }
    }
    expected.sort();
    found.sort();
    QCOMPARE(found, expected);
}

// ---------------------------------------------------------------- copy, red and blue

void tst_CBill::copyMakesANewUnauditedDocument()
{
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    auto form = open(kReceipt);
    const int source = saveNew(*form,
                               {{QStringLiteral("M001"), QStringLiteral("3"), QStringLiteral("2")},
                                {QStringLiteral("M002"), QStringLiteral("5")}});
    QVERIFY(source > 0);
    trigger(*form, CBill::Audit);
    const QString sourceNumber = form->fieldText(QStringLiteral("SJDH"));
    // a hand-typed number whose tail is no number does not restart the sequence
    db.execute(QStringLiteral("insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq) "
                              "values (900, 'CR00000AB', 'A2', '20240301')"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    trigger(*form, CBill::Copy);
    QCOMPARE(form->modeText(), QStringLiteral("1"));
    QVERIFY(!qobject_cast<QCheckBox *>(form->fieldControl(QStringLiteral("SHBZ")))->isChecked());
    QVERIFY(form->fieldText(QStringLiteral("SHR")).isEmpty());
    QCOMPARE(form->fieldText(QStringLiteral("ZDR")), QStringLiteral("张三"));
    const QString number = form->fieldText(QStringLiteral("SJDH"));
    QCOMPARE(number, QStringLiteral("CR%1").arg(sourceNumber.mid(2).toInt() + 1, 7, 10, QLatin1Char('0')));
    QCOMPARE(form->fieldText(QStringLiteral("DWBH")), kSupplier);
    CGridModel *g = form->grid()->gridModel();
    QVERIFY(g->text(1, column(*form, QStringLiteral("fid"))).isEmpty());
    QCOMPARE(g->text(2, column(*form, QStringLiteral("物料编号"))), QStringLiteral("M002"));

    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const int copy = form->fieldText(QStringLiteral("LSBH")).toInt();
    QVERIFY(copy > source);
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd1_sjdh || '|' || kcrkd1_shbz || '|' || kcrkd1_shr || '|' || "
                                      "kcrkd1_dwbh from kcrkd1 where kcrkd1_lsbh = ?"),
                       {copy})
                 .toString(),
             number + QStringLiteral("|0||S01"));
    const QString lines = QStringLiteral("select string_agg(kcrkd2_wlbh || ':' || kcrkd2_sssl::numeric(18,1), ',' "
                                         "order by kcrkd2_flh) from kcrkd2 where kcrkd2_lsbh = ?");
    QCOMPARE(db.scalar(lines, {copy}).toString(), QStringLiteral("M001:3.0,M002:5.0"));
    QCOMPARE(db.scalar(lines, {source}).toString(), QStringLiteral("M001:3.0,M002:5.0"));
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd1_shbz || kcrkd1_shr from kcrkd1 where kcrkd1_lsbh = ?"), {source})
                 .toString(),
             QStringLiteral("1张三"));
}

void tst_CBill::copyOfNothingShown()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    trigger(*form, CBill::Copy);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("找不到当前单据!")});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(form->modeText(), QStringLiteral("0"));
}

void tst_CBill::redAndBlueOnlyInANewDocument_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("stored"); // the red flag the save stores
    QTest::newRow("new") << "1" << 1;
    QTest::newRow("view") << "0" << 0;
    QTest::newRow("edit") << "2" << 0;
}

void tst_CBill::redAndBlueOnlyInANewDocument()
{
    QFETCH(QString, mode);
    QFETCH(int, stored);
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    auto *box = qobject_cast<QCheckBox *>(form->fieldControl(QStringLiteral("HZBZ")));
    if (mode == QLatin1String("1")) {
        trigger(*form, CBill::New);
        setField(*form, QStringLiteral("DWBH"), kSupplier);
        setField(*form, QStringLiteral("RKCBH"), kStore);
        typeLine(*form, 1, {QStringLiteral("M001"), QStringLiteral("1")});
    } else {
        QVERIFY(saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}}) > 0);
        if (mode == QLatin1String("2")) {
            trigger(*form, CBill::Edit);
        }
    }
    QCOMPARE(form->modeText(), mode);
    trigger(*form, CBill::Red);
    QCOMPARE(box->isChecked(), stored == 1);
    QCOMPARE(form->action(CBill::Red)->isChecked(), stored == 1);
    QCOMPARE(form->action(CBill::Blue)->isChecked(), stored == 0);
    QCOMPARE(form->grid()->palette().color(QPalette::Text), stored == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    if (mode != QLatin1String("0")) {
        trigger(*form, CBill::Save);
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select kcrkd1_hzbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt(),
        stored);

    if (mode == QLatin1String("1")) {
        // and back to blue while the document is still new
        trigger(*form, CBill::New);
        trigger(*form, CBill::Red);
        trigger(*form, CBill::Blue);
        QVERIFY(!box->isChecked());
        QVERIFY(form->action(CBill::Blue)->isChecked());
    }
}

void tst_CBill::copyTurnedRedTakesTheStockBack()
{
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    const QString onHand = QStringLiteral("select coalesce(sum(ff_sl * ff_flag), 0)::numeric(18,1)::text from v_ball "
                                          "where ff_shbz = 1 and ff_wlbh = 'M002'");
    auto form = open(kReceipt);
    QVERIFY(saveNew(*form, {{QStringLiteral("M002"), QStringLiteral("5"), QStringLiteral("2")}}) > 0);
    trigger(*form, CBill::Audit);
    QCOMPARE(db.scalar(onHand).toString(), QStringLiteral("5.0"));

    trigger(*form, CBill::Copy);
    CGridModel *g = form->grid()->gridModel();
    const auto shown = [&]() {
        QStringList cells;
        for (const char *caption : {"数量", "单价", "金额", "含税金额"}) {
            cells << g->value(1, column(*form, QString::fromUtf8(caption))).toString();
        }
        return cells.join(QLatin1Char('/')) + QLatin1Char('|') +
            g->value(g->totalsRow(), column(*form, QStringLiteral("数量"))).toString();
    };
    // the ink turns the signs of the quantities and amounts shown, not the prices
    trigger(*form, CBill::Red);
    QCOMPARE(shown(), QStringLiteral("-5/2/-10/-11.3|-5"));
    trigger(*form, CBill::Blue);
    QCOMPARE(shown(), QStringLiteral("5/2/10/11.3|5"));
    trigger(*form, CBill::Red);
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const int red = form->fieldText(QStringLiteral("LSBH")).toInt();
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd1_hzbz || ':' || kcrkd2_sssl::numeric(18,1) || '/' || kcrkd2_je || "
                                      "'/' || kcrkd2_hsje from kcrkd1 join kcrkd2 on kcrkd2_lsbh = kcrkd1_lsbh "
                                      "where kcrkd1_lsbh = ?"),
                       {red})
                 .toString(),
             QStringLiteral("1:-5.0/-10.00/-11.30"));
    QCOMPARE(shown(), QStringLiteral("-5/2/-10/-11.3|-5"));
    trigger(*form, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(db.scalar(onHand).toString(), QStringLiteral("0.0"));
}

void tst_CBill::typedAmountIsSavedWithItsPrice()
{
    CScriptedPrompts prompts;
    auto form = newReceipt();
    typeLine(*form, 1, {QStringLiteral("M002"), QStringLiteral("300"), QStringLiteral("6.8")});
    CGridModel *g = form->grid()->gridModel();
    QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("金额")), QStringLiteral("100")));
    QCOMPARE(g->value(1, column(*form, QStringLiteral("单价"))), CDecimal::fromString(QStringLiteral("0.333333")));
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select kcrkd2_sssl::numeric(18,1) || '/' || kcrkd2_dj::numeric(18,4) || "
                                        "'/' || kcrkd2_hsdj::numeric(18,4) || '/' || kcrkd2_je || '/' || "
                                        "kcrkd2_hsje from kcrkd2"))
                 .toString(),
             QStringLiteral("300.0/0.3333/0.3767/100.00/113.00"));
}

void tst_CBill::clearedMaterialOfAStoredLineRefusesTheSave()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial =
        saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}, {QStringLiteral("M002"), QStringLiteral("2")}});
    trigger(*form, CBill::Edit);
    QVERIFY(form->grid()->gridModel()->commitEdit(2, column(*form, QStringLiteral("物料编号")), QString()));
    trigger(*form, CBill::Save);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("第2行分录的物料编号不能为空!")});
    QCOMPARE(form->modeText(), QStringLiteral("2"));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(kcrkd2_wlbh, ',' order by kcrkd2_flh) from kcrkd2 "
                                        "where kcrkd2_lsbh = ?"),
                         {serial})
                 .toString(),
             QStringLiteral("M001,M002"));
}

void tst_CBill::importFillsEmptyLinesOrNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says"); // empty: the lines are taken

    QTest::newRow("good sheet") << "导入.csv" << QByteArray("物料编号,数量,单价\nM001,10,2.5\n\nM002,4,2.5\nM001,1,1\n")
                                << "";
    QTest::newRow("no material column") << "导入.csv" << QByteArray("数量,单价\n10,2.5\n") << "没有“物料编号”列";
    QTest::newRow("text in a number cell")
        << "导入.csv" << QByteArray("物料编号,数量\nM001,10\nM002,十\n") << "第3行:“数量”应是数字";
    QTest::newRow("unknown code") << "导入.csv" << QByteArray("物料编号,数量\nM001,10\nX9,1\n")
                                  << "第3行:物料编号“X9”不存在";
    QTest::newRow("damaged workbook") << "导入.xlsx" << QByteArray("PK\x03\x04 not a zip") << "导入.xlsx";
    QFile unreadable(QFINDTESTDATA("../../platform/data/unreadable-number.xlsx"));
    QVERIFY(unreadable.open(QIODevice::ReadOnly));
    QTest::newRow("workbook with a cell that cannot be read")
        << "导入.xlsx" << unreadable.readAll() << "导入.xlsx”的工作表“明细”第3行第C列无法读取";
    // LibreOffice's .xls with the record of a text formula's result missing
    QFile formulas(QFINDTESTDATA("../../platform/data/formulas.xls"));
    QVERIFY(formulas.open(QIODevice::ReadOnly));
    QByteArray noResult = formulas.readAll();
    const qsizetype result = noResult.indexOf(QByteArray::fromHex("07020d000500014100300030003100f753"));
    QVERIFY(result > 0);
    noResult[result] = char(0xEF);
    QTest::newRow("xls formula without its result")
        << "导入.xls" << noResult << "导入.xls”的工作表“物料”第2行第D列无法读取";
    QTest::newRow("binary file named csv")
        << "导入.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "导入.csv”不是文本文件";
    QTest::newRow("cancelled") << "" << QByteArray() << "";
}

void tst_CBill::importFillsEmptyLinesOrNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QString path;
    if (!file.isEmpty()) {
        path = dir.filePath(file);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString asked;
    CBill::setImportFileChooser([&](QWidget *) {
        asked = QStringLiteral("asked");
        return path;
    });
    const auto restore = qScopeGuard([] { CBill::setImportFileChooser(nullptr); });

    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    QVERIFY(!form->action(CBill::ImportExcel)->isEnabled()); // a shown document takes no lines
    trigger(*form, CBill::New);
    typeLine(*form, 1, {QStringLiteral("M002"), QStringLiteral("1")});
    CGridModel *g = form->grid()->gridModel();
    const auto cells = [g] {
        QStringList all;
        for (int r = 0; r < g->rows(); ++r) {
            for (int c = 0; c < g->cols(); ++c) {
                all << g->text(r, c);
            }
        }
        return all;
    };
    const QStringList before = cells();
    const auto widths = [g] {
        QList<int> all;
        for (int c = 0; c < g->cols(); ++c) {
            all << g->colWidth(c);
        }
        return all;
    };
    const QList<int> savedWidths = widths();
    prompts.clear();

    trigger(*form, CBill::ImportExcel);
    QCOMPARE(asked, QStringLiteral("asked"));
    if (!says.isEmpty() || file.isEmpty()) {
        QCOMPARE(cells(), before);
        QCOMPARE(prompts.entries().size(), says.isEmpty() ? 0 : 1);
        if (!says.isEmpty()) {
            QVERIFY2(prompts.lastText().contains(says), qPrintable(prompts.lastText()));
        }
        return;
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    // the typed line stays; the two empty lines are filled and a fourth is inserted above the totals
    QCOMPARE(g->rows(), 1 + 4 + 1);
    QCOMPARE(g->totalsRow(), 5);
    const QStringList codes = {"M002", "M001", "M002", "M001"};
    const QStringList quantities = {"1", "10", "4", "1"};
    const QStringList auxQuantities = {"", "120", "", "12"}; // M001 has twelve aux units to one
    const QStringList amounts = {"", "25", "10", "1"};
    for (int i = 0; i < 4; ++i) {
        const int row = i + 1;
        QCOMPARE(g->text(row, column(*form, QStringLiteral("物料编号"))), codes.at(i));
        QCOMPARE(CDecimal::fromString(g->text(row, column(*form, QStringLiteral("数量")))),
                 CDecimal::fromString(quantities.at(i)));
        QCOMPARE(CDecimal::fromString(g->text(row, column(*form, QStringLiteral("辅数")))),
                 CDecimal::fromString(auxQuantities.at(i)));
        if (i > 0) {
            QCOMPARE(CDecimal::fromString(g->text(row, column(*form, QStringLiteral("金额")))),
                     CDecimal::fromString(amounts.at(i)));
        }
    }
    QCOMPARE(CDecimal::fromString(g->text(g->totalsRow(), column(*form, QStringLiteral("数量")))),
             CDecimal::fromString(QStringLiteral("16")));
    QVERIFY(widths() != savedWidths); // fitted to the imported texts

    // the lines are saved like typed ones
    setField(*form, QStringLiteral("DWBH"), kSupplier);
    setField(*form, QStringLiteral("RKCBH"), kStore);
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from kcrkd2")).toInt(), 4);
    // the document shown next, and a new one, have the saved widths again
    QCOMPARE(widths(), savedWidths);
    trigger(*form, CBill::New);
    QCOMPARE(widths(), savedWidths);
}

void tst_CBill::importedLineIsFilledAsTyped_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("landsOn"); // "", or what stood in line 1 before its code was emptied
    QTest::addColumn<QString>("shown");   // 物料名称/规格型号/特征项/批号/辅数/税率/单价/含税金额
    QTest::addColumn<QString>("stored");  // 特征项/批号/税率/单价/含税金额 of the saved line

    const QByteArray plain("物料编号,数量,单价\nM001,10,200\n");
    QTest::newRow("code, quantity and price") << plain << "" << "螺栓/M8x40///120/13/200/2260"
                                              << "//13.00/200.00/2260.00";
    QTest::newRow("the sheet's own rate and name win")
        << QByteArray("物料编号,物料名称,税率,数量,单价\nM001,六角螺栓,0,10,200\n") << ""
        << "六角螺栓/M8x40///120/0/200/2000" << "//0.00/200.00/2000.00";
    QTest::newRow("no price: the material's own")
        << QByteArray("物料编号,数量\nM004,10\n") << "" << "法兰/DN50///0/13/200/2260" << "//13.00/200.00/2260.00";
    QTest::newRow("over a new line whose code was emptied")
        << plain << "new" << "螺栓/M8x40///120/13/200/2260" << "//13.00/200.00/2260.00";
    QTest::newRow("over a stored line whose code was emptied")
        << plain << "stored" << "螺栓/M8x40///120/13/200/2260" << "//13.00/200.00/2260.00";
}

// An imported line takes from its material what typing its code gives, and the formulas follow as
// if typed; the sheet's own columns win, and nothing of the line it lands on stays.
void tst_CBill::importedLineIsFilledAsTyped()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QString, landsOn);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    CDatabase &db = m_book.db();
    // a material that carries its price, through a column the book's dictionary adds
    db.executeScript(QStringLiteral(R"(
alter table lswlzd add column if not exists lswlzd_ckdj numeric(18,6);
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_ckdj)
select 'M004', '法兰', 'DN50', 200 where not exists (select 1 from lswlzd where lswlzd_wlbh = 'M004');
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示)
values ('物料信息', 'LSWLZD_CKDJ', '单价', 'ND', 19, 0, 1000, 1);
)"));
    const auto dropPrice = qScopeGuard([&db] {
        db.execute(QStringLiteral("delete from sys_tbcolumn where 表名 = '物料信息' and 字段名 = 'LSWLZD_CKDJ'"));
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("分录.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(sheet);
    f.close();
    CBill::setImportFileChooser([&path](QWidget *) { return path; });
    const auto restore = qScopeGuard([] { CBill::setImportFileChooser(nullptr); });

    CScriptedPrompts prompts;
    auto form = newReceipt();
    CGridModel *g = form->grid()->gridModel();
    const auto cell = [&](const char *caption) { return g->text(1, column(*form, QString::fromUtf8(caption))); };
    const auto type = [&](const char *caption, const QString &text) {
        QVERIFY(g->commitEdit(1, column(*form, QString::fromUtf8(caption)), text));
    };
    if (!landsOn.isEmpty()) {
        type("物料编号", QStringLiteral("M003"));
        type("特征项", QStringLiteral("0105"));
        type("批号", QStringLiteral("B1"));
        type("数量", QStringLiteral("2"));
        type("单价", QStringLiteral("5"));
        if (landsOn == QLatin1String("stored")) {
            trigger(*form, CBill::Save);
            trigger(*form, CBill::Edit);
        }
        type("物料编号", QString());
        QCOMPARE(cell("物料名称"), QStringLiteral("减速机")); // what the import must not leave
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    trigger(*form, CBill::ImportExcel);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(cell("物料编号"), QString::fromUtf8(sheet.split('\n').at(1).split(',').first()));
    const auto number = [&](const char *caption) { return CDecimal::fromString(cell(caption)).toString(); };
    QCOMPARE(QStringList({cell("物料名称"), cell("规格型号"), cell("特征项"), cell("批号"), number("辅数"),
                          number("税率"), number("单价"), number("含税金额")})
                 .join(u'/'),
             shown);
    QVERIFY(g->text(2, column(*form, QStringLiteral("物料编号"))).isEmpty());

    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    // one line: a stored line the import landed on is that line, saved anew
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(concat_ws('/', kcrkd2_mbbh, kcrkd2_pch, "
                                      "kcrkd2_slv::numeric(18,2), kcrkd2_dj::numeric(18,2), kcrkd2_hsje), ',') "
                                      "from kcrkd2 where kcrkd2_lsbh = ?"),
                       {form->fieldText(QStringLiteral("LSBH")).toInt()})
                 .toString(),
             stored);
}

// 导出 writes the lines and the totals row; 从EXCEL导入 of that file gives the same lines.
// (Compared once saved: a line computed in the grid keeps more decimals than the book stores.)
void tst_CBill::exportedDocumentImportsBack()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("10"), QStringLiteral("2.5")},
                    {QStringLiteral("M002"), QStringLiteral("4"), QStringLiteral("3.125")}});
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CGridModel *g = form->grid()->gridModel();
    const int code = column(*form, QStringLiteral("物料编号"));
    // what a line says, numbers by value; the line's own keys are the document's, not the file's
    const auto lines = [&] {
        QStringList all;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            if (r == g->totalsRow() || g->text(r, code).isEmpty()) {
                continue;
            }
            for (const CColumnDef &c : std::as_const(form->grid()->m_pColumnSet)) {
                const QString caption = c.caption.trimmed().toLower();
                if (caption == QLatin1String("fid") || caption == QStringLiteral("分录号") ||
                    caption == QStringLiteral("流水号")) {
                    continue;
                }
                bool isNumber = false;
                const CDecimal n = CDecimal::fromString(g->text(r, c.order), &isNumber);
                // blanks around a text are trimmed on the way in, as on every save
                all << c.caption + QLatin1Char('=') + (isNumber ? n.toString() : g->text(r, c.order).trimmed());
            }
        }
        return all;
    };
    const QStringList exported = lines();
    QCOMPARE(exported.filter(QStringLiteral("物料编号=")).size(), 2);

    QString path;
    m_app->m_fileOpener = [&path](const QString &written) {
        path = written;
        return true;
    };
    trigger(*form, CBill::Export);
    m_app->m_fileOpener = nullptr;
    QVERIFY(path.endsWith(QStringLiteral(".xlsx")));
    const auto removeFile = qScopeGuard([&path] { QFile::remove(path); });

    CBill::setImportFileChooser([&path](QWidget *) { return path; });
    const auto restore = qScopeGuard([] { CBill::setImportFileChooser(nullptr); });
    trigger(*form, CBill::New);
    trigger(*form, CBill::ImportExcel);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    // saved, the imported lines are stored as the exported ones were
    setField(*form, QStringLiteral("DWBH"), kSupplier);
    setField(*form, QStringLiteral("RKCBH"), kStore);
    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(lines(), exported);
}

// ---------------------------------------------------------------- find, empty form, cancel, export

// 查找单据 lists the lines of this type's documents, newest first, and shows the one picked; a
// document of another type in the same tables is not offered.
void tst_CBill::findLoadsThePickedDocument()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int first = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    const int second =
        saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("2")}, {QStringLiteral("M002"), QStringLiteral("3")}});
    QVERIFY2(first > 0 && second > first, qPrintable(prompts.lastText()));
    // a 完工入库单 in the receipt tables
    m_book.db().execute(QStringLiteral("insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq) "
                                       "select 900, 'WG900', iobdzd_bh, '20240305' from iobdzd "
                                       "where iobdzd_mc = '完工入库单'"));
    m_book.db().execute(QStringLiteral("insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl) "
                                       "values (900, 1, 'M002', 1)"));
    trigger(*form, CBill::Previous); // shows the first, so that loading the second shows a change
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), first);

    QStringList listed;
    QStringList filtered;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *find = qobject_cast<CBillFind *>(dialog);
        if (!find) {
            return 0;
        }
        const CGridModel *g = find->grid()->gridModel();
        const int serialCol = g->findCol(QStringLiteral("流水号"));
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            listed << g->text(r, serialCol);
        }
        if (qEnvironmentVariableIsSet("QV_GRAB_DIR")) {
            find->show();
            find->grab().save(QDir(qEnvironmentVariable("QV_GRAB_DIR")).filePath(QStringLiteral("find.png")));
        }
        // the filter narrows the list by the list's captions
        find->setFilter(CFilterConditions::condition(
            {{QString(), QStringLiteral("物料编号"), QStringLiteral("等于"), QStringLiteral("M002")}}));
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            filtered << g->text(r, serialCol);
        }
        find->setFilter({});
        // a double click on the second document's last line picks it
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            if (g->text(r, serialCol).toInt() == second) {
                emit find->grid()->cellDoubleClicked(r, 1);
                break;
            }
        }
        return find->result();
    });
    trigger(*form, CBill::FindBill);
    QCOMPARE(listed, (QStringList{QString::number(second), QString::number(second), QString::number(first)}));
    QCOMPARE(filtered, QStringList{QString::number(second)});
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), second);
    QCOMPARE(form->grid()->gridModel()->text(2, column(*form, QStringLiteral("物料编号"))), QStringLiteral("M002"));
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 1);
    QCOMPARE(prompts.entries().size(), 1);

    // 确定 picks the current line; 返回 leaves the form as it is
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *find = qobject_cast<CBillFind *>(dialog);
        CGridModel *g = find->grid()->gridModel();
        g->setRow(g->rows() - 1);
        find->OnConfirm();
        return find->result();
    });
    trigger(*form, CBill::FindBill);
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), first);
    prompts.setDialogHandler([](QDialog *) { return 0; });
    trigger(*form, CBill::FindBill);
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), first);
    m_book.db().executeScript(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = 900; "
                                             "delete from kcrkd2 where kcrkd2_lsbh = 900;"));
}

// A type without a query list has nothing to find in: the command is disabled, as it is while
// a document is entered.
void tst_CBill::findOnlyWhereTheTypeHasAQueryList_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<bool>("findable");
    QTest::newRow("purchase receipt") << kReceipt << true;
    QTest::newRow("sales order") << QStringLiteral("销售订单") << true;
    QTest::newRow("transfer") << QStringLiteral("调拨移库单") << true;
    QTest::newRow("shape change") << QStringLiteral("形态转换单") << true;
    QTest::newRow("shape change without its list") << QStringLiteral("形态转换单") << false;
}

void tst_CBill::findOnlyWhereTheTypeHasAQueryList()
{
    QFETCH(QString, formName);
    QFETCH(bool, findable);
    CScriptedPrompts prompts;
    const QString list = formName + QStringLiteral("查询");
    const QString hidden = QStringLiteral("(hidden)") + list;
    if (!findable) {
        m_book.db().execute(QStringLiteral("update iobdzd set iobdzd_mc = ? where iobdzd_mc = ?"), {hidden, list});
    }
    auto form = open(formName);
    if (!findable) {
        m_book.db().execute(QStringLiteral("update iobdzd set iobdzd_mc = ? where iobdzd_mc = ?"), {list, hidden});
    }
    QVERIFY(form->isSetUp());
    QCOMPARE(form->action(CBill::FindBill)->isEnabled(), findable);
    trigger(*form, CBill::New);
    QVERIFY(!form->action(CBill::FindBill)->isEnabled());
    QVERIFY(prompts.entries().isEmpty());
}

// After 刷新 of a document that someone deleted the form shows none: the commands that act on the
// shown document say so instead of acting on the serial that was shown.
void tst_CBill::commandsOnAnEmptyFormSaySo_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("编辑") << int(CBill::Edit);
    QTest::newRow("审核") << int(CBill::Audit);
    QTest::newRow("取消审核") << int(CBill::Unaudit);
    QTest::newRow("删除分录") << int(CBill::DeleteEntry);
    QTest::newRow("打印") << int(CBill::Print);
    QTest::newRow("直接打印") << int(CBill::DirectPrint);
}

void tst_CBill::commandsOnAnEmptyFormSaySo()
{
    QFETCH(int, command);
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    QVERIFY(serial > 0);
    m_book.db().execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = ?"), {serial});
    trigger(*form, CBill::Refresh);
    prompts.clear();
    // the handler, as the rights gate would run it whatever the button shows
    const QHash<int, void (CBill::*)()> handlers = {
        {CBill::Edit, &CBill::OnEditBill},       {CBill::Audit, &CBill::OnAuditBill},
        {CBill::Unaudit, &CBill::OnUnauditBill}, {CBill::DeleteEntry, &CBill::OnDeleteEntry},
        {CBill::Print, &CBill::OnPrint},         {CBill::DirectPrint, &CBill::OnDirectPrint},
    };
    (form.get()->*handlers.value(command))();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("当前没有单据!")});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(form->modeText(), QStringLiteral("0"));
}

void tst_CBill::newAndCopyShowNoSerialUntilSaved()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    QVERIFY(serial > 0);
    trigger(*form, CBill::New);
    QVERIFY(form->fieldText(QStringLiteral("LSBH")).isEmpty());
    trigger(*form, CBill::Cancel);
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), serial);

    trigger(*form, CBill::Copy);
    QCOMPARE(form->modeText(), QStringLiteral("1"));
    QVERIFY(form->fieldText(QStringLiteral("LSBH")).isEmpty());
    trigger(*form, CBill::Save);
    QVERIFY(form->fieldText(QStringLiteral("LSBH")).toInt() > serial);
    QVERIFY(prompts.entries().isEmpty());
}

// 取消 drops typed input only when the user agrees; 否 keeps the form as it was. Nothing typed, nothing asked.
void tst_CBill::cancelAsksBeforeDroppingInput()
{
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    const int serial = saveNew(*form, {{QStringLiteral("M001"), QStringLiteral("1")}});
    QVERIFY(serial > 0);
    const int code = column(*form, QStringLiteral("物料编号"));

    trigger(*form, CBill::New);
    trigger(*form, CBill::Cancel);
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(form->modeText(), QStringLiteral("0"));

    trigger(*form, CBill::New);
    typeLine(*form, 1, {QStringLiteral("M002"), QStringLiteral("4")});
    prompts.answerNo();
    trigger(*form, CBill::Cancel);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("当前单据尚未保存,放弃修改吗?")});
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Question);
    QCOMPARE(form->modeText(), QStringLiteral("1"));
    QCOMPARE(form->grid()->gridModel()->text(1, code), QStringLiteral("M002"));

    prompts.answerYes();
    trigger(*form, CBill::Cancel);
    QCOMPARE(form->modeText(), QStringLiteral("0"));
    QCOMPARE(form->fieldText(QStringLiteral("LSBH")).toInt(), serial);
    QCOMPARE(form->grid()->gridModel()->text(1, code), QStringLiteral("M001"));

    // an edited header field counts as input too
    prompts.clear();
    trigger(*form, CBill::Edit);
    setField(*form, QStringLiteral("ZY"), QStringLiteral("改了摘要"));
    trigger(*form, CBill::Cancel);
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(form->modeText(), QStringLiteral("2"));
}

// Nothing on the desktop opens .xlsx: the user is offered to save the file where he chooses,
// proposed under the form's title; refused, the file stays where the question said.
void tst_CBill::exportOffersToSaveWhereTheUserChooses_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("before"); // what stands at the chosen path: nothing, an old file, a folder
    QTest::newRow("saved where chosen") << true << "";
    QTest::newRow("saved over the file that was there") << true << "file";
    QTest::newRow("a folder in the way keeps what it holds") << true << "folder";
    QTest::newRow("left in the temporary folder") << false << "";
}

void tst_CBill::exportOffersToSaveWhereTheUserChooses()
{
    QFETCH(bool, save);
    QFETCH(QString, before);
    CScriptedPrompts prompts;
    auto form = open(kReceipt);
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("我的采购入库单.xlsx"));
    const QString kept = before == QStringLiteral("folder") ? chosen + QStringLiteral("/旧.txt") : chosen;
    if (!before.isEmpty()) {
        QVERIFY(before != QStringLiteral("folder") || QDir(dir.path()).mkdir(QFileInfo(chosen).fileName()));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString temporary;
    QString proposed;
    m_app->m_fileOpener = [&temporary](const QString &path) {
        temporary = path;
        return false;
    };
    m_app->m_saveFileChooser = [&](const QString &suggestion) {
        proposed = suggestion;
        return chosen;
    };
    const auto restore = qScopeGuard([this] {
        m_app->m_fileOpener = nullptr;
        m_app->m_saveFileChooser = nullptr;
    });
    prompts.answer(save ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    trigger(*form, CBill::Export);
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Question);
    QVERIFY2(prompts.entries().first().text.contains(QDir::toNativeSeparators(temporary)),
             qPrintable(prompts.entries().first().text));
    QVERIFY(QFileInfo(temporary).fileName().startsWith(kReceipt));
    if (save && before == QStringLiteral("folder")) {
        QCOMPARE(prompts.entries().last().kind, CPrompts::Kind::Error);
        QVERIFY(prompts.lastText().contains(QDir::toNativeSeparators(temporary)));
        QVERIFY(QFile::exists(temporary));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(chosen).fileName()}); // no temporary copy left beside it
        QFile::remove(temporary);
    } else if (save) {
        QCOMPARE(QFileInfo(proposed).fileName(), kReceipt + QStringLiteral(".xlsx"));
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(chosen).fileName()});
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(prompts.lastText().contains(QDir::toNativeSeparators(chosen)));
        CXlsxReadBack sheet;
        QString error;
        QVERIFY2(sheet.read(chosen, &error), qPrintable(error));
        QVERIFY(sheetColumn(sheet, QStringLiteral("物料编号")) >= 0);
    } else {
        QVERIFY(proposed.isEmpty());
        QVERIFY(QFile::exists(temporary));
        QVERIFY(!QFile::exists(chosen));
        QCOMPARE(prompts.entries().size(), 1);
        QFile::remove(temporary);
    }
}

// ---------------------------------------------------------------- the roads into a line

void tst_CBill::everyRoadWritesWhatTheSaveTakes_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("material"); // F01 keeps its features, B01 its batches
    for (const char *road : {"picker", "reference", "reversal", "import", "typed"}) {
        QTest::addRow("%s, feature item", road) << QString::fromLatin1(road) << "F01";
        QTest::addRow("%s, batch", road) << QString::fromLatin1(road) << "B01";
    }
}

// A line of a sales issue written by the material picker's stock list, by reference to a sales
// order, by reversal of a blue issue, from a sheet (the feature item by its code) or typed (by its
// name) is saved and audited, and stores the feature item's code and the batch.
void tst_CBill::everyRoadWritesWhatTheSaveTakes()
{
    QFETCH(QString, road);
    QFETCH(QString, material);
    const bool feature = material == QLatin1String("F01");
    CDatabase &db = m_book.db();
    // 10 received, 2 issued by the audited blue issue 2, 3 ordered by the audited order 1
    db.executeScript(QStringLiteral(R"(
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) select '0101', 'YS', '红色'
 where not exists (select 1 from lsmb where lsmb_mbbh = '0101');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_zhxs, lswlzd_mblb, lswlzd_pcgl)
select * from (values ('F01', '面漆', 1, 'YS', 0), ('B01', '密封胶', 1, '', 1)) v (a, b, c, d, e)
 where not exists (select 1 from lswlzd where lswlzd_wlbh = v.a);
delete from xsdd1; delete from xsdd2;
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz)
values (1, 'R1', 'A2', '20240301', '01', 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_sssl, kcrkd2_fsssl)
values (1, 1, 'F01', '0101', '', 10, 10), (1, 2, 'B01', '', 'P1', 10, 10);
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_ckcbh, kcckd1_shbz,
                    kcckd1_hzbz)
values (2, 'XC2', 'B2', '20240302', 'C01', '01', 1, 0);
insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_mbbh, kcckd2_pch, kcckd2_sfsl, kcckd2_fsfsl)
values (2, 1, 'F01', '0101', '', 2, 2), (2, 2, 'B01', '', 'P1', 2, 2);
insert into xsdd1 (xsdd1_lsbh, xsdd1_sjdh, xsdd1_pjlx, xsdd1_ywrq, xsdd1_dwbh, xsdd1_shbz)
values (1, 'XD1', 'C2', '20240301', 'C01', 1);
insert into xsdd2 (xsdd2_lsbh, xsdd2_flh, xsdd2_wlbh, xsdd2_mbbh, xsdd2_pch, xsdd2_sl, xsdd2_fsl)
values (1, 1, 'F01', '0101', '', 3, 3), (1, 2, 'B01', '', 'P1', 3, 3);
)"));

    CScriptedPrompts prompts;
    auto form = open(kIssue);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    trigger(*form, CBill::New);
    setField(*form, QStringLiteral("DWBH"), kCustomer);
    setField(*form, QStringLiteral("CKCBH"), kStore);
    CGridModel *g = form->grid()->gridModel();
    // the candidates of a reference list: the lines of this material
    prompts.setDialogHandler([&](QDialog *dialog) {
        if (auto *picker = qobject_cast<CQBill *>(dialog)) {
            CGridModel *m = picker->grid()->gridModel();
            for (int r = m->fixedRows(); r < m->rows(); ++r) {
                if (m->text(r, m->findCol(QStringLiteral("物料编号"))) == material) {
                    picker->toggleTick(r);
                }
            }
            picker->OnConfirm();
            return picker->result();
        }
        if (auto *picker = qobject_cast<CChooseGoods *>(dialog)) {
            picker->SearchGoods(material);
            CGridModel *goods = picker->m_goods->gridModel();
            const int codeCol = goods->findCol(QStringLiteral("物料编号"));
            picker->OnGoodsClick(goods->findRow(material, 1, codeCol, true, true), 1);
            CGridModel *stock = picker->m_stock->gridModel();
            const int quantityCol = stock->findCol(QStringLiteral("实际数量"));
            if (stock->rows() == 2 && stock->commitEdit(1, quantityCol, QStringLiteral("1"))) {
                emit picker->m_stock->doubleClicked(picker->m_stock->model()->index(1, 1));
            }
        }
        return 0;
    });
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("分录.csv"));
    CBill::setImportFileChooser([&](QWidget *) { return sheet; });
    const auto restore = qScopeGuard([] { CBill::setImportFileChooser(nullptr); });

    if (road == QLatin1String("picker")) {
        CVSFlexGrid *grid = form->grid();
        const QModelIndex cell = grid->model()->index(1, column(*form, QStringLiteral("物料编号")));
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell).center());
    } else if (road == QLatin1String("reference")) {
        trigger(*form, static_cast<CBill::Command>(33096));
    } else if (road == QLatin1String("reversal")) {
        CControlValue::setChecked(form->fieldControl(QStringLiteral("HZBZ")), true);
        trigger(*form, CBill::RedReference);
    } else if (road == QLatin1String("import")) {
        QFile f(sheet);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("物料编号,特征项,批号,数量\n%1,%2,%3,1\n")
                    .arg(material, feature ? QStringLiteral("0101") : QString(),
                         feature ? QString() : QStringLiteral("P1"))
                    .toUtf8());
        f.close();
        trigger(*form, CBill::ImportExcel);
    } else {
        QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("物料编号")), material));
        QVERIFY(g->commitEdit(1, column(*form, feature ? QStringLiteral("特征项") : QStringLiteral("批号")),
                              feature ? QStringLiteral("红色") : QStringLiteral("P1")));
        QVERIFY(g->commitEdit(1, column(*form, QStringLiteral("数量")), QStringLiteral("1")));
    }
    // the road opened its dialog and said nothing
    QCOMPARE(prompts.texts().join(QString()), QString());
    prompts.clear();
    QCOMPARE(g->text(1, column(*form, QStringLiteral("物料编号"))), material);
    QVERIFY(g->text(2, column(*form, QStringLiteral("物料编号"))).isEmpty());
    // the line shows the feature item as a typed one does
    QCOMPARE(g->text(1, column(*form, QStringLiteral("特征项"))).trimmed(),
             feature ? QStringLiteral("红色") : QString());

    trigger(*form, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QVERIFY(serial > 2);
    trigger(*form, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(concat_ws('/', kcckd1_shbz, kcckd2_wlbh, kcckd2_mbbh, "
                                      "kcckd2_pch), ',') from kcckd1 join kcckd2 on kcckd2_lsbh = kcckd1_lsbh "
                                      "where kcckd1_lsbh = ?"),
                       {serial})
                 .toString(),
             QStringLiteral("1/%1/%2/%3").arg(material, feature ? QStringLiteral("0101") : QString(),
                                              feature ? QString() : QStringLiteral("P1")));
}

QTEST_MAIN(tst_CBill)
#include "tst_CBill.moc"
