#include "BillFormFixture.h"
#include "CBuyInvoice.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQBill.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CSaleInvoice.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPurchase = QStringLiteral("采购发票");
const QString kOutsourcing = QStringLiteral("委外发票");
const QString kSales = QStringLiteral("销售发票");
const QString kSaveFirst = QStringLiteral("请先保存单据!");
const QString kConfirm = QStringLiteral("确定要反审核吗?");
const QString kRefusedRight = QStringLiteral("抱歉,您需要通过管理员授权。");
const QString kGone = QStringLiteral("当前指向的单据已不存在!");

// What each invoice form references: its reference command and source, the stock tables, the
// source document's serial in the fixture, and the money table its audit writes.
struct InvoiceType
{
    const char *form;
    int referenceCommand;
    const char *source;
    const char *stockHead;
    int sourceSerial;
    const char *moneyHead;
    const char *head;
};
const InvoiceType kTypes[] = {
    {"采购发票", 33095, "采购入库单", "kcrkd1", 10, "yfkd1", "cgfp1"},
    {"委外发票", 33164, "委外回收单", "kcrkd1", 12, "yfkd1", "cgfp1"},
    {"销售发票", 33097, "销售出库单", "kcckd1", 14, "yskd1", "xsfp1"},
};

const InvoiceType &typeOf(const QString &form)
{
    for (const InvoiceType &t : kTypes) {
        if (form == QString::fromUtf8(t.form)) {
            return t;
        }
    }
    return kTypes[0];
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator()) {
            texts << a->text();
        }
    }
    return texts;
}
} // namespace

// The invoice forms on a real book, driven through their toolbars as a user drives them: 参照 from
// audited stock documents, save, 审核 and 取消审核 through the settlement, red and blue, browsing
// within the type, refresh, find, the rights gate, and where the sales invoice differs.
class tst_CBuyInvoice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensWithTheInvoiceCommands_data();
    void opensWithTheInvoiceCommands();
    void referencedSavedAuditedAndUnaudited_data();
    void referencedSavedAuditedAndUnaudited();
    void auditAndUnauditOfAnUnsavedInvoice_data();
    void auditAndUnauditOfAnUnsavedInvoice();
    void auditOfLinesWithoutAReferenceIsRefused_data();
    void auditOfLinesWithoutAReferenceIsRefused();
    void unauditNotConfirmedChangesNothing();
    void aSourceNumberWithoutRoomForTheRemainderIsNamed_data();
    void aSourceNumberWithoutRoomForTheRemainderIsNamed();
    void matchingStepsOnlyInsideATransaction();
    void redAndBlueOnlyForANewInvoice();
    void redInvoiceReferencesRedReceipts();
    void salesDifferences_data();
    void salesDifferences();
    void commandWithoutTheRightIsDropped();
    void browsingSkipsTheOtherTypeOfTheTable();
    void refreshOfADeletedInvoiceClearsTheForm();
    void deletedLineGoesWithTheSave_data();
    void deletedLineGoesWithTheSave();
    void linesImportedFromASheet();
    void printsTheInvoiceTemplate_data();
    void printsTheInvoiceTemplate();
    void findOpensTheTypesQueryList_data();
    void findOpensTheTypesQueryList();
    void demoInvoicesSettleThroughTheirForms();
    void screenshotOfAFilledInvoice_data();
    void screenshotOfAFilledInvoice();

private:
    std::unique_ptr<CInvoiceBill> open(const QString &form, CFrameServices *frame = nullptr);
    void trigger(CBill &form, int command);
    int column(CBill &form, const QString &caption);
    // 新增 with the form's partner, 参照 of every line of the fixture's source document, each line's
    // 单价 typed when a price is given, 保存; the serial.
    int referencedInvoice(CInvoiceBill &form, CScriptedPrompts &prompts, const QString &price = {});
    // A saved invoice of one typed line; the serial.
    int typedInvoice(CInvoiceBill &form, const QString &quantity = QStringLiteral("2"));
    int value(const QString &sql, const QVariantList &values = {});

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CBuyInvoice::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("buyinvoice"));
    BillFormFixture::openMarch2024(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs) values
    ('M001', '螺栓', 'M8x40', 2), ('M002', 'O''Brien垫圈', 'D8', 1);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values
    ('S01', '甲供应商'), ('S02', '丙供应商'), ('C01', '深圳创新科技');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('clerk', '李四');
alter table syswspace add column clerk smallint not null default 1;
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CBuyInvoice::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

// Each test starts from the audited, unmatched stock documents the invoices reference: purchase
// receipt 10, red purchase receipt 11 and outsourcing return 12 of 甲供应商, sales issue 14 of
// 深圳创新科技.
void tst_CBuyInvoice::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
truncate cgfp1, cgfp2, xsfp1, xsfp2, yfkd1, yfkd2, yskd1, yskd2, kcrkd1, kcrkd2, kcckd1, kcckd2;
update syswspace set clerk = 1;
update lsztxx set lsztxx_dqqj = 3;
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_hzbz, kcrkd1_je) values
    (10, 'CR0000010', 'A2', '20240302', 'S01', '01', 1, 0, 45.2),
    (11, 'CR0000011', 'A2', '20240304', 'S01', '01', 1, 1, -5.65),
    (12, 'WR0000012', 'A7', '20240302', 'S01', '01', 1, 0, 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_slv,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje) values
    (10, 1, 'M001', 4, 8, 5, 13, 5.65, 20, 22.6),
    (10, 2, 'M002', 4, 4, 5, 13, 5.65, 20, 22.6),
    (11, 1, 'M002', -1, -1, 5, 13, 5.65, -5, -5.65),
    (12, 1, 'M001', 3, 6, 0, 0, 0, 0, 0);
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_ckcbh, kcckd1_shbz,
                    kcckd1_hzbz) values
    (14, 'XC0000014', 'B2', '20240303', 'C01', '01', 1, 0);
insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_dj, kcckd2_je,
                    kcckd2_xsdj, kcckd2_slv, kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje) values
    (14, 1, 'M001', 2, 4, 5, 10, 8, 13, 9.04, 16, 18.08);
)"));
}

void tst_CBuyInvoice::cleanup()
{
    m_app->m_strUserCode = QStringLiteral("admin");
    CEntryPickers::setInstance(nullptr);
}

std::unique_ptr<CInvoiceBill> tst_CBuyInvoice::open(const QString &form, CFrameServices *frame)
{
    CFormContext context;
    context.formName = form;
    context.frame = frame;
    std::unique_ptr<CInvoiceBill> f;
    if (form == kSales) {
        context.view = QStringLiteral("CSaleInvoice");
        f = std::make_unique<CSaleInvoice>(context);
    } else {
        context.view = QStringLiteral("CBuyInvoice");
        context.templateId = form == kPurchase ? 386 : 715;
        f = std::make_unique<CBuyInvoice>(context);
    }
    f->resize(1000, 700);
    return f;
}

void tst_CBuyInvoice::trigger(CBill &form, int command)
{
    QAction *a = form.action(static_cast<CBill::Command>(command));
    QVERIFY2(a, qPrintable(QString::number(command)));
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    a->trigger();
}

int tst_CBuyInvoice::column(CBill &form, const QString &caption)
{
    return form.grid()->gridModel()->findCol(caption);
}

int tst_CBuyInvoice::value(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

int tst_CBuyInvoice::referencedInvoice(CInvoiceBill &form, CScriptedPrompts &prompts, const QString &price)
{
    const InvoiceType &t = typeOf(form.type().formName);
    prompts.setDialogHandler([](QDialog *dialog) {
        if (auto *picker = qobject_cast<CQBill *>(dialog)) {
            CGridModel *m = picker->grid()->gridModel();
            for (int r = m->fixedRows(); r < m->rows(); ++r) {
                picker->toggleTick(r);
            }
            picker->OnConfirm();
            return picker->result();
        }
        return 0;
    });
    form.action(CBill::New)->trigger();
    CControlValue::setText(form.fieldControl(QStringLiteral("DWBH")),
                           t.moneyHead == QLatin1String("yskd1") ? QStringLiteral("深圳创新科技")
                                                                 : QStringLiteral("甲供应商"));
    form.action(static_cast<CBill::Command>(t.referenceCommand))->trigger();
    prompts.setDialogHandler(nullptr);
    // the picker was the one dialog
    if (prompts.entries().size() == 1 && prompts.entries().first().kind == CPrompts::Kind::Dialog) {
        prompts.clear();
    }
    CGridModel *g = form.grid()->gridModel();
    for (int r = 1; !price.isEmpty() && !g->text(r, column(form, QStringLiteral("物料编号"))).isEmpty(); ++r) {
        g->commitEdit(r, column(form, QStringLiteral("单价")), price);
    }
    form.action(CBill::Save)->trigger();
    return form.modeText() == QLatin1String("0") ? form.serial().toInt() : 0;
}

int tst_CBuyInvoice::typedInvoice(CInvoiceBill &form, const QString &quantity)
{
    form.action(CBill::New)->trigger();
    CControlValue::setText(form.fieldControl(QStringLiteral("DWBH")),
                           form.type().formName == kSales ? QStringLiteral("深圳创新科技")
                                                          : QStringLiteral("甲供应商"));
    CGridModel *g = form.grid()->gridModel();
    g->commitEdit(1, column(form, QStringLiteral("物料编号")), QStringLiteral("M002"));
    g->commitEdit(1, column(form, QStringLiteral("数量")), quantity);
    form.action(CBill::Save)->trigger();
    return form.modeText() == QLatin1String("0") ? form.serial().toInt() : 0;
}

// ---------------------------------------------------------------- opening

void tst_CBuyInvoice::opensWithTheInvoiceCommands_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("references");
    QTest::newRow("采购发票") << kPurchase << "F1" << 386 << QStringList{QStringLiteral("采购入库单")};
    QTest::newRow("委外发票") << kOutsourcing << "F2" << 715 << QStringList{QStringLiteral("委外回收单")};
    QTest::newRow("销售发票") << kSales << "F3" << 476 << QStringList{QStringLiteral("销售出库单")};
}

