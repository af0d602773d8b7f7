#include "BillFormFixture.h"
#include "CBill.h"
#include "CDatabase.h"
#include "CPrintDesign.h"
#include "CQVSoftApp.h"
#include "CReportDesigner.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kReceipt = QStringLiteral("采购入库单");
const QString kNoNumber = QStringLiteral("未找到单据号,操作被取消!");
} // namespace

// The print commands of the document form over the book's own templates: what prints, with which of the
// window's two templates, and when nothing prints. Print-now goes to the PDF of QV_PRINT_TO_PDF.
class tst_CBillPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void directPrintPrintsTheShownDocument();
    void theDefaultTemplateSwitchesPerWindow();
    void printingNeedsAStoredDocumentInViewMode_data();
    void printingNeedsAStoredDocumentInViewMode();
    void designOpensTheChosenSlotInAnyMode();

private:
    std::unique_ptr<CBill> open();
    QString pdfText() const;

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    QTemporaryDir m_dir;
    QString m_pdf;
};

void tst_CBillPrint::initTestCase()
{
    QV_REQUIRE_DB();
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext is not installed");
    m_book.create(QStringLiteral("billprint"));
    BillFormFixture::openMarch2024(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs) values
    ('M01', '六角螺栓', 'M8×30', 1), ('M02', '平垫圈', 'Φ8', 1);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('S01', '华南钢材有限公司');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_hzbz) values (7, 'CR0000007', 'A2', '20240310', 'S01', '01', 0, 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je) values
    (7, 2, 'M02', 10, 10, 0.5, 5),
    (7, 1, 'M01', 5, 5, 3, 15);
-- the half sheet gets a title of its own, so that the print shows which template it used
update reportlist
   set reportlist_bbnr2 = convert_to(replace(convert_from(reportlist_bbnr2, 'UTF8'), '"text": "采购入库单"',
                                             '"text": "采购入库单（半张）"'), 'UTF8')
 where reportlist_bbmc = '采购入库单';
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CBillPrint::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CBillPrint::init()
{
    m_pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
    QFile::remove(m_pdf);
    qputenv("QV_PRINT_TO_PDF", m_pdf.toUtf8());
}

void tst_CBillPrint::cleanup()
{
    qunsetenv("QV_PRINT_TO_PDF");
}

std::unique_ptr<CBill> tst_CBillPrint::open()
{
    CFormContext context;
    context.view = QStringLiteral("CBill");
    context.formName = kReceipt;
    auto form = std::make_unique<CBill>(context);
    form->resize(1000, 700);
    return form;
}

QString tst_CBillPrint::pdfText() const
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void tst_CBillPrint::directPrintPrintsTheShownDocument()
{
    CScriptedPrompts prompts;
    auto form = open();
    QVERIFY(form->isSetUp());
    QVERIFY(form->LoadBill(QStringLiteral("7")));
    QVERIFY(form->action(CBill::Print)->isEnabled());
    form->action(CBill::DirectPrint)->trigger();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    const QString text = pdfText();
    for (const QString &expected : {kReceipt, QStringLiteral("CR0000007"), QStringLiteral("华南钢材有限公司"),
                                    QStringLiteral("原料仓"), QStringLiteral("六角螺栓"), QStringLiteral("平垫圈")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }
    // lines in their entry order, whatever order they were stored in
    QVERIFY(text.indexOf(QStringLiteral("六角螺栓")) < text.indexOf(QStringLiteral("平垫圈")));
    QVERIFY(!text.contains(QStringLiteral("（半张）")));
}

void tst_CBillPrint::theDefaultTemplateSwitchesPerWindow()
{
    CScriptedPrompts prompts;
    {
        auto form = open();
        QVERIFY(form->LoadBill(QStringLiteral("7")));
        QVERIFY(form->action(CBill::DesignTemplate1)->isChecked());
        form->action(CBill::ToggleDefaultTemplate)->trigger();
        QVERIFY(!form->defaultTemplateIsFirst());
        QVERIFY(form->action(CBill::DesignTemplate2)->isChecked());
        form->action(CBill::DirectPrint)->trigger();
        QVERIFY(pdfText().contains(QStringLiteral("采购入库单（半张）")));
    }
    // a fresh window starts with the first template again
    QFile::remove(m_pdf);
    auto form = open();
    QVERIFY(form->defaultTemplateIsFirst());
    QVERIFY(form->LoadBill(QStringLiteral("7")));
    form->action(CBill::DirectPrint)->trigger();
    const QString text = pdfText();
    QVERIFY(text.contains(QStringLiteral("CR0000007")));
    QVERIFY(!text.contains(QStringLiteral("（半张）")));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
}

void tst_CBillPrint::printingNeedsAStoredDocumentInViewMode_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("told");
    QTest::newRow("new document") << QStringLiteral("new") << QString();
    QTest::newRow("editing") << QStringLiteral("edit") << QString();
    QTest::newRow("deleted meanwhile") << QStringLiteral("deleted") << kNoNumber;
    QTest::newRow("document without a number") << QStringLiteral("no number") << kNoNumber;
}

void tst_CBillPrint::printingNeedsAStoredDocumentInViewMode()
{
    QFETCH(QString, situation);
    QFETCH(QString, told);
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_hzbz) values (8, 'CR0000008', 'A2', '20240311', 'S01', '01', 0, 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je) values
    (8, 1, 'M01', 1, 1, 3, 3);
)"));
    CScriptedPrompts prompts;
    auto form = open();
    QVERIFY(form->LoadBill(QStringLiteral("8")));
    if (situation == QLatin1String("new")) {
        form->action(CBill::New)->trigger();
    } else if (situation == QLatin1String("edit")) {
        form->action(CBill::Edit)->trigger();
    } else if (situation == QLatin1String("deleted")) {
        db.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = 8"));
    } else {
        db.execute(QStringLiteral("update kcrkd1 set kcrkd1_sjdh = '' where kcrkd1_lsbh = 8"));
    }
    form->action(CBill::DirectPrint)->trigger();
    form->action(CBill::PrintPreview)->trigger();
    QVERIFY(!QFile::exists(m_pdf));
    QStringList expected;
    if (!told.isEmpty()) {
        expected << told << told;
    }
    QCOMPARE(prompts.texts(), expected);
    db.executeScript(
        QStringLiteral("delete from kcrkd2 where kcrkd2_lsbh = 8; delete from kcrkd1 where kcrkd1_lsbh = 8;"));
}

void tst_CBillPrint::designOpensTheChosenSlotInAnyMode()
{
    CScriptedPrompts prompts;
    QString title;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *design = qobject_cast<CPrintDesign *>(dialog);
        if (design) {
            const CReportDocument &document = design->designer()->document();
            for (const auto &band : document.bands) {
                for (const auto &control : band.controls) {
                    if (control.text.startsWith(kReceipt)) {
                        title = control.text;
                    }
                }
            }
        }
        return int(QDialog::Rejected);
    });
    auto form = open();
    form->action(CBill::New)->trigger(); // no document shown: the design still opens, over no rows
    form->action(CBill::DesignTemplate2)->trigger();
    QCOMPARE(title, QStringLiteral("采购入库单（半张）"));
    QVERIFY(form->LoadBill(QStringLiteral("7")));
    form->action(CBill::DesignTemplate1)->trigger();
    QCOMPARE(title, kReceipt);
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 2);
    QCOMPARE(prompts.entries().size(), 2);
}

QTEST_MAIN(tst_CBillPrint)
#include "tst_CBillPrint.moc"
