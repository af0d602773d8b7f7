#include "BillFormFixture.h"
#include "CBillFind.h"
#include "CBillSkFk.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CEntryPickers.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CQuoteBill.h"
#include "CRecordset.h"
#include "CReportPreview.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPayable = QStringLiteral("应付款单");
const QString kQuestion = QStringLiteral("确定要反审核吗?");
const QString kRefusedRight = QStringLiteral("抱歉,您需要通过管理员授权。");

// The four money types: form, type code, header table, the line's key column and caption, two of
// its entries by name and the first one's code.
struct MoneyType
{
    const char *form, *code, *head, *item, *key, *first, *second, *firstCode;
};
const MoneyType kTypes[] = {
    {"付款单", "W1", "fkd1", "zhbh", "账户", "现金", "工商银行", "001"},
    {"应付款单", "W2", "yfkd1", "zcxm", "支出项目", "材料款", "运输费", "005"},
    {"收款单", "W3", "skd1", "zhbh", "账户", "工商银行", "现金", "002"},
    {"应收款单", "W4", "yskd1", "srxm", "收入项目", "货款", "其他收入", "003"},
};

QStringList texts(const QList<QAction *> &actions)
{
    QStringList t;
    for (QAction *a : actions) {
        t << a->text();
    }
    return t;
}
} // namespace

// The money form on a real book: the four types open empty with their toolbars, documents are
// typed, saved, audited and unaudited through the toolbars, lines deleted, totals kept, the
// document printed, found and guarded by the rights gate.
class tst_CBillSkFk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void everyTypeOpensEmptyAndBrowses_data();
    void everyTypeOpensEmptyAndBrowses();
    void inkButtonsOnlyWhereTheTypeHasRedDocuments();
    void savedAuditedAndUnaudited_data();
    void savedAuditedAndUnaudited();
    void unauditRefusedAfterTheQuestion_data();
    void unauditRefusedAfterTheQuestion();
    void documentWithoutLinesIsSaved();
    void deleteOfAStoredLineAsksAndGoesWithTheSave();
    void amountEditUpdatesTheTotals();
    void typedAccountCodeShowsItsName();
    void rightClickOpensOnlyTheColumnsLookup_data();
    void rightClickOpensOnlyTheColumnsLookup();
    void copyShowsANewSerialAndNumber();
    void printsTheMoneyTemplate_data();
    void printsTheMoneyTemplate();
    void findLoadsADocumentOfTheType_data();
    void findLoadsADocumentOfTheType();
    void auditWithoutTheRightIsRefused();
    void everyCommandHasItsRightsRow_data();
    void everyCommandHasItsRightsRow();
    void reversalWhereAFormHasARedFlag();

private:
    std::unique_ptr<CBillSkFk> open(const QString &formName, CFrameServices *frame = nullptr);
    void trigger(CBillSkFk &form, CBill::Command command);
    int column(CBillSkFk &form, const QString &caption);
    // A new document of the form with one line per amount, saved through the toolbar; its serial.
    int saveNew(CBillSkFk &form, const QStringList &amounts);
    QString pdfText() const;

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    QTemporaryDir m_dir;
    QString m_pdf;
};

