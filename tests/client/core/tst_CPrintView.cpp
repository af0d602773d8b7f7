#include "CDatabase.h"
#include "CPrintDirect.h"
#include "CPrintService.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CReportDocument.h"
#include "CReportPreview.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>


// The print preview and the direct print over a purchase receipt of three lines in a real book: the stored
// template, the automatic layout in its place, and what a user is told when neither can print. Print-now goes to
// the PDF of QV_PRINT_TO_PDF, read back with pdftotext.
class tst_CPrintView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void previewShowsEveryPageOfTheStoredTemplate();
    void printNowPrintsTheWholeDocument();
    void withoutAUsableTemplateTheAutomaticLayoutPrints_data();
    void withoutAUsableTemplateTheAutomaticLayoutPrints();
    void nothingPrintsWhenThereIsNothingToPrint_data();
    void nothingPrintsWhenThereIsNothingToPrint();
    void directPrintUsesTheStoredTemplate();
    void directPrintWithoutARowIsSilent();
    void bookTemplatePrintsTheDocument();

private:
    static CReportDocument receiptTemplate(double rowHeight = 0.6);
    void storeTemplate(const QByteArray &bytes, const QString &column = QStringLiteral("reportlist_bbnr1"));
    CSqlStatement receipt(int serial = 1);
    QString pdfText(int page = 0) const; // 0: every page
    bool pdfWritten() const { return QFile::exists(m_pdf); }

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    QTemporaryDir m_dir;
    QString m_pdf;
};

const QString kForm = QStringLiteral("采购入库单");

void tst_CPrintView::initTestCase()
{
    QV_REQUIRE_DB();
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext is not installed");
    m_book.create(QStringLiteral("printview"));
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs) values
    ('M01', '六角螺栓', 'M8×30', 1), ('M02', '平垫圈', 'Φ8', 1), ('P01', '面漆', '5L', 1);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('S01', '华南钢材有限公司');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_hzbz) values (1, 'CR0000001', 'A2', '20240510', 'S01', '01', 0, 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je) values
    (1, 3, 'P01', 2, 2, 80, 160),
    (1, 1, 'M01', 5, 5, 3, 15),
    (1, 2, 'M02', 10, 10, 0.5, 5);
create or replace view report_list as select reportlist_bbmc, reportlist_bbnr1 as reportlist_bbnr from reportlist;
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_nAuxQtyDecimals = 2;
    m_app->m_nQtyDecimals = 2;
    m_app->m_nPriceDecimals = 2;
}

void tst_CPrintView::init()
{
    m_pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
    QFile::remove(m_pdf);
    qputenv("QV_PRINT_TO_PDF", m_pdf.toUtf8());
    m_book.db().execute(QStringLiteral("update reportlist set reportlist_bbnr1 = null, reportlist_bbnr2 = null"));
}

void tst_CPrintView::cleanup()
{
    qunsetenv("QV_PRINT_TO_PDF");
}