void tst_CBuyInvoice::opensWithTheInvoiceCommands()
{
    QFETCH(QString, form);
    QFETCH(QString, typeCode);
    QFETCH(int, layout);
    QFETCH(QStringList, references);
    CScriptedPrompts prompts;
    auto f = open(form);
    QVERIFY(f->isSetUp());
    QCOMPARE(f->templateId(), layout);
    QCOMPARE(f->type().typeCode, typeCode);
    QCOMPARE(f->windowTitle(), form);
    QVERIFY(f->serial().isEmpty());
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    // 冲销 is absent, 参照 offers the source of the type, 复制 stays disabled
    QVERIFY(!f->action(CBill::RedReference));
    QVERIFY(f->action(CBill::Reference));
    QVERIFY(f->action(CBill::Other));
    QVERIFY(!f->action(CBill::Copy)->isEnabled());
    const auto *menu = f->action(CBill::Reference)->menu<QMenu *>();
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), references);
    QVERIFY(f->action(CBill::Blue)->isChecked());
    QVERIFY(f->action(CBill::FindBill)->isEnabled());
    // a form of the other class refuses the type
    CFormContext wrong;
    wrong.formName = form;
    const std::unique_ptr<CBill> other(form == kSales ? static_cast<CBill *>(new CBuyInvoice(wrong))
                                                      : new CSaleInvoice(wrong));
    QVERIFY(!other->isSetUp());
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// ---------------------------------------------------------------- the round trip

void tst_CBuyInvoice::referencedSavedAuditedAndUnaudited_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("lines");
    QTest::newRow("采购发票") << kPurchase << 2;
    QTest::newRow("委外发票") << kOutsourcing << 1;
    QTest::newRow("销售发票") << kSales << 1;
}

void tst_CBuyInvoice::referencedSavedAuditedAndUnaudited()
{
    QFETCH(QString, form);
    QFETCH(int, lines);
    const InvoiceType &t = typeOf(form);
    const QString head = QString::fromLatin1(t.head);
    const QString line = head.left(4) + QLatin1Char('2');
    const QString stock = QString::fromLatin1(t.stockHead);
    const QString money = QString::fromLatin1(t.moneyHead);
    CScriptedPrompts prompts;
    auto f = open(form);
    const int serial = referencedInvoice(*f, prompts, QStringLiteral("6.5"));
    QVERIFY2(serial > 0, qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    // the lines name the stock lines they came from, and the header their type
    QCOMPARE(f->fieldText(QStringLiteral("DJLY")), QString::fromUtf8(t.source));
    QCOMPARE(value(QStringLiteral("select count(*) from %1 where %1_lsbh = ? and %1_czlsbh = ?").arg(line),
                   {serial, t.sourceSerial}),
             lines);
    QCOMPARE(value(QStringLiteral("select min(%1_czflh) from %1 where %1_lsbh = ?").arg(line), {serial}), 1);

    // the form's checks are the audit tried and rolled back: they pass and leave the book as it was
    QVERIFY(f->CheckReferences(serial).ok);
    QVERIFY(f->CheckQuantities(serial).ok);
    QCOMPARE(value(QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {serial}), 0);
    QCOMPARE(value(QStringLiteral("select %1_gjbz from %1 where %1_lsbh = ?").arg(stock), {t.sourceSerial}), 0);
    QCOMPARE(value(QStringLiteral("select count(*) from %1").arg(money)), 0);

    trigger(*f, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(f->serial(), QString::number(serial));
    // an audited invoice's checks: a second audit is refused, and the unaudit's period holds
    QVERIFY(!f->CheckReferences(serial).ok);
    QVERIFY(f->CheckUnaudit(serial).ok);
    QVERIFY(CControlValue::isChecked(f->fieldControl(QStringLiteral("SHBZ"))));
    QCOMPARE(f->fieldText(QStringLiteral("SHR")), QStringLiteral("张三"));
    QVERIFY(!f->action(CBill::Audit)->isEnabled());
    // an audited invoice is not edited
    trigger(*f, CBill::Edit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("该单已审核,操作被取消!")});
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    prompts.clear();
    QCOMPARE(value(QStringLiteral("select %1_gjbz from %1 where %1_lsbh = ?").arg(stock), {t.sourceSerial}), 1);
    // the payable (receivable) under the invoice's serial and number
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select %1_sjdh from %1 where %1_lsbh = ?").arg(money), {serial}).toString(),
        f->fieldText(QStringLiteral("SJDH")));
    // its amount is the invoice's, the typed price with tax over the invoiced quantities
    const QString amount =
        m_book.db()
            .scalar(QStringLiteral("select %1_je::text from %1 where %1_lsbh = ?").arg(money), {serial})
            .toString();
    QCOMPARE(amount,
             m_book.db()
                 .scalar(QStringLiteral("select %1_je::text from %1 where %1_lsbh = ?").arg(head), {serial})
                 .toString());
    QVERIFY2(CDecimal::fromString(amount) > CDecimal::fromString(QStringLiteral("0")), qPrintable(amount));

    prompts.answerYes();
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{kConfirm});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("用户确认"));
    QVERIFY(!CControlValue::isChecked(f->fieldControl(QStringLiteral("SHBZ"))));
    QCOMPARE(value(QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {serial}), 0);
    QCOMPARE(value(QStringLiteral("select %1_gjbz from %1 where %1_lsbh = ?").arg(stock), {t.sourceSerial}), 0);
    QCOMPARE(value(QStringLiteral("select count(*) from %1").arg(money)), 0);
    // audited again: the round trip leaves nothing in the way
    prompts.clear();
    trigger(*f, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(value(QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {serial}), 1);
}

void tst_CBuyInvoice::auditAndUnauditOfAnUnsavedInvoice_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("采购发票") << kPurchase;
    QTest::newRow("销售发票") << kSales;
}