void tst_CBillSkFk::initTestCase()
{
    QV_REQUIRE_DB();
    QVERIFY(m_dir.isValid());
    m_book.create(QStringLiteral("billskfk"));
    BillFormFixture::openMarch2024(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('S01', '华南钢材有限公司');
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values
    ('001', '01', '现金'), ('002', '01', '工商银行'), ('003', '02', '货款'), ('004', '02', '其他收入'),
    ('005', '03', '材料款'), ('006', '03', '运输费');
insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('clerk', '李四');
alter table syswspace add column clerk smallint not null default 1;
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CBillSkFk::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CBillSkFk::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(
        QStringLiteral("truncate fkd1, fkd2, yfkd1, yfkd2, skd1, skd2, yskd1, yskd2; update syswspace set clerk = 1;"));
    m_pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
    QFile::remove(m_pdf);
    qputenv("QV_PRINT_TO_PDF", m_pdf.toUtf8());
}

void tst_CBillSkFk::cleanup()
{
    qunsetenv("QV_PRINT_TO_PDF");
    m_app->m_strUserCode = QStringLiteral("admin");
}

std::unique_ptr<CBillSkFk> tst_CBillSkFk::open(const QString &formName, CFrameServices *frame)
{
    CFormContext context;
    context.view = QStringLiteral("CBillSkFk");
    context.formName = formName;
    context.frame = frame;
    auto form = std::make_unique<CBillSkFk>(context);
    form->resize(1000, 700);
    return form;
}

void tst_CBillSkFk::trigger(CBillSkFk &form, CBill::Command command)
{
    QAction *a = form.action(command);
    QVERIFY(a);
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    a->trigger();
}

int tst_CBillSkFk::column(CBillSkFk &form, const QString &caption)
{
    return form.grid()->gridModel()->findCol(caption);
}

int tst_CBillSkFk::saveNew(CBillSkFk &form, const QStringList &amounts)
{
    form.action(CBill::New)->trigger();
    CControlValue::setText(form.fieldControl(QStringLiteral("DWBH")), QStringLiteral("华南钢材有限公司"));
    const QString key = form.type().lineKeyCaption;
    const MoneyType *t = nullptr;
    for (const MoneyType &m : kTypes) {
        if (form.type().formName == QString::fromUtf8(m.form)) {
            t = &m;
        }
    }
    CGridModel *g = form.grid()->gridModel();
    for (int i = 0; i < amounts.size(); ++i) {
        g->commitEdit(i + 1, column(form, key), QString::fromUtf8(i % 2 ? t->second : t->first));
        g->commitEdit(i + 1, column(form, QStringLiteral("金额")), amounts.at(i));
    }
    form.action(CBill::Save)->trigger();
    return form.modeText() == QLatin1String("0") ? form.serial().toInt() : 0;
}

QString tst_CBillSkFk::pdfText() const
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// ---------------------------------------------------------------- opening and browsing

void tst_CBillSkFk::everyTypeOpensEmptyAndBrowses_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("key");
    for (const MoneyType &t : kTypes) {
        QTest::newRow(t.form) << QString::fromUtf8(t.form) << QString::fromLatin1(t.code) << QString::fromLatin1(t.head)
                              << QString::fromUtf8(t.key);
    }
}

void tst_CBillSkFk::everyTypeOpensEmptyAndBrowses()
{
    QFETCH(QString, form);
    QFETCH(QString, code);
    QFETCH(QString, head);
    QFETCH(QString, key);
    CScriptedPrompts prompts;
    // serials 9 and 10 of this type
    m_book.db().executeScript(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq) values "
                                             "(9, 'N9', '%2', '20240301'), (10, 'N10', '%2', '20240302');")
                                  .arg(head, code));
    auto f = open(form);
    QVERIFY(f->isSetUp());
    QCOMPARE(f->windowTitle(), form);
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    QVERIFY(f->serial().isEmpty());
    QCOMPARE(f->type().lineKeyCaption, key);
    QVERIFY(!f->fieldControl(QStringLiteral("DJLY")) && !f->fieldControl(QStringLiteral("HZBZ")));
    const bool typedTotal = form == kPayable || form == QStringLiteral("应收款单");
    QCOMPARE(f->fieldControl(QStringLiteral("JE")) != nullptr, typedTotal);

    QCOMPARE(
        texts(f->upperToolBar()->actions()),
        QStringList({QStringLiteral("打印"), QStringLiteral("保存"), QStringLiteral("取消"), QStringLiteral("新增"),
                     QStringLiteral("复制"), QStringLiteral("编辑"), QStringLiteral("删除分录"), QStringLiteral("刷新"),
                     QStringLiteral("前单"), QStringLiteral("后单")}));
    QCOMPARE(texts(f->lowerToolBar()->actions()),
             QStringList({QStringLiteral("审核"), QStringLiteral("取消审核"), QStringLiteral("导出"),
                          QStringLiteral("查找单据")}));
    for (CBill::Command absent : {CBill::Reference, CBill::RedReference, CBill::Other, CBill::Blue, CBill::Red}) {
        QVERIFY(!f->action(absent));
    }
    QVERIFY(f->action(CBill::DirectPrint));

    trigger(*f, CBill::Next);
    QVERIFY(f->serial().isEmpty());
    trigger(*f, CBill::Previous);
    QCOMPARE(f->serial(), QStringLiteral("10"));
    QCOMPARE(f->fieldText(QStringLiteral("SJDH")), QStringLiteral("N10"));
    trigger(*f, CBill::Previous);
    QCOMPARE(f->serial(), QStringLiteral("9"));
    trigger(*f, CBill::Next);
    QCOMPARE(f->serial(), QStringLiteral("10"));
    // 冲销 has no red flag to reverse into: nothing happens
    f->issueCommand(CBill::RedReference);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// A type given red documents shows 蓝字/红字, which find no red flag to set.