CReportDocument tst_CPrintView::receiptTemplate(double rowHeight)
{
    using D = CReportDocument;
    D d;
    d.name = kForm;
    d.parameters << QStringLiteral("打印人");
    for (const QString &f : {QStringLiteral("单据号"), QStringLiteral("供应商"), QStringLiteral("入库仓")}) {
        d.fields << D::Field{f, D::FieldType::Text};
    }
    d.fields << D::Field{QStringLiteral("数量"), D::FieldType::Number} << D::Field{QStringLiteral("金额"), D::FieldType::Number};
    const auto box = [](D::ControlKind kind, double left, double top, double width, const QString &textOrField) {
        D::Control c;
        c.kind = kind;
        c.left = left;
        c.top = top;
        c.width = width;
        c.height = 0.6;
        (kind == D::ControlKind::Text ? c.text : c.field) = textOrField;
        return c;
    };
    D::Band &title = d.bands[D::Title];
    title.present = true;
    title.height = 1;
    title.controls << box(D::ControlKind::Text, 0, 0, 8, QStringLiteral("采购入库单"));
    D::Band &header = d.bands[D::Header];
    header.present = true;
    header.height = 1.4;
    header.controls << box(D::ControlKind::Text, 0, 0, 6, QStringLiteral("单号：[#单据号#]"))
                    << box(D::ControlKind::Field, 6, 0, 6, QStringLiteral("供应商"))
                    << box(D::ControlKind::Text, 0, 0.7, 6, QStringLiteral("仓库：[#入库仓#]"))
                    << box(D::ControlKind::Text, 6, 0.7, 6, QStringLiteral("打印：[#打印人#]"));
    d.grid.present = true;
    d.grid.rowHeight = rowHeight;
    for (const QString &c : {QStringLiteral("物料编号"), QStringLiteral("物料名称"), QStringLiteral("数量"),
                             QStringLiteral("金额")}) {
        D::Column col;
        col.name = col.title = col.field = c;
        col.format = c == QStringLiteral("数量") ? QStringLiteral("NZ") : c == QStringLiteral("金额") ? QStringLiteral("NJ") : QStringLiteral("text");
        d.grid.columns << col;
    }
    D::Band &totals = d.bands[D::Totals];
    totals.present = true;
    totals.height = 0.8;
    totals.controls << box(D::ControlKind::Text, 0, 0.1, 2, QStringLiteral("合计"));
    for (const QString &c : {QStringLiteral("数量"), QStringLiteral("金额")}) {
        D::Control sum = box(D::ControlKind::Total, 0, 0.1, 0, c);
        sum.alignTo = c;
        sum.align = D::Align::Right;
        totals.controls << sum;
    }
    D::Band &footer = d.bands[D::PageFooter];
    footer.present = true;
    footer.height = 0.8;
    footer.controls << box(D::ControlKind::Text, 0, 0.1, 8, QStringLiteral("第[#页码#]页 共[#页数#]页"));
    return d;
}

void tst_CPrintView::storeTemplate(const QByteArray &bytes, const QString &column)
{
    QCOMPARE(m_book.db().execute(QStringLiteral("update reportlist set %1 = ? where reportlist_bbmc = ?").arg(column),
                                 {bytes, kForm}),
             1);
}

CSqlStatement tst_CPrintView::receipt(int serial)
{
    CPrintService service(m_book.db());
    const CResultOf<CSqlStatement> s = service.documentStatement(kForm, serial);
    if (!s.ok) {
        qWarning("%s", qPrintable(s.message));
    }
    return s.value;
}

QString tst_CPrintView::pdfText(int page) const
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    }
    args << m_pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void tst_CPrintView::previewShowsEveryPageOfTheStoredTemplate()
{
    // lines 10 cm high: two on the first page, the third and the totals on the second
    const CReportDocument tpl = receiptTemplate(10);
    QVERIFY2(tpl.validate().ok, qPrintable(tpl.validate().message));
    storeTemplate(tpl.save(), QStringLiteral("reportlist_bbnr2"));
    CScriptedPrompts prompts;
    int pagesShown = -1;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *view = qobject_cast<CPrintView *>(dialog);
        pagesShown = view ? view->preview()->pageCount() : -2;
        return 0;
    });
    CPrintView view;
    view.m_dataStatement = receipt();
    view.m_strReportName = kForm;
    view.m_strTemplateField = QStringLiteral("REPORTLIST_BBNR2");
    view.m_parameters = {{QStringLiteral("打印人"), QStringLiteral("李四")}};
    view.run();
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 1);
    QVERIFY(view.usesStoredTemplate());
    QCOMPARE(pagesShown, 2);
    QVERIFY(!pdfWritten()); // a preview prints nothing by itself

    QVERIFY(view.preview()->renderPdf(m_pdf));
    const QString second = pdfText(2);
    QVERIFY2(second.contains(QStringLiteral("物料名称")), qPrintable(second)); // captions repeated
    QVERIFY(second.contains(QStringLiteral("面漆")));
    QVERIFY(!second.contains(QStringLiteral("六角螺栓")));
    QVERIFY(second.contains(QStringLiteral("第2页 共2页")));
    QVERIFY(!second.contains(QStringLiteral("CR0000001"))); // the header prints on the first page only
}