void tst_CBuyInvoice::auditAndUnauditOfAnUnsavedInvoice()
{
    QFETCH(QString, form);
    CScriptedPrompts prompts;
    auto f = open(form);
    // an empty form has no invoice
    trigger(*f, CBill::Audit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("当前没有单据!")});
    prompts.clear();

    const int serial = typedInvoice(*f);
    QVERIFY2(serial > 0, qPrintable(prompts.texts().join(QLatin1Char('|'))));
    // a new invoice typed but not saved
    trigger(*f, CBill::New);
    f->grid()->gridModel()->commitEdit(1, column(*f, QStringLiteral("物料编号")), QStringLiteral("M001"));
    trigger(*f, CBill::Audit);
    QCOMPARE(prompts.texts(), QStringList{kSaveFirst});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    // a saved one being edited
    trigger(*f, CBill::Cancel);
    f->LoadBill(QString::number(serial));
    trigger(*f, CBill::Edit);
    prompts.clear();
    trigger(*f, CBill::Audit);
    f->OnUnauditBill();
    QCOMPARE(prompts.texts(), QStringList({kSaveFirst, kSaveFirst}));
    QCOMPARE(f->modeText(), QStringLiteral("2"));
    const QString head = form == kSales ? QStringLiteral("xsfp1") : QStringLiteral("cgfp1");
    QCOMPARE(value(QStringLiteral("select count(*) from %1 where %1_shbz <> 0").arg(head)), 0);
    QCOMPARE(value(QStringLiteral("select (select count(*) from yfkd1) + (select count(*) from yskd1)")), 0);
}

void tst_CBuyInvoice::auditOfLinesWithoutAReferenceIsRefused_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("message");
    QTest::newRow("采购发票") << kPurchase << QStringLiteral("该发票参照的数据已失效,请重做发票!");
    QTest::newRow("销售发票") << kSales << QStringLiteral("该发票参照的数据已失效,请重新制单!");
}

// Lines typed or imported name no stock line: the audit says so and writes nothing.
void tst_CBuyInvoice::auditOfLinesWithoutAReferenceIsRefused()
{
    QFETCH(QString, form);
    QFETCH(QString, message);
    CScriptedPrompts prompts;
    auto f = open(form);
    const int serial = typedInvoice(*f);
    QVERIFY2(serial > 0, qPrintable(prompts.texts().join(QLatin1Char('|'))));
    prompts.clear();
    trigger(*f, CBill::Audit);
    QCOMPARE(prompts.texts(), QStringList{message});
    const QString head = form == kSales ? QStringLiteral("xsfp1") : QStringLiteral("cgfp1");
    QCOMPARE(value(QStringLiteral("select count(*) from %1 where %1_shbz <> 0").arg(head)), 0);
    QVERIFY(f->action(CBill::Audit)->isEnabled());
}

void tst_CBuyInvoice::aSourceNumberWithoutRoomForTheRemainderIsNamed_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("采购发票") << kPurchase;
    QTest::newRow("销售发票") << kSales;
}

// A stock document numbered to the column's 20 characters, invoiced in part: the audit names it and
// says why, and the invoice stays as it was.
void tst_CBuyInvoice::aSourceNumberWithoutRoomForTheRemainderIsNamed()
{
    QFETCH(QString, form);
    const InvoiceType &t = typeOf(form);
    const QString stock = QString::fromLatin1(t.stockHead);
    const QString head = QString::fromLatin1(t.head);
    const QString line = head.left(4) + QLatin1Char('2');
    const QString number = QStringLiteral("NO.2024-03-0000000%1").arg(t.sourceSerial);
    QCOMPARE(number.size(), 20);
    m_book.db().execute(QStringLiteral("update %1 set %1_sjdh = ? where %1_lsbh = ?").arg(stock),
                        {number, t.sourceSerial});
    CScriptedPrompts prompts;
    auto f = open(form);
    const int serial = referencedInvoice(*f, prompts);
    QVERIFY2(serial > 0, qPrintable(prompts.texts().join(QLatin1Char('|'))));
    // one of its quantity invoiced now, the rest later
    m_book.db().execute(QStringLiteral("update %1 set %1_%2 = 1 where %1_lsbh = ? and %1_flh = 1")
                            .arg(line, form == kSales ? QStringLiteral("sfsl") : QStringLiteral("sssl")),
                        {serial});
    trigger(*f, CBill::Audit);
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("%1 %2 的单据号太长:部分开票要拆出的余量单 %2C 超过了单据号允许的长度(最长 20 "
                                        "个字符),发票不能审核。请将 %2 全数开票,或先改短它的单据号。")
                             .arg(QString::fromUtf8(t.source), number)});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(value(QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {serial}), 0);
    QCOMPARE(value(QStringLiteral("select count(*) from %1").arg(stock)), form == kSales ? 1 : 3);
    QVERIFY(f->action(CBill::Audit)->isEnabled());
}

void tst_CBuyInvoice::unauditNotConfirmedChangesNothing()
{
    CScriptedPrompts prompts;
    auto f = open(kPurchase);
    const int serial = referencedInvoice(*f, prompts);
    QVERIFY(serial > 0);
    trigger(*f, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    prompts.answerNo();
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{kConfirm});
    QCOMPARE(value(QStringLiteral("select cgfp1_shbz from cgfp1 where cgfp1_lsbh = ?"), {serial}), 1);
    QCOMPARE(value(QStringLiteral("select count(*) from yfkd1 where yfkd1_lsbh = ?"), {serial}), 1);

    // outside the open period the question is not asked, and the date edit takes the focus
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 4"));
    prompts.clear();
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY(prompts.lastText() != kConfirm);
    QCOMPARE(QApplication::focusWidget(), f->fieldControl(QStringLiteral("YWRQ")));
    QCOMPARE(value(QStringLiteral("select cgfp1_shbz from cgfp1 where cgfp1_lsbh = ?"), {serial}), 1);
}