void tst_CBillSkFk::inkButtonsOnlyWhereTheTypeHasRedDocuments()
{
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("update iobdzd set iobdzd_hlz = 1 where iobdzd_mc = '付款单';"));
    const auto restore = qScopeGuard(
        [&db] { db.executeScript(QStringLiteral("update iobdzd set iobdzd_hlz = 0 where iobdzd_mc = '付款单';")); });
    auto f = open(QStringLiteral("付款单"));
    QVERIFY(f->isSetUp());
    QCOMPARE(f->upperToolBar()->actions().size(), 12);
    trigger(*f, CBill::New);
    trigger(*f, CBill::Red);
    QVERIFY(f->action(CBill::Blue)->isChecked());
    QCOMPARE(f->modeText(), QStringLiteral("1"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// ---------------------------------------------------------------- save, audit, unaudit

void tst_CBillSkFk::savedAuditedAndUnaudited_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("firstCode");
    for (const MoneyType &t : kTypes) {
        QTest::newRow(t.form) << QString::fromUtf8(t.form) << QString::fromLatin1(t.head) << QString::fromLatin1(t.item)
                              << QString::fromLatin1(t.firstCode);
    }
}

void tst_CBillSkFk::savedAuditedAndUnaudited()
{
    QFETCH(QString, form);
    QFETCH(QString, head);
    CScriptedPrompts prompts;
    auto f = open(form);
    const int serial = saveNew(*f, {QStringLiteral("10.005"), QStringLiteral("20.004")});
    QVERIFY2(serial > 0, qPrintable(prompts.lastText()));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CDatabase &db = m_book.db();
    const QString line = f->type().lineTable;
    QFETCH(QString, item);
    QFETCH(QString, firstCode);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) || '|' || min(%1) filter (where %2_flh = 1) from %2 "
                                      "where %2_lsbh = ?")
                           .arg(f->type().lineField(item), line),
                       {serial})
                 .toString(),
             QStringLiteral("2|") + firstCode);
    QLabel *stamp = nullptr;
    for (QLabel *label : f->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("已审核")) {
            stamp = label;
        }
    }
    QVERIFY(stamp && !stamp->isVisibleTo(f.get()));

    // the audit sums the stored lines
    trigger(*f, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    auto *audited = qobject_cast<QCheckBox *>(f->fieldControl(QStringLiteral("SHBZ")));
    QVERIFY(audited && audited->isChecked());
    QCOMPARE(f->fieldText(QStringLiteral("SHR")), QStringLiteral("张三"));
    QVERIFY(!f->action(CBill::Audit)->isEnabled());
    QVERIFY(stamp->isVisibleTo(f.get()));
    const QString amounts =
        QStringLiteral("select %1_je || '|' || %1_whxje || '|' || %1_shbz from %1 where %1_lsbh = ?").arg(head);
    QCOMPARE(db.scalar(amounts, {serial}).toString(), QStringLiteral("30.01|30.01|1"));

    // an audited document is not edited
    trigger(*f, CBill::Edit);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("该单已审核,操作被取消!")});
    QCOMPARE(f->modeText(), QStringLiteral("0"));

    prompts.clear();
    prompts.answerNo();
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{kQuestion});
    QCOMPARE(prompts.entries().last().title, QStringLiteral("用户确认"));
    QVERIFY(audited->isChecked());

    prompts.clear();
    prompts.answerYes();
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList{kQuestion});
    QVERIFY(!audited->isChecked());
    QVERIFY(f->fieldText(QStringLiteral("SHR")).isEmpty());
    QVERIFY(!stamp->isVisibleTo(f.get()));
    QCOMPARE(db.scalar(amounts, {serial}).toString(), QStringLiteral("30.01|30.01|0"));

    // auditing while editing asks for a save first
    prompts.clear();
    trigger(*f, CBill::Edit);
    trigger(*f, CBill::Audit);
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList(2, QStringLiteral("请先保存单据!")));
    QCOMPARE(prompts.count(CPrompts::Kind::Information), 2);
    QCOMPARE(f->modeText(), QStringLiteral("2"));

    // a document deleted elsewhere reads as audited to the audit, as gone to the unaudit
    trigger(*f, CBill::Cancel);
    db.execute(QStringLiteral("delete from %1 where %1_lsbh = ?").arg(head), {serial});
    prompts.clear();
    trigger(*f, CBill::Audit);
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(),
             QStringList({QStringLiteral("该单已审核,操作被取消!"), QStringLiteral("当前指向的单据已不存在!")}));
    QCOMPARE(prompts.count(CPrompts::Kind::Information), 2);
}