void tst_CPrintView::printNowPrintsTheWholeDocument()
{
    storeTemplate(receiptTemplate().save());
    CScriptedPrompts prompts;
    CPrintView view;
    view.m_dataStatement = receipt();
    view.m_strReportName = kForm;
    view.m_bPrintNow = true;
    view.m_parameters = {{QStringLiteral("打印人"), QStringLiteral("李四")}, {QStringLiteral("未声明"), QStringLiteral("不印")}};
    view.run();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QVERIFY(!view.isVisible());
    QVERIFY(pdfWritten());
    const QString text = pdfText();
    for (const QString &expected : {QStringLiteral("CR0000001"), QStringLiteral("华南钢材有限公司"),
                                    QStringLiteral("原料仓"), QStringLiteral("李四"), QStringLiteral("第1页 共1页")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }
    QVERIFY(!text.contains(QStringLiteral("不印")));
    // every line, in 分录号 order
    const qsizetype m01 = text.indexOf(QStringLiteral("六角螺栓"));
    const qsizetype m02 = text.indexOf(QStringLiteral("平垫圈"));
    const qsizetype p01 = text.indexOf(QStringLiteral("面漆"));
    QVERIFY(m01 >= 0 && m01 < m02 && m02 < p01);
    const QString totals = text.mid(text.indexOf(QStringLiteral("合计")));
    QVERIFY2(totals.contains(QRegularExpression(QStringLiteral("\\b17(\\.00)?\\s+180(\\.00)?\\b"))), qPrintable(totals));
}

void tst_CPrintView::withoutAUsableTemplateTheAutomaticLayoutPrints_data()
{
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QByteArray>("bytes"); // stored into 采购入库单's template 1; null leaves it NULL
    QTest::addColumn<bool>("told");

    QTest::newRow("no reportlist row") << QStringLiteral("无此单据") << QByteArray() << false;
    QTest::newRow("NULL template") << kForm << QByteArray() << false;
    QTest::newRow("empty template") << kForm << QByteArray("") << false;
    QTest::newRow("damaged template") << kForm << QByteArray("{\"format\": \"qv-report\", ") << true;
    QTest::newRow("foreign template") << kForm << QByteArray("<grf version=\"6\"/>") << true;
}

void tst_CPrintView::withoutAUsableTemplateTheAutomaticLayoutPrints()
{
    QFETCH(QString, reportName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, told);
    if (!bytes.isNull()) {
        storeTemplate(bytes);
    }
    CScriptedPrompts prompts;
    CPrintView view;
    view.m_dataStatement = receipt();
    view.m_strReportName = reportName;
    view.m_bPrintNow = true;
    view.m_strLineKey = QStringLiteral("fid");
    view.run();
    QVERIFY(!view.usesStoredTemplate());
    if (told) {
        QCOMPARE(prompts.entries().size(), 1);
        QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
        QVERIFY2(prompts.lastText().contains(kForm), qPrintable(prompts.lastText()));
    } else {
        QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    }
    QVERIFY(pdfWritten());
    const QString text = pdfText();
    QVERIFY2(text.contains(reportName), qPrintable(text)); // the automatic title
    // every column of the data prints, so long texts wrap: short ones are looked for
    for (const QString &expected : {QStringLiteral("M01"), QStringLiteral("M02"), QStringLiteral("P01"),
                                    QStringLiteral("面漆"), QStringLiteral("合计")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }
}

void tst_CPrintView::nothingPrintsWhenThereIsNothingToPrint_data()
{
    QTest::addColumn<bool>("useTemplate");
    QTest::addColumn<QString>("templateField");
    QTest::addColumn<QString>("sql"); // "" : the receipt of serial 999, which has no rows
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("automatic layout over no rows")
        << false << QString() << QString() << QStringLiteral("提示") << QStringLiteral("没有记录可供显示");
    QTest::newRow("no template over no rows")
        << true << QStringLiteral("REPORTLIST_BBNR1") << QString() << QStringLiteral("提示")
        << QStringLiteral("没有记录可供显示");
    QTest::newRow("failing query") << false << QString() << QStringLiteral("select * from no_such_table")
                                   << QStringLiteral("运行错误") << QStringLiteral("no_such_table");
    QTest::newRow("column outside the template columns")
        << true << QStringLiteral("reportlist_bbmc") << QStringLiteral("select 1 as x") << QStringLiteral("运行错误")
        << QStringLiteral("reportlist_bbmc");
    QTest::newRow("column text with SQL in it")
        << true << QStringLiteral("reportlist_bbnr1 from reportlist; --") << QStringLiteral("select 1 as x")
        << QStringLiteral("运行错误") << QStringLiteral("reportlist_bbnr1 from reportlist");
}

void tst_CPrintView::nothingPrintsWhenThereIsNothingToPrint()
{
    QFETCH(bool, useTemplate);
    QFETCH(QString, templateField);
    QFETCH(QString, sql);
    QFETCH(QString, title);
    QFETCH(QString, text);
    for (bool printNow : {false, true}) {
        QFile::remove(m_pdf);
        CScriptedPrompts prompts;
        CPrintView view;
        view.m_dataStatement = sql.isEmpty() ? receipt(999) : CSqlStatement{sql, {}};
        view.m_strReportName = kForm;
        view.m_bUseTemplate = useTemplate;
        view.m_bPrintNow = printNow;
        if (!templateField.isEmpty()) {
            view.m_strTemplateField = templateField;
        }
        view.run();
        QCOMPARE(prompts.entries().size(), 1); // the message, and no preview
        QCOMPARE(prompts.entries().first().title, title);
        QVERIFY2(prompts.lastText().contains(text), qPrintable(prompts.lastText()));
        QVERIFY(!pdfWritten());
    }
}

void tst_CPrintView::directPrintUsesTheStoredTemplate()
{
    storeTemplate(receiptTemplate().save());
    CScriptedPrompts prompts;
    CPrintDirect direct;
    direct.m_dataStatement = receipt();
    direct.m_strReportName = kForm;
    QVERIFY(direct.run());
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    const QString text = pdfText();
    for (const QString &expected : {QStringLiteral("单号：CR0000001"), QStringLiteral("六角螺栓"),
                                    QStringLiteral("面漆"), QStringLiteral("第1页 共1页")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }

    // damaged bytes: told, nothing printed
    QFile::remove(m_pdf);
    storeTemplate(QByteArray("not a template"));
    QVERIFY(!direct.run());
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QVERIFY(!pdfWritten());
}

void tst_CPrintView::directPrintWithoutARowIsSilent()
{
    CScriptedPrompts prompts;
    CPrintDirect direct;
    direct.m_dataStatement = receipt();
    direct.m_strReportName = QStringLiteral("无此单据");
    QVERIFY(!direct.run());
    QVERIFY(prompts.entries().isEmpty());
    QVERIFY(!pdfWritten());
}

QTEST_MAIN(tst_CPrintView)
#include "tst_CPrintView.moc"

void tst_CPrintView::bookTemplatePrintsTheDocument()
{
    // the default template the book ships for the form, as checked in
    QFile file(QStringLiteral(QV_SOURCE_DIR "/db/templates/%1.1.json").arg(kForm));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    storeTemplate(file.readAll());
    CScriptedPrompts prompts;
    CPrintView view;
    view.m_dataStatement = receipt();
    view.m_strReportName = kForm;
    view.m_bPrintNow = true;
    view.run();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    QVERIFY(view.usesStoredTemplate());
    const QString text = pdfText();
    for (const QString &expected :
         {kForm, QStringLiteral("CR0000001"), QStringLiteral("2024.05.10"), QStringLiteral("华南钢材有限公司"),
          QStringLiteral("原料仓"), QStringLiteral("六角螺栓"), QStringLiteral("平垫圈"), QStringLiteral("面漆"),
          QStringLiteral("合计"), QStringLiteral("第1页 共1页")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    }
    if (!qEnvironmentVariableIsEmpty("QV_KEEP_PDF")) {
        QFile::copy(m_pdf, qEnvironmentVariable("QV_KEEP_PDF"));
    }
}