// The forms' matching members forward one step of the settlement: without the audit's
// transaction they are refused, inside one they match.
void tst_CBuyInvoice::matchingStepsOnlyInsideATransaction()
{
    CScriptedPrompts prompts;
    auto f = open(kPurchase);
    const int serial = referencedInvoice(*f, prompts);
    QVERIFY(serial > 0);
    auto *buy = static_cast<CBuyInvoice *>(f.get());
    const CResult outside = buy->MatchReceipt(serial, 10);
    QVERIFY(!outside.ok);
    QVERIFY(outside.failure);
    QVERIFY(!buy->MatchOutsourcedReceipt(serial, 10).ok); // not this form's type
    QCOMPARE(value(QStringLiteral("select kcrkd1_gjbz from kcrkd1 where kcrkd1_lsbh = 10")), 0);

    CDatabase &db = *m_app->m_pConnection;
    db.begin();
    const CResult inside = buy->MatchReceipt(serial, 10);
    const int matched = db.scalar(QStringLiteral("select kcrkd1_gjbz from kcrkd1 where kcrkd1_lsbh = 10")).toInt();
    db.rollback();
    QVERIFY2(inside.ok, qPrintable(inside.message));
    QCOMPARE(matched, 1);
    QCOMPARE(value(QStringLiteral("select kcrkd1_gjbz from kcrkd1 where kcrkd1_lsbh = 10")), 0);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// ---------------------------------------------------------------- red and blue

void tst_CBuyInvoice::redAndBlueOnlyForANewInvoice()
{
    CScriptedPrompts prompts;
    auto f = open(kPurchase);
    trigger(*f, CBill::New);
    CGridModel *g = f->grid()->gridModel();
    const int quantity = column(*f, QStringLiteral("数量"));
    g->commitEdit(1, column(*f, QStringLiteral("物料编号")), QStringLiteral("M002"));
    g->commitEdit(1, quantity, QStringLiteral("2"));
    trigger(*f, CBill::Red);
    QVERIFY(CControlValue::isChecked(f->fieldControl(QStringLiteral("HZBZ"))));
    QVERIFY(f->action(CBill::Red)->isChecked());
    QCOMPARE(f->grid()->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(CDecimal::fromString(g->text(1, quantity)), CDecimal::fromString(QStringLiteral("-2")));
    trigger(*f, CBill::Blue);
    QVERIFY(!CControlValue::isChecked(f->fieldControl(QStringLiteral("HZBZ"))));
    QCOMPARE(f->grid()->palette().color(QPalette::Text), QColor(0, 0, 0));
    QCOMPARE(CDecimal::fromString(g->text(1, quantity)), CDecimal::fromString(QStringLiteral("2")));
    trigger(*f, CBill::Red);
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("甲供应商"));
    trigger(*f, CBill::Save);
    QVERIFY2(f->modeText() == QLatin1String("0"), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    const int serial = f->serial().toInt();
    QCOMPARE(value(QStringLiteral("select cgfp1_hzbz from cgfp1 where cgfp1_lsbh = ?"), {serial}), 1);
    QCOMPARE(
        m_book.db()
            .scalar(QStringLiteral("select cgfp2_sssl::numeric(18,2)::text from cgfp2 where cgfp2_lsbh = ?"), {serial})
            .toString(),
        QStringLiteral("-2.00"));
    // a stored invoice keeps its ink while edited: the buttons only show it
    QCOMPARE(f->grid()->palette().color(QPalette::Text), QColor(255, 0, 0));
    trigger(*f, CBill::Edit);
    trigger(*f, CBill::Blue);
    QVERIFY(CControlValue::isChecked(f->fieldControl(QStringLiteral("HZBZ"))));
    QVERIFY(f->action(CBill::Red)->isChecked());
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// The ink picks the relation: a red invoice lists the red receipts' lines, a blue one the blue ones;
// the red invoice is audited against the red receipt.
void tst_CBuyInvoice::redInvoiceReferencesRedReceipts()
{
    CScriptedPrompts prompts;
    QList<int> listed;
    prompts.setDialogHandler([&](QDialog *dialog) {
        if (auto *picker = qobject_cast<CQBill *>(dialog)) {
            CGridModel *m = picker->grid()->gridModel();
            listed.clear();
            for (int r = m->fixedRows(); r < m->rows(); ++r) {
                listed << m->text(r, m->findCol(QStringLiteral("参照流水号"))).toInt();
                picker->toggleTick(r);
            }
            picker->OnConfirm();
            return picker->result();
        }
        return 0;
    });
    auto f = open(kPurchase);
    trigger(*f, CBill::New);
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("甲供应商"));
    trigger(*f, CBill::Red);
    trigger(*f, 33095);
    QCOMPARE(listed, QList<int>{11});
    CGridModel *g = f->grid()->gridModel();
    QCOMPARE(g->text(1, column(*f, QStringLiteral("物料编号"))), QStringLiteral("M002"));
    QCOMPARE(CDecimal::fromString(g->text(1, column(*f, QStringLiteral("数量")))),
             CDecimal::fromString(QStringLiteral("-1")));
    prompts.clear();
    trigger(*f, CBill::Save);
    QVERIFY2(f->modeText() == QLatin1String("0"), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    const int serial = f->serial().toInt();
    trigger(*f, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QCOMPARE(value(QStringLiteral("select kcrkd1_gjbz from kcrkd1 where kcrkd1_lsbh = 11")), 1);
    QCOMPARE(value(QStringLiteral("select count(*) from yfkd1 where yfkd1_lsbh = ?"), {serial}), 1);

    // the blue ink lists the blue receipt only
    trigger(*f, CBill::New);
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("甲供应商"));
    trigger(*f, 33095);
    QCOMPARE(listed, QList<int>({10, 10}));
}

// ---------------------------------------------------------------- where the sales invoice differs

void tst_CBuyInvoice::salesDifferences_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("unauditWhileUnaudited");
    QTest::addColumn<bool>("exports");
    QTest::addColumn<bool>("featurePicker");
    QTest::addColumn<QString>("materialGoneTitle");
    QTest::newRow("采购发票") << kPurchase << true << true << true << QStringLiteral("提示");
    QTest::newRow("委外发票") << kOutsourcing << true << true << true << QStringLiteral("提示");
    QTest::newRow("销售发票") << kSales << false << false << false << QStringLiteral("错误提示");
}

void tst_CBuyInvoice::salesDifferences()
{
    QFETCH(QString, form);
    QFETCH(bool, unauditWhileUnaudited);
    QFETCH(bool, exports);
    QFETCH(bool, featurePicker);
    QFETCH(QString, materialGoneTitle);
    CScriptedPrompts prompts;
    BillFormFixture::FixedPickers pickers(QStringLiteral("0101"));
    CEntryPickers::setInstance(&pickers);
    auto f = open(form);
    QCOMPARE(f->action(CBill::Export)->isEnabled(), exports);
    const int serial = typedInvoice(*f);
    QVERIFY2(serial > 0, qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QCOMPARE(f->action(CBill::Unaudit)->isEnabled(), unauditWhileUnaudited);
    QCOMPARE(f->action(CBill::Export)->isEnabled(), exports);
    QVERIFY(!f->action(CBill::Copy)->isEnabled());

    // a right click on the feature column of a typed line opens the code-table picker, or none
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    trigger(*f, CBill::Edit);
    CVSFlexGrid *grid = f->grid();
    const QModelIndex cell = grid->model()->index(1, column(*f, QStringLiteral("特征项")));
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell).center());
    QCOMPARE(pickers.m_asked.contains(QStringLiteral("MBBZ")), featurePicker);

    // the material of an edited line is gone
    CGridModel *g = f->grid()->gridModel();
    g->setText(1, column(*f, QStringLiteral("物料编号")), QStringLiteral("X999"));
    prompts.clear();
    QVERIFY(g->commitEdit(1, column(*f, QStringLiteral("数量")), QStringLiteral("3")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("物料编号「X999」不存在")});
    QCOMPARE(prompts.entries().last().title, materialGoneTitle);
}

// ---------------------------------------------------------------- rights, browsing, refresh, find

void tst_CBuyInvoice::commandWithoutTheRightIsDropped()
{
    CScriptedPrompts prompts;
    auto f = open(kOutsourcing);
    const int serial = referencedInvoice(*f, prompts);
    QVERIFY(serial > 0);
    m_book.db().execute(QStringLiteral("update syswspace set clerk = 0 where syswspace_mc = ?"),
                        {QStringLiteral("委外发票审核")});
    m_app->m_strUserCode = QStringLiteral("clerk");
    prompts.clear();
    trigger(*f, CBill::Audit);
    QCOMPARE(prompts.texts(), QStringList{kRefusedRight});
    QCOMPARE(value(QStringLiteral("select cgfp1_shbz from cgfp1 where cgfp1_lsbh = ?"), {serial}), 0);
    QCOMPARE(value(QStringLiteral("select kcrkd1_gjbz from kcrkd1 where kcrkd1_lsbh = 12")), 0);
    // the key is the form's: the purchase invoice's audit stays allowed
    prompts.clear();
    auto purchase = open(kPurchase);
    QVERIFY(referencedInvoice(*purchase, prompts) > 0);
    trigger(*purchase, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CBuyInvoice::browsingSkipsTheOtherTypeOfTheTable()
{
    CScriptedPrompts prompts;
    m_book.db().executeScript(QStringLiteral(R"(
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh) values
    (9, 'CF0000009', 'F1', '20240305', 'S01'), (10, 'WF0000010', 'F2', '20240305', 'S01'),
    (11, 'CF0000011', 'F1', '20240305', 'S01'), (12, 'WF0000012', 'F2', '20240305', 'S01');
insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_wlbh, cgfp2_sssl) values (9, 1, 'M001', 1), (10, 1, 'M001', 1),
    (11, 1, 'M001', 1), (12, 1, 'M001', 1);
)"));
    auto f = open(kPurchase);
    trigger(*f, CBill::Next); // nothing shown: nothing after it
    QVERIFY(f->serial().isEmpty());
    trigger(*f, CBill::Previous);
    QCOMPARE(f->serial(), QStringLiteral("11"));
    trigger(*f, CBill::Previous);
    QCOMPARE(f->serial(), QStringLiteral("9"));
    QCOMPARE(f->fieldText(QStringLiteral("SJDH")), QStringLiteral("CF0000009"));
    trigger(*f, CBill::Previous); // the oldest stays
    QCOMPARE(f->serial(), QStringLiteral("9"));
    trigger(*f, CBill::Next);
    QCOMPARE(f->serial(), QStringLiteral("11"));

    auto outsourcing = open(kOutsourcing);
    trigger(*outsourcing, CBill::Previous);
    QCOMPARE(outsourcing->serial(), QStringLiteral("12"));
    trigger(*outsourcing, CBill::Previous);
    QCOMPARE(outsourcing->serial(), QStringLiteral("10"));
    QCOMPARE(outsourcing->fieldText(QStringLiteral("SJDH")), QStringLiteral("WF0000010"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CBuyInvoice::refreshOfADeletedInvoiceClearsTheForm()
{
    CScriptedPrompts prompts;
    auto f = open(kSales);
    const int serial = typedInvoice(*f);
    QVERIFY(serial > 0);
    trigger(*f, CBill::Refresh);
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(f->fieldText(QStringLiteral("LSBH")), QString::number(serial));
    m_book.db().execute(QStringLiteral("delete from xsfp1 where xsfp1_lsbh = ?"), {serial});
    trigger(*f, CBill::Refresh);
    QCOMPARE(prompts.texts(), QStringList{kGone});
    QVERIFY(f->fieldText(QStringLiteral("SJDH")).isEmpty());
    CGridModel *g = f->grid()->gridModel();
    QVERIFY(g->text(1, column(*f, QStringLiteral("物料编号"))).isEmpty());
}

void tst_CBuyInvoice::deletedLineGoesWithTheSave_data()
{
    QTest::addColumn<QString>("form");
    for (const InvoiceType &t : kTypes) {
        QTest::newRow(t.form) << QString::fromUtf8(t.form);
    }
}

// 删除分录 of a saved invoice's line takes it off the form only: another user still sees it, 取消
// brings it back, and 保存 deletes it.
void tst_CBuyInvoice::deletedLineGoesWithTheSave()
{
    QFETCH(QString, form);
    const QString line = QString::fromLatin1(typeOf(form).head).left(4) + QLatin1Char('2');
    CScriptedPrompts prompts;
    auto f = open(form);
    trigger(*f, CBill::New);
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")),
                           form == kSales ? QStringLiteral("深圳创新科技") : QStringLiteral("甲供应商"));
    CGridModel *g = f->grid()->gridModel();
    const int code = column(*f, QStringLiteral("物料编号"));
    for (int r : {1, 2}) {
        QVERIFY(g->commitEdit(r, code, r == 1 ? QStringLiteral("M001") : QStringLiteral("M002")));
        QVERIFY(g->commitEdit(r, column(*f, QStringLiteral("数量")), QStringLiteral("1")));
    }
    trigger(*f, CBill::Save);
    QVERIFY2(f->modeText() == QLatin1String("0"), qPrintable(prompts.lastText()));
    const int serial = f->serial().toInt();
    CDatabase theirs(m_book.params());
    const auto stored = [&]() {
        return theirs
            .scalar(
                QStringLiteral("select string_agg(%1_wlbh, ',' order by %1_id) from %1 where %1_lsbh = ?").arg(line),
                {serial})
            .toString();
    };
    QCOMPARE(stored(), QStringLiteral("M001,M002"));

    trigger(*f, CBill::Edit);
    g->setRow(1);
    prompts.answerYes();
    trigger(*f, CBill::DeleteEntry);
    QCOMPARE(g->text(1, code), QStringLiteral("M002"));
    QCOMPARE(stored(), QStringLiteral("M001,M002"));
    prompts.answerYes();
    trigger(*f, CBill::Cancel);
    QCOMPARE(g->text(1, code), QStringLiteral("M001"));
    QCOMPARE(g->text(2, code), QStringLiteral("M002"));

    trigger(*f, CBill::Edit);
    g->setRow(1);
    prompts.answerYes();
    trigger(*f, CBill::DeleteEntry);
    trigger(*f, CBill::Save);
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    QCOMPARE(stored(), QStringLiteral("M002"));
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("确定要删除编号 'M001' 所在的分录吗?"),
                                           QStringLiteral("当前单据尚未保存,放弃修改吗?"),
                                           QStringLiteral("确定要删除编号 'M001' 所在的分录吗?")}));
}

void tst_CBuyInvoice::linesImportedFromASheet()
{
    CScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("发票分录.csv"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("物料编号,数量,单价,流水号\nM001,3,6,999\nM002,1,2.5,999\n").toUtf8());
    file.close();
    CBill::setImportFileChooser([&](QWidget *) { return sheet; });
    const auto restore = qScopeGuard([] { CBill::setImportFileChooser(nullptr); });
    auto f = open(kPurchase);
    trigger(*f, CBill::New);
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("甲供应商"));
    trigger(*f, CBill::ImportExcel);
    CGridModel *g = f->grid()->gridModel();
    QCOMPARE(g->text(2, column(*f, QStringLiteral("物料编号"))), QStringLiteral("M002"));
    trigger(*f, CBill::Save);
    QVERIFY2(f->modeText() == QLatin1String("0"), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    const int serial = f->serial().toInt();
    QCOMPARE(value(QStringLiteral("select count(*) from cgfp2 where cgfp2_lsbh = ?"), {serial}), 2);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select sum(cgfp2_sssl)::numeric(18,2)::text from cgfp2 where cgfp2_lsbh = ?"),
                         {serial})
                 .toString(),
             QStringLiteral("4.00"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CBuyInvoice::printsTheInvoiceTemplate_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("partner");
    QTest::newRow("采购发票") << kPurchase << QStringLiteral("甲供应商");
    QTest::newRow("委外发票") << kOutsourcing << QStringLiteral("甲供应商");
    QTest::newRow("销售发票") << kSales << QStringLiteral("深圳创新科技");
}

// 直接打印 of a referenced invoice with the form's default template.
void tst_CBuyInvoice::printsTheInvoiceTemplate()
{
    QFETCH(QString, form);
    QFETCH(QString, partner);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QSKIP("pdftotext is not installed");
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
    qputenv("QV_PRINT_TO_PDF", pdf.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("QV_PRINT_TO_PDF"); });
    CScriptedPrompts prompts;
    auto f = open(form);
    QVERIFY(referencedInvoice(*f, prompts, QStringLiteral("6.5")) > 0);
    const QString number = f->fieldText(QStringLiteral("SJDH"));
    trigger(*f, CBill::DirectPrint);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &expected : {form, number, partner, QStringLiteral("螺栓")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }
}