// A machine-made payable and a written-off one stay audited; the user has been asked first.
void tst_CBillSkFk::unauditRefusedAfterTheQuestion_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("machine-made") << QStringLiteral("yfkd1_jzbz = 1") << QStringLiteral("机制单不能取消审核!");
    QTest::newRow("written off") << QStringLiteral("yfkd1_hxje = 60, yfkd1_whxje = 40")
                                 << QStringLiteral("改单已参与核销,不能反审核。");
}

void tst_CBillSkFk::unauditRefusedAfterTheQuestion()
{
    QFETCH(QString, columns);
    QFETCH(QString, refusal);
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_shbz, "
                                    "yfkd1_shr, yfkd1_je, yfkd1_whxje) values (5, 'YF5', 'W2', '20240305', 1, "
                                    "'王五', 100, 100); update yfkd1 set %1;")
                         .arg(columns));
    auto f = open(kPayable);
    QVERIFY(f->LoadBill(QStringLiteral("5")));
    prompts.answerYes();
    trigger(*f, CBill::Unaudit);
    QCOMPARE(prompts.texts(), QStringList({kQuestion, refusal}));
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QCOMPARE(db.scalar(QStringLiteral("select yfkd1_shbz from yfkd1 where yfkd1_lsbh = 5")).toInt(), 1);
    QVERIFY(CControlValue::isChecked(f->fieldControl(QStringLiteral("SHBZ"))));
}

void tst_CBillSkFk::documentWithoutLinesIsSaved()
{
    CScriptedPrompts prompts;
    auto f = open(kPayable);
    f->action(CBill::New)->trigger();
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("华南钢材有限公司"));
    CControlValue::setText(f->fieldControl(QStringLiteral("JE")), QStringLiteral("55.5"));
    trigger(*f, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    const int serial = f->serial().toInt();
    QVERIFY(serial > 0);
    trigger(*f, CBill::Audit);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(
        m_book.db()
            .scalar(QStringLiteral("select yfkd1_je || '|' || yfkd1_whxje from yfkd1 where yfkd1_lsbh = ?"), {serial})
            .toString(),
        QStringLiteral("55.50|55.50"));
}

void tst_CBillSkFk::deleteOfAStoredLineAsksAndGoesWithTheSave()
{
    CScriptedPrompts prompts;
    auto f = open(QStringLiteral("收款单"));
    const int serial = saveNew(*f, {QStringLiteral("1"), QStringLiteral("2")});
    QVERIFY2(serial > 0, qPrintable(prompts.lastText()));
    trigger(*f, CBill::Edit);
    CGridModel *g = f->grid()->gridModel();
    g->setRow(1);
    prompts.answerNo();
    trigger(*f, CBill::DeleteEntry);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("确定要删除编号 '工商银行' 所在的分录吗?")});
    const QString count = QStringLiteral("select count(*) from skd2 where skd2_lsbh = ?");
    QCOMPARE(m_book.db().scalar(count, {serial}).toInt(), 2);

    prompts.answerYes();
    trigger(*f, CBill::DeleteEntry);
    QCOMPARE(g->text(1, column(*f, QStringLiteral("账户"))), QStringLiteral("现金"));
    QCOMPARE(g->text(g->totalsRow(), column(*f, QStringLiteral("金额"))).toDouble(), 2.0);
    // the stored line goes with the save
    QCOMPARE(m_book.db().scalar(count, {serial}).toInt(), 2);
    trigger(*f, CBill::Save);
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    QCOMPARE(m_book.db().scalar(count, {serial}).toInt(), 1);
}

// The totals row follows every amount typed, before any save.
void tst_CBillSkFk::amountEditUpdatesTheTotals()
{
    CScriptedPrompts prompts;
    auto f = open(QStringLiteral("付款单"));
    trigger(*f, CBill::New);
    CGridModel *g = f->grid()->gridModel();
    const int amount = column(*f, QStringLiteral("金额"));
    QVERIFY(g->commitEdit(1, column(*f, QStringLiteral("账户")), QStringLiteral("现金")));
    QVERIFY(g->commitEdit(1, amount, QStringLiteral("12.5")));
    QCOMPARE(g->text(g->totalsRow(), amount).toDouble(), 12.5);
    QVERIFY(g->commitEdit(2, amount, QStringLiteral("7.25")));
    QCOMPARE(g->text(g->totalsRow(), amount).toDouble(), 19.75);
    QVERIFY(g->commitEdit(1, amount, QStringLiteral("2.5")));
    QCOMPARE(g->text(g->totalsRow(), amount).toDouble(), 9.75);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// An account typed by its code shows its name at once, as a material typed by its code does; an
// entry of another category or none is refused with the text typed.
void tst_CBillSkFk::typedAccountCodeShowsItsName()
{
    CScriptedPrompts prompts;
    auto f = open(QStringLiteral("付款单"));
    trigger(*f, CBill::New);
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("华南钢材有限公司"));
    CGridModel *g = f->grid()->gridModel();
    const int account = column(*f, QStringLiteral("账户"));
    QVERIFY(g->commitEdit(1, account, QStringLiteral("001")));
    QCOMPARE(g->text(1, account), QStringLiteral("现金"));
    QVERIFY(g->commitEdit(2, account, QStringLiteral("工商银行")));
    QCOMPARE(g->text(2, account), QStringLiteral("工商银行"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QVERIFY(g->commitEdit(3, account, QStringLiteral("005"))); // an expense item, no account
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.lastText().contains(QStringLiteral("「005」")), qPrintable(prompts.lastText()));
    QCOMPARE(g->text(3, account), QStringLiteral("005"));
    g->setText(3, account, QString());
    QVERIFY(g->commitEdit(1, column(*f, QStringLiteral("金额")), QStringLiteral("5")));
    QVERIFY(g->commitEdit(2, column(*f, QStringLiteral("金额")), QStringLiteral("3")));
    prompts.clear();
    trigger(*f, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(f->modeText(), QStringLiteral("0"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select string_agg(fkd2_zhbh, ',' order by fkd2_id) from fkd2")).toString(),
             QStringLiteral("001,002"));
}

void tst_CBillSkFk::rightClickOpensOnlyTheColumnsLookup_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("asked"); // the lookup the picker was opened for, empty: none
    QTest::newRow("item column") << QStringLiteral("收入项目") << true << QStringLiteral("SRBZ");
    QTest::newRow("view mode") << QStringLiteral("收入项目") << false << QString();
    QTest::newRow("amount column") << QStringLiteral("金额") << true << QString();
}

void tst_CBillSkFk::rightClickOpensOnlyTheColumnsLookup()
{
    QFETCH(QString, caption);
    QFETCH(bool, editing);
    QFETCH(QString, asked);
    CScriptedPrompts prompts;
    BillFormFixture::FixedPickers pickers(QStringLiteral("货款"));
    CEntryPickers::setInstance(&pickers);
    const auto restore = qScopeGuard([] { CEntryPickers::setInstance(nullptr); });
    auto f = open(QStringLiteral("应收款单"));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    if (editing) {
        trigger(*f, CBill::New);
    }
    CVSFlexGrid *grid = f->grid();
    const int col = column(*f, caption);
    const QModelIndex cell = grid->model()->index(2, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell).center());
    QCOMPARE(pickers.m_asked.join(QLatin1Char(',')), asked);
    QCOMPARE(grid->gridModel()->text(2, col), asked.isEmpty() ? QString() : QStringLiteral("货款"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CBillSkFk::copyShowsANewSerialAndNumber()
{
    CScriptedPrompts prompts;
    auto f = open(kPayable);
    const int serial = saveNew(*f, {QStringLiteral("3")});
    QVERIFY2(serial > 0, qPrintable(prompts.lastText()));
    const QString number = f->fieldText(QStringLiteral("SJDH"));
    trigger(*f, CBill::Audit);
    trigger(*f, CBill::Copy);
    QCOMPARE(f->modeText(), QStringLiteral("1"));
    QCOMPARE(f->fieldText(QStringLiteral("LSBH")), QString::number(serial + 1));
    QVERIFY(f->fieldText(QStringLiteral("SJDH")) != number);
    QVERIFY(!CControlValue::isChecked(f->fieldControl(QStringLiteral("SHBZ"))));
    QVERIFY(f->fieldText(QStringLiteral("SHR")).isEmpty());
    trigger(*f, CBill::Save);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from yfkd2")).toInt(), 2);
}

// ---------------------------------------------------------------- printing, find, rights

void tst_CBillSkFk::printsTheMoneyTemplate_data()
{
    QTest::addColumn<bool>("now");
    QTest::newRow("直接打印") << true;
    QTest::newRow("打印预览") << false;
}

void tst_CBillSkFk::printsTheMoneyTemplate()
{
    QFETCH(bool, now);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QSKIP("pdftotext is not installed");
    }
    CScriptedPrompts prompts;
    auto f = open(QStringLiteral("付款单"));
    QVERIFY(saveNew(*f, {QStringLiteral("10"), QStringLiteral("20")}) > 0);
    const QString number = f->fieldText(QStringLiteral("SJDH"));
    bool previewed = false;
    prompts.setDialogHandler([&](QDialog *dialog) {
        if (auto *view = qobject_cast<CPrintView *>(dialog)) {
            previewed = view->usesStoredTemplate() && view->preview() && view->preview()->renderPdf(m_pdf);
        }
        return 0;
    });
    f->action(now ? CBill::DirectPrint : CBill::PrintPreview)->trigger();
    QCOMPARE(previewed, !now);
    const QString text = pdfText();
    for (const QString &expected : {QStringLiteral("付款单"), number, QStringLiteral("华南钢材有限公司"),
                                    QStringLiteral("现金"), QStringLiteral("工商银行")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }
    QVERIFY(text.indexOf(QStringLiteral("现金")) < text.indexOf(QStringLiteral("工商银行")));
}

void tst_CBillSkFk::findLoadsADocumentOfTheType_data()
{
    QTest::addColumn<QString>("form");
    for (const MoneyType &t : kTypes) {
        QTest::newRow(t.form) << QString::fromUtf8(t.form);
    }
}

// 查找单据 lists the type's documents from its query list, one without lines too, and loads the
// one picked; the menu's query list is not needed for it.
void tst_CBillSkFk::findLoadsADocumentOfTheType()
{
    QFETCH(QString, form);
    CScriptedPrompts prompts;
    BillFormFixture::RecordingFrame frame;
    auto f = open(form, &frame);
    const int first = saveNew(*f, {QStringLiteral("4"), QStringLiteral("5")});
    f->action(CBill::New)->trigger();
    CControlValue::setText(f->fieldControl(QStringLiteral("DWBH")), QStringLiteral("华南钢材有限公司"));
    CControlValue::setText(f->fieldControl(QStringLiteral("JE")), QStringLiteral("7"));
    trigger(*f, CBill::Save);
    const int bare = f->serial().toInt();
    QVERIFY2(first > 0 && bare > first, qPrintable(prompts.lastText()));
    QStringList listed;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *find = qobject_cast<CBillFind *>(dialog);
        if (!find) {
            return 0;
        }
        CGridModel *g = find->grid()->gridModel();
        const int serialCol = g->findCol(QStringLiteral("流水号"));
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            listed << g->text(r, serialCol);
        }
        g->setRow(g->rows() - 1);
        find->OnConfirm();
        return find->result();
    });
    trigger(*f, CBill::FindBill);
    QCOMPARE(listed, (QStringList{QString::number(bare), QString::number(first), QString::number(first)}));
    QCOMPARE(f->serial().toInt(), first);
    QCOMPARE(f->fieldText(QStringLiteral("LSBH")).toInt(), first);
    QVERIFY(frame.m_run.isEmpty());
    QCOMPARE(prompts.entries().size(), 1); // the find dialog
}

void tst_CBillSkFk::auditWithoutTheRightIsRefused()
{
    CScriptedPrompts prompts;
    auto f = open(QStringLiteral("付款单"));
    const int serial = saveNew(*f, {QStringLiteral("4")});
    QVERIFY(serial > 0);
    m_book.db().execute(QStringLiteral("update syswspace set clerk = 0 where syswspace_mc = ?"),
                        {QStringLiteral("付款单审核")});
    m_app->m_strUserCode = QStringLiteral("clerk");
    trigger(*f, CBill::Audit);
    QCOMPARE(prompts.texts(), QStringList{kRefusedRight});
    QCOMPARE(m_book.db().scalar(QStringLiteral("select fkd1_shbz from fkd1 where fkd1_lsbh = ?"), {serial}).toInt(), 0);
    // the same user still browses
    trigger(*f, CBill::Refresh);
    QCOMPARE(prompts.texts(), QStringList{kRefusedRight});
}

// Every command the money form offers, and its 冲销, has a rights row under the form's own row.
void tst_CBillSkFk::everyCommandHasItsRightsRow_data()
{
    findLoadsADocumentOfTheType_data();
}

void tst_CBillSkFk::everyCommandHasItsRightsRow()
{
    QFETCH(QString, form);
    CScriptedPrompts prompts;
    auto f = open(form);
    QStringList expected{form + QStringLiteral("红字参照\n冲销")};
    for (const CBill::CommandRight &c : CBill::commandRights()) {
        if (f->action(static_cast<CBill::Command>(c.id)) && !c.word.isEmpty()) {
            expected << form + c.word;
        }
    }
    QCOMPARE(expected.size(), 15);
    QStringList found;
    CRecordset rows = m_book.db().query(QStringLiteral("select o.syswspace_mc from syswspace o join syswspace f "
                                                       "on f.syswspace_mc = ? and f.syswspace_btn = 0 "
                                                       "and o.syswspace_bh like f.syswspace_bh || '__' "
                                                       "where o.syswspace_btn = 1 and o.admin = 1"),
                                        {form});
    while (rows.next()) {
        found << rows.text(0);
    }
    for (const QString &key : std::as_const(expected)) {
        QVERIFY2(found.contains(key), qPrintable(key));
    }
}

// None of the four money forms has a red flag, so 冲销 does nothing there (see everyTypeOpensEmptyAndBrowses). A
// book that gives 付款单 one reverses an audited blue payment's lines into a red one through the quote picker.
void tst_CBillSkFk::reversalWhereAFormHasARedFlag()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
alter table fkd1 add column fkd1_hzbz smallint not null default 0;
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 新增, 更新)
values ('付款单', 'FKD1_HZBZ', '红字', 'C', 175, 1, 800, 1, 1);
insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx, ioyygx_hzbz, ioyygx_gltj, ioyygx_zdtj)
values ('付款单', '付款单', 'FK', 'CX', 1, 'FKD1_PJLX=''W1'' and FKD1_SHBZ=1 and FKD1_HZBZ=0', '');
)"));
    const auto restore = qScopeGuard([&db] {
        db.executeScript(QStringLiteral(R"(
delete from ioyygx where ioyygx_bdmc = '付款单' and ioyygx_czlx = 'CX';
delete from sys_tbcolumn where 表名 = '付款单' and 字段名 = 'FKD1_HZBZ';
alter table fkd1 drop column fkd1_hzbz;
)"));
    });
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto f = open(QStringLiteral("付款单"));
    QVERIFY(f->isSetUp());
    const int blue = saveNew(*f, {QStringLiteral("100"), QStringLiteral("20")});
    QVERIFY(blue > 0);
    trigger(*f, CBill::Audit);
    prompts.clear();

    trigger(*f, CBill::New);
    f->OnRedReference();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("蓝字状态不能冲销!")});
    prompts.clear();

    auto *red = qobject_cast<QCheckBox *>(f->fieldControl(QStringLiteral("HZBZ")));
    QVERIFY(red);
    red->setChecked(true);
    int offered = -1;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CQuoteBill *>(dialog);
        if (!picker) {
            return 0;
        }
        offered = picker->grid()->gridModel()->rows() - picker->grid()->gridModel()->fixedRows();
        picker->toggleTick(1);
        picker->OnConfirm();
        return picker->result();
    });
    f->OnRedReference();
    QCOMPARE(offered, 2);
    CGridModel *g = f->grid()->gridModel();
    QVERIFY(!g->text(1, column(*f, QStringLiteral("账户"))).isEmpty());
    QVERIFY(g->text(2, column(*f, QStringLiteral("账户"))).isEmpty());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
}

QTEST_MAIN(tst_CBillSkFk)
#include "tst_CBillSkFk.moc"