void tst_CBuyInvoice::findOpensTheTypesQueryList_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("采购发票") << kPurchase;
    QTest::newRow("委外发票") << kOutsourcing;
    QTest::newRow("销售发票") << kSales;
}

void tst_CBuyInvoice::findOpensTheTypesQueryList()
{
    QFETCH(QString, form);
    CScriptedPrompts prompts;
    BillFormFixture::RecordingFrame frame;
    auto f = open(form, &frame);
    trigger(*f, CBill::FindBill);
    QCOMPARE(frame.m_run, QStringList{form + QStringLiteral("查询")});
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// ---------------------------------------------------------------- as the user sees it

// The demonstration book as a user finds it: the audited purchase invoice is unaudited (its split
// receipt merged back, the payable gone) and audited again, the sales invoice waiting there audited.
void tst_CBuyInvoice::demoInvoicesSettleThroughTheirForms()
{
    CTestBook demo;
    demo.create(QStringLiteral("buyinvoicedemo"), true);
    std::unique_ptr<CDatabase> own = std::move(m_app->m_pConnection);
    m_app->m_pConnection = std::make_unique<CDatabase>(demo.params());
    const auto restore = qScopeGuard([&] {
        m_app->m_pConnection = std::move(own);
        demo.drop();
    });
    CDatabase &db = *m_app->m_pConnection;
    const auto count = [&](const QString &sql) { return db.scalar(sql).toInt(); };
    CScriptedPrompts prompts;

    auto purchase = open(kPurchase);
    trigger(*purchase, CBill::Previous);
    QCOMPARE(purchase->fieldText(QStringLiteral("SJDH")), QStringLiteral("CF0000001"));
    QVERIFY(CControlValue::isChecked(purchase->fieldControl(QStringLiteral("SHBZ"))));
    const int remainders = count(QStringLiteral("select count(*) from kcrkd1 where kcrkd1_lybh is not null"));
    QVERIFY(remainders > 0);
    prompts.answerYes();
    trigger(*purchase, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{kConfirm});
    QVERIFY(!CControlValue::isChecked(purchase->fieldControl(QStringLiteral("SHBZ"))));
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd1 where kcrkd1_lybh is not null")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from yfkd1 where yfkd1_sjdh = 'CF0000001'")), 0);
    prompts.clear();
    trigger(*purchase, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd1 where kcrkd1_lybh is not null")), remainders);
    QCOMPARE(count(QStringLiteral("select count(*) from yfkd1 where yfkd1_sjdh = 'CF0000001'")), 1);

    auto sales = open(kSales);
    trigger(*sales, CBill::Previous);
    QCOMPARE(sales->fieldText(QStringLiteral("SJDH")), QStringLiteral("XF0000001"));
    QVERIFY(!sales->action(CBill::Unaudit)->isEnabled());
    trigger(*sales, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QVERIFY(sales->action(CBill::Unaudit)->isEnabled());
    QCOMPARE(count(QStringLiteral("select count(*) from yskd1 where yskd1_sjdh = 'XF0000001' and yskd1_jzbz = 1")), 1);
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        purchase->resize(1000, 620);
        purchase->show();
        QVERIFY(QTest::qWaitForWindowExposed(purchase.get()));
        QVERIFY(purchase->grab().save(QDir(dir).filePath(QStringLiteral("演示采购发票.png"))));
    }
}

void tst_CBuyInvoice::screenshotOfAFilledInvoice_data()
{
    findOpensTheTypesQueryList_data();
}

// The form with a referenced, audited invoice, drawn offscreen; QV_SCREENSHOT_DIR keeps the picture.
void tst_CBuyInvoice::screenshotOfAFilledInvoice()
{
    QFETCH(QString, form);
    CScriptedPrompts prompts;
    auto f = open(form);
    const int serial = referencedInvoice(*f, prompts, QStringLiteral("6.5"));
    QVERIFY(serial > 0);
    trigger(*f, CBill::Audit);
    f->resize(1000, 620);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    const QImage shot = f->grab().toImage();
    QVERIFY(!shot.isNull());
    // the grid shows the lines, the audit stamp is up
    QVERIFY(!f->grid()->gridModel()->text(1, column(*f, QStringLiteral("物料编号"))).isEmpty());
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QVERIFY(shot.save(QDir(dir).filePath(form + QStringLiteral(".png"))));
    }
}

QTEST_MAIN(tst_CBuyInvoice)
#include "tst_CBuyInvoice.moc"
