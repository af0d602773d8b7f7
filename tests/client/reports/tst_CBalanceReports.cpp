#include "BandFits.h"
#include "BillTestBook.h"
#include "CBalanceReportService.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "OpeningFrame.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CInvoiceSettlement.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CReportRenderer.h"
#include "CReportBuyBalence.h"
#include "CReportBuyBalenceMX.h"
#include "CReportSaleBalence.h"
#include "CReportSaleBalenceMX.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "PdfText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

using namespace BillTestBook;

namespace {
using Side = CBalanceReportService::Side;

const QDate kStart(2024, 5, 5);
const QDate kEnd(2024, 5, 15);
const QString kQuoted = QStringLiteral("O'Neil 商行");

// One current-account movement as the test saved it.
struct Movement
{
    QString partner; // code
    QString type;    // W1 W2 W3 W4 A2 B2
    QDate date;
    CDecimal amount;
    bool audited = true;
    QDate matched; // the invoice's date; null while not matched
    int serial = 0;
};

// What a document type does to the account in the supplier's sense: the book owes more or less.
int flagOf(const QString &type)
{
    return type == QLatin1String("W2") || type == QLatin1String("W3") || type == QLatin1String("A2") ? 1 : -1;
}

bool inTransitAt(const Movement &m, const QDate &date)
{
    return m.matched.isNull() || m.matched > date;
}

// The nine amounts of a partner, as a user of the summary reads them.
std::array<CDecimal, 9> expectedBuckets(const QList<Movement> &moves, Side side, const QString &partner)
{
    const bool supplier = side == Side::Supplier;
    const QString money1 = supplier ? QStringLiteral("W1") : QStringLiteral("W3");
    const QString money2 = supplier ? QStringLiteral("W2") : QStringLiteral("W4");
    const QString goods = supplier ? QStringLiteral("A2") : QStringLiteral("B2");
    const QString raised = money2;
    const QString settled = money1;
    const int sense = supplier ? 1 : -1;
    std::array<CDecimal, 9> a{};
    for (const Movement &m : moves) {
        if (m.partner != partner || !m.audited) {
            continue;
        }
        const CDecimal s = m.amount * CDecimal(flagOf(m.type) * sense);
        const bool before = m.date < kStart;
        const bool period = m.date >= kStart && m.date <= kEnd;
        const bool upToEnd = m.date <= kEnd;
        const bool money = m.type == money1 || m.type == money2;
        if (money && before) a[0] = a[0] + s;
        if (m.type == goods && before && inTransitAt(m, kStart)) a[1] = a[1] + s;
        if (m.type == goods && period) a[2] = a[2] + m.amount;
        if (m.type == raised && period) a[4] = a[4] + m.amount;
        if (m.type == settled && period) a[5] = a[5] + m.amount;
        if (money && upToEnd) a[6] = a[6] + s;
        if (m.type == goods && upToEnd && inTransitAt(m, kEnd)) a[7] = a[7] + s;
        const bool all = supplier ? (m.type == QLatin1String("W1") || m.type == QLatin1String("W2") ||
                                     (m.type == QLatin1String("A2") && m.matched.isNull()))
                                  : m.type.startsWith(QLatin1Char('W'));
        if (all && upToEnd) a[8] = a[8] + s;
    }
    return a;
}

const QStringList kSupplierBuckets{"期初应付", "期初暂估", "本期入库", "本期其他", "本期应付",
                                   "本期付款", "期末应付", "期末暂估", "应付及暂估合计"};
const QStringList kCustomerBuckets{"期初应收", "期初未开票", "本期出库", "本期其他", "本期应收",
                                   "本期收款", "期末应收", "期末未开票", "往来余额合计"};

// The main window as the drill-downs reach it: the ledger it reopens and the documents it opens.
class FakeFrame : public OpeningFrame
{
public:
    CMyFormView *ReopenForm(int commandId) override
    {
        OpeningFrame::ReopenForm(commandId);
        CFormContext context;
        context.commandId = commandId;
        context.frame = this;
        if (commandId == 33011) {
            ledger.reset(CReportView::make<CReportBuyBalenceMX>(context));
        } else if (commandId == 33028) {
            ledger.reset(CReportView::make<CReportSaleBalenceMX>(context));
        } else {
            ledger.reset();
        }
        return ledger.get();
    }

    std::unique_ptr<CReportView> ledger;
};

int findRow(const CGridForm *grid, const QString &caption, const QString &text)
{
    const CGridModel *g = grid->gridModel();
    const int c = grid->FindColumn(caption);
    for (int r = g->fixedRows(); c >= 0 && r < g->rows(); ++r) {
        if (r != g->totalsRow() && g->text(r, c).trimmed() == text) {
            return r;
        }
    }
    return -1;
}

CDecimal cell(const CGridForm *grid, int row, const QString &caption)
{
    return grid->gridModel()->value(row, grid->FindColumn(caption));
}

QString text(const CGridForm *grid, int row, const QString &caption)
{
    return grid->gridModel()->text(row, grid->FindColumn(caption)).trimmed();
}

QStringList messages(const CScriptedPrompts &prompts)
{
    QStringList texts;
    for (const CScriptedPrompts::Entry &e : prompts.entries()) {
        if (e.kind != CPrompts::Kind::Dialog) {
            texts << e.text;
        }
    }
    return texts;
}

QList<QVariantList> rowsOf(CDatabase &db, const CSqlStatement &statement)
{
    QList<QVariantList> rows;
    CRecordset rs = db.query(statement.sql, statement.values);
    while (rs.next()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            row << rs.value(i);
        }
        rows << row;
    }
    return rows;
}

CFormContext frameContext(FakeFrame *frame)
{
    CFormContext c;
    c.frame = frame;
    return c;
}
} // namespace

// The balance summaries and ledgers on documents saved and audited through the document service,
// every amount against an oracle kept here in CDecimal.
class tst_CBalanceReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void summaryBucketsMatchTheOracle_data();
    void summaryBucketsMatchTheOracle();
    void ledgerRunsItsBalance_data();
    void ledgerRunsItsBalance();
    void customerBalanceReadsAlikeInSummaryAndLedger();
    void supplierDrillDownNeedsAName();
    void ledgerRowOpensItsDocument();
    void badInputKeepsTheGrid();
    void partnerNameWithAQuote();
    void customerRefreshLeavesTheSupplierPrintout();
    void printParametersAndScreens();

private:
    CDatabase &db() { return m_book.db(); }
    int save(const QString &form, const QString &partnerName, const QDate &date, const QString &line,
             bool audited = true);
    void seed();

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    QList<Movement> m_moves;
};

void tst_CBalanceReports::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("balances"));
    fill(db());
    db().executeScript(QStringLiteral(R"(
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values
    ('001', '01', '现金'), ('003', '02', '货款'), ('005', '03', '材料款');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh) values
    ('S02', '北方五金', '01'), ('C03', 'O''Neil 商行', '03');
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_app->m_strUserName = QStringLiteral("张三");
    m_app->m_strCurYear = QStringLiteral("2024");
    m_app->m_strCurPeriod = QStringLiteral("5");
    m_app->m_dtBookDate = QDateTime(QDate(2024, 5, 10), QTime(0, 0));
    m_app->m_nAuxQtyDecimals = 2;
    m_app->m_nQtyDecimals = 2;
    m_app->m_nPriceDecimals = 4;
    seed();
}

void tst_CBalanceReports::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CBalanceReports::init()
{
    QV_REQUIRE_DB();
}

int tst_CBalanceReports::save(const QString &form, const QString &partnerName, const QDate &date, const QString &line,
                              bool audited)
{
    Form f(db(), form);
    QHash<QString, QString> header = headerDefaults(form);
    for (const char *caption : {"供应商", "客户", "往来户"}) {
        header[QString::fromUtf8(caption)] = partnerName;
    }
    header[QStringLiteral("日期")] = date.toString(QStringLiteral("yyyy.MM.dd"));
    f.CPlainBillForm::startNew(header);
    f.setLine(1, line);
    return f.saveNewAndAudit(audited, form);
}

void tst_CBalanceReports::seed()
{
    const QString supplier = QStringLiteral("华南钢材有限公司");
    const QString customer = QStringLiteral("深圳创新科技");
    struct Doc
    {
        const char *form;
        QString partner;
        QString code;
        const char *type;
        QDate date;
        const char *amount;
        bool audited;
    };
    const QList<Doc> docs{
        {"应付款单", supplier, "S01", "W2", {2024, 5, 2}, "300", true},
        {"付款单", supplier, "S01", "W1", {2024, 5, 3}, "120", true},
        {"采购入库单", supplier, "S01", "A2", {2024, 5, 3}, "60", true}, // matched after the range below
        {"采购入库单", supplier, "S01", "A2", {2024, 5, 4}, "40", true},
        {"应付款单", supplier, "S01", "W2", {2024, 5, 6}, "80.25", true},
        {"采购入库单", supplier, "S01", "A2", {2024, 5, 8}, "25.5", true},
        {"付款单", supplier, "S01", "W1", {2024, 5, 10}, "50", true},
        {"付款单", supplier, "S01", "W1", {2024, 5, 12}, "999", false},
        {"应付款单", supplier, "S01", "W2", {2024, 5, 18}, "7", true},
        {"付款单", QStringLiteral("北方五金"), "S02", "W1", {2024, 5, 2}, "10", true},
        {"应收款单", customer, "C01", "W4", {2024, 5, 2}, "100", true},
        {"收款单", customer, "C01", "W3", {2024, 5, 3}, "30", true},
        {"销售出库单", customer, "C01", "B2", {2024, 5, 7}, "45", true},
        {"应收款单", customer, "C01", "W4", {2024, 5, 9}, "50", true},
        {"收款单", customer, "C01", "W3", {2024, 5, 11}, "20.5", true},
        {"应收款单", customer, "C01", "W4", {2024, 5, 13}, "8", false},
        {"应收款单", kQuoted, "C03", "W4", {2024, 5, 6}, "12", true},
    };
    for (const Doc &d : docs) {
        const QString form = QString::fromUtf8(d.form);
        QString line;
        if (form == QStringLiteral("付款单") || form == QStringLiteral("收款单")) {
            line = QStringLiteral("账户=现金;金额=%1").arg(QLatin1String(d.amount));
        } else if (form == QStringLiteral("应付款单")) {
            line = QStringLiteral("支出项目=材料款;金额=%1").arg(QLatin1String(d.amount));
        } else if (form == QStringLiteral("应收款单")) {
            line = QStringLiteral("收入项目=货款;金额=%1").arg(QLatin1String(d.amount));
        } else {
            const QString price = (CDecimal::fromString(QString::fromLatin1(d.amount)) / CDecimal(2)).toString();
            line = QStringLiteral("物料编号=M01;数量=2;单价=%2;金额=%1;含税单价=%2;含税金额=%1")
                       .arg(QLatin1String(d.amount), price);
        }
        Movement m;
        m.partner = d.code;
        m.type = QLatin1String(d.type);
        m.date = d.date;
        m.amount = CDecimal::fromString(QString::fromLatin1(d.amount));
        m.audited = d.audited;
        m.serial = save(form, d.partner, d.date, line, d.audited);
        QVERIFY2(m.serial > 0, d.form);
        m_moves << m;
    }
    // an invoice after the range takes over the first receipt
    Movement &receipt = m_moves[2];
    db().execute(QStringLiteral(
                     "insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh, cgfp1_zdr)\n"
                     "    values (900, 'CF0000900', 'F1', '20240520', 'S01', '李四');\n"),
                 {});
    db().execute(QStringLiteral("insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_czlsbh, cgfp2_czflh, cgfp2_wlbh, "
                                "cgfp2_sssl, cgfp2_dj, cgfp2_hsdj, cgfp2_je, cgfp2_hsje)\n"
                                "select 900, 1, kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, 30, 30, 60, 60\n"
                                "  from kcrkd2 where kcrkd2_lsbh = ?"),
                 {receipt.serial});
    const CResult r = CInvoiceSettlement(db(), QStringLiteral("采购发票"), QStringLiteral("王五")).audit(900);
    QVERIFY2(r.ok, qPrintable(r.message));
    receipt.matched = QDate(2024, 5, 20);
    QCOMPARE(db().scalar(QStringLiteral("select kcrkd1_gjrq from kcrkd1 where kcrkd1_lsbh = ?"), {receipt.serial})
                 .toString(),
             QStringLiteral("20240520"));
    // the invoice's payable is dated after the range
    Movement payable{QStringLiteral("S01"), QStringLiteral("W2"), {2024, 5, 20}, CDecimal(60), true, {}, 0};
    m_moves << payable;
}

void tst_CBalanceReports::summaryBucketsMatchTheOracle_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::newRow("supplier") << true;
    QTest::newRow("customer") << false;
}

void tst_CBalanceReports::summaryBucketsMatchTheOracle()
{
    QFETCH(bool, supplier);
    CScriptedPrompts prompts;
    std::unique_ptr<CReportBuyBalence> view(
        supplier ? CReportView::make<CReportBuyBalence>(CFormContext())
                 : static_cast<CReportBuyBalence *>(CReportView::make<CReportSaleBalence>(CFormContext())));
    QVERIFY(view);
    view->startEdit()->setDate(kStart);
    view->endEdit()->setDate(kEnd);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join('\n')));
    const Side side = view->side();
    const QStringList captions = supplier ? kSupplierBuckets : kCustomerBuckets;
    const QString codeCaption = supplier ? QStringLiteral("供应商编号") : QStringLiteral("客户编号");
    const QStringList partners = supplier ? QStringList{"S01", "S02"} : QStringList{"C01", "C03"};
    const CGridForm *grid = view->grid();
    const CGridModel *g = grid->gridModel();
    QCOMPARE(g->rows() - g->fixedRows() - 1, int(partners.size())); // one line each and 合计
    std::array<CDecimal, 9> totals{};
    for (const QString &partner : partners) {
        const int row = findRow(grid, codeCaption, partner);
        QVERIFY2(row > 0, qPrintable(partner));
        const auto expected = expectedBuckets(m_moves, side, partner);
        for (int i = 0; i < 9; ++i) {
            QVERIFY2(cell(grid, row, captions.at(i)) == expected[i],
                     qPrintable(QStringLiteral("%1 %2: %3, expected %4")
                                    .arg(partner, captions.at(i), text(grid, row, captions.at(i)),
                                         expected[i].toString())));
            totals[i] = totals[i] + expected[i];
        }
    }
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(cell(grid, g->totalsRow(), captions.at(i)), totals[i]);
    }
    // the closing balance follows from the opening and the period on both sides
    const int row = findRow(grid, codeCaption, partners.first());
    QCOMPARE(cell(grid, row, captions.at(6)),
             cell(grid, row, captions.at(0)) + cell(grid, row, captions.at(4)) - cell(grid, row, captions.at(5)));
    QCOMPARE(text(grid, findRow(grid, codeCaption, partners.last()), CBalanceReportService::partnerCaption(side)),
             supplier ? QStringLiteral("北方五金") : kQuoted);
}

void tst_CBalanceReports::ledgerRunsItsBalance_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("inTransit");
    QTest::newRow("supplier") << true << false;
    QTest::newRow("supplier with goods in transit") << true << true;
    QTest::newRow("customer") << false << false;
    QTest::newRow("customer with goods in transit") << false << true;
    QTest::newRow("supplier from before its first document") << true << false;
}

void tst_CBalanceReports::ledgerRunsItsBalance()
{
    QFETCH(bool, supplier);
    QFETCH(bool, inTransit);
    const QDate start = QByteArray(QTest::currentDataTag()).contains("before") ? QDate(2000, 1, 1) : kStart;
    CScriptedPrompts prompts;
    std::unique_ptr<CReportBuyBalenceMX> view(
        supplier ? CReportView::make<CReportBuyBalenceMX>(CFormContext())
                 : static_cast<CReportBuyBalenceMX *>(CReportView::make<CReportSaleBalenceMX>(CFormContext())));
    QVERIFY(view);
    // the band shows whole in a window 1000 pixels wide, the workspace beside
    view->resize(720, 500);
    view->show();
    QVERIFY2(bandMisfit(view->topBand()).isEmpty(), qPrintable(bandMisfit(view->topBand())));
    const QString code = supplier ? QStringLiteral("S01") : QStringLiteral("C01");
    view->showPartner(supplier ? QStringLiteral("华南钢材有限公司") : QStringLiteral("深圳创新科技"), start, kEnd);
    view->inTransitBox()->setChecked(inTransit);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join('\n')));

    // the oracle: the listed rows in the partner's direction, in date and number order
    const int sense = supplier ? 1 : -1;
    auto listed = [&](const Movement &m) {
        if (m.partner != code || !m.audited) {
            return false;
        }
        return m.type.startsWith(QLatin1Char('W')) || (inTransit && m.matched.isNull());
    };
    CDecimal opening;
    QList<const Movement *> lines;
    for (const Movement &m : m_moves) {
        if (!listed(m)) {
            continue;
        }
        if (m.date < start) {
            opening = opening + m.amount * CDecimal(flagOf(m.type) * sense);
        } else if (m.date <= kEnd) {
            lines << &m;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Movement *a, const Movement *b) { return a->date < b->date; });

    const CGridForm *grid = view->grid();
    const CGridModel *g = grid->gridModel();
    QCOMPARE(g->rows() - g->fixedRows(), int(lines.size()) + 2);
    const int first = g->fixedRows();
    QCOMPARE(text(grid, first, QStringLiteral("摘要")), QStringLiteral("期初余额"));
    QCOMPARE(cell(grid, first, QStringLiteral("余额")), opening);
    // an opening without earlier business reads 0, not blank; the opening and totals lines are no
    // movements and take no number
    QVERIFY(!text(grid, first, QStringLiteral("余额")).isEmpty());
    QCOMPARE(g->text(first, 0).trimmed(), QString());
    CDecimal balance = opening;
    CDecimal up;
    CDecimal down;
    for (int i = 0; i < lines.size(); ++i) {
        const Movement &m = *lines.at(i);
        const int row = first + 1 + i;
        const bool raises = flagOf(m.type) * sense > 0;
        (raises ? up : down) = (raises ? up : down) + m.amount;
        balance = balance + (raises ? m.amount : CDecimal() - m.amount);
        QCOMPARE(text(grid, row, QStringLiteral("流水号")), QString::number(m.serial));
        QCOMPARE(g->text(row, 0).trimmed(), QString::number(i + 1));
        QCOMPARE(text(grid, row, QStringLiteral("日")), m.date.toString(QStringLiteral("dd")));
        QCOMPARE(cell(grid, row, QStringLiteral("增加")), raises ? m.amount : CDecimal());
        QCOMPARE(cell(grid, row, QStringLiteral("减少")), raises ? CDecimal() : m.amount);
        QVERIFY2(cell(grid, row, QStringLiteral("余额")) == balance,
                 qPrintable(QStringLiteral("line %1: %2, expected %3")
                                .arg(i)
                                .arg(text(grid, row, QStringLiteral("余额")), balance.toString())));
    }
    const int last = g->rows() - 1;
    QCOMPARE(text(grid, last, QStringLiteral("摘要")), QStringLiteral("本期合计"));
    QCOMPARE(cell(grid, last, QStringLiteral("增加")), up);
    QCOMPARE(cell(grid, last, QStringLiteral("减少")), down);
    QCOMPARE(cell(grid, last, QStringLiteral("余额")), balance); // the closing balance
    QVERIFY(!text(grid, last, QStringLiteral("余额")).isEmpty());
    QCOMPARE(g->text(last, 0).trimmed(), QString());
    QCOMPARE(g->totalsRow(), -1);
}

void tst_CBalanceReports::customerBalanceReadsAlikeInSummaryAndLedger()
{
    CScriptedPrompts prompts;
    FakeFrame frame;
    std::unique_ptr<CReportSaleBalence> summary(CReportView::make<CReportSaleBalence>(frameContext(&frame)));
    summary->startEdit()->setDate(kStart);
    summary->endEdit()->setDate(kEnd);
    summary->runCommand(CReportView::Refresh);
    const CGridForm *grid = summary->grid();
    const int row = findRow(grid, QStringLiteral("客户编号"), QStringLiteral("C01"));
    QVERIFY(row > 0);
    const CDecimal closing = cell(grid, row, QStringLiteral("往来余额合计"));
    QVERIFY(closing > CDecimal()); // receivables outweigh the receipts

    summary->OnGridDblClick(0, 1); // the header row opens nothing
    QVERIFY(frame.reopened.isEmpty());
    summary->OnGridDblClick(row, 1);
    QCOMPARE(frame.reopened, QList<int>{33028});
    auto *ledger = qobject_cast<CReportSaleBalenceMX *>(frame.ledger.get());
    QVERIFY(ledger);
    QCOMPARE(ledger->partnerEdit()->text(), QStringLiteral("深圳创新科技"));
    QCOMPARE(ledger->startEdit()->date(), kStart);
    QCOMPARE(ledger->endEdit()->date(), kEnd);
    QVERIFY(!ledger->inTransitBox()->isChecked());
    const CGridModel *g = ledger->grid()->gridModel();
    QCOMPARE(cell(ledger->grid(), g->fixedRows(), QStringLiteral("余额")),
             cell(grid, row, QStringLiteral("期初应收")));
    QCOMPARE(cell(ledger->grid(), g->rows() - 2, QStringLiteral("余额")), closing);
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join('\n')));

    // a second drill-down opens the ledger anew
    summary->OnGridDblClick(row, 1);
    QCOMPARE(frame.reopened, (QList<int>{33028, 33028}));

    // a line without a name still opens the customer ledger, whose refresh says what is missing
    summary->grid()->gridModel()->setText(row, grid->FindColumn(QStringLiteral("客户名称")), QString());
    summary->OnGridDblClick(row, 1);
    QCOMPARE(frame.reopened.size(), 3);
    QCOMPARE(messages(prompts), QStringList{QStringLiteral("客户名称不能为空!")});
}

void tst_CBalanceReports::supplierDrillDownNeedsAName()
{
    CScriptedPrompts prompts;
    FakeFrame frame;
    std::unique_ptr<CReportBuyBalence> summary(CReportView::make<CReportBuyBalence>(frameContext(&frame)));
    summary->startEdit()->setDate(kStart);
    summary->endEdit()->setDate(kEnd);
    summary->runCommand(CReportView::Refresh);
    const int row = findRow(summary->grid(), QStringLiteral("供应商编号"), QStringLiteral("S01"));
    QVERIFY(row > 0);
    summary->OnGridDblClick(row, 1);
    QCOMPARE(frame.reopened, QList<int>{33011});
    auto *ledger = qobject_cast<CReportBuyBalenceMX *>(frame.ledger.get());
    QVERIFY(ledger);
    const CGridModel *g = ledger->grid()->gridModel();
    QCOMPARE(cell(ledger->grid(), g->rows() - 2, QStringLiteral("余额")),
             cell(summary->grid(), row, QStringLiteral("期末应付")));

    // after a refused refresh the line still opens the ledger of the grid's range, and 打印 states it
    summary->startEdit()->setDate(kEnd.addDays(1));
    summary->runCommand(CReportView::Refresh);
    QCOMPARE(messages(prompts), QStringList{QString::fromUtf8(CBalanceReportService::kStartAfterEnd)});
    prompts.clear();
    summary->OnGridDblClick(row, 1);
    QCOMPARE(frame.reopened.size(), 2);
    ledger = qobject_cast<CReportBuyBalenceMX *>(frame.ledger.get());
    QVERIFY(ledger);
    QCOMPARE(ledger->startEdit()->date(), kStart);
    QCOMPARE(ledger->endEdit()->date(), kEnd);
    CPrintView print(nullptr);
    QVERIFY(summary->preparePrint(&print));
    QCOMPARE(print.m_parameters.mid(0, 2), (QList<QPair<QString, QString>>{{"起始日期", kStart.toString(Qt::ISODate)},
                                                                           {"截止日期", kEnd.toString(Qt::ISODate)}}));
    QCOMPARE(summary->startEdit()->date(), kEnd.addDays(1));

    summary->grid()->gridModel()->setText(row, summary->grid()->FindColumn(QStringLiteral("供应商名称")), QString());
    summary->OnGridDblClick(row, 1);
    QCOMPARE(frame.reopened, (QList<int>{33011, 33011}));
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join('\n')));
}

void tst_CBalanceReports::ledgerRowOpensItsDocument()
{
    FakeFrame frame;
    std::unique_ptr<CReportBuyBalenceMX> ledger(CReportView::make<CReportBuyBalenceMX>(frameContext(&frame)));
    QVERIFY(!ledger->action(CReportView::Filter)->isEnabled());
    QVERIFY(!ledger->action(CReportView::Columns)->isEnabled());
    ledger->showPartner(QStringLiteral("华南钢材有限公司"), kStart, kEnd);
    ledger->runCommand(CReportView::Refresh);
    const CGridForm *grid = ledger->grid();
    const CGridModel *g = grid->gridModel();
    ledger->OnGridDblClick(g->fixedRows(), 1); // the opening line
    ledger->OnGridDblClick(g->rows() - 1, 1);  // the totals line
    QVERIFY(frame.opened.isEmpty());
    const int row = g->fixedRows() + 1;
    ledger->OnGridDblClick(row, 1);
    const QString type = text(grid, row, QStringLiteral("业务类型"));
    QCOMPARE(type, QStringLiteral("应付款单"));
    QCOMPARE(frame.opened, QStringList{type + QLatin1Char(':') + text(grid, row, QStringLiteral("流水号"))});
}

void tst_CBalanceReports::badInputKeepsTheGrid()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportBuyBalence> summary(CReportView::make<CReportBuyBalence>(CFormContext()));
    summary->startEdit()->setDate(kStart);
    summary->endEdit()->setDate(kEnd);
    summary->runCommand(CReportView::Refresh);
    const int rows = summary->grid()->gridModel()->rows();
    const CSqlStatement statement = summary->reportStatement();
    summary->startEdit()->setDate(kEnd.addDays(1));
    summary->runCommand(CReportView::Refresh);
    QCOMPARE(messages(prompts), QStringList{QString::fromUtf8(CBalanceReportService::kStartAfterEnd)});
    QCOMPARE(summary->grid()->gridModel()->rows(), rows);
    QCOMPARE(summary->reportStatement().sql, statement.sql);
    CPrintView summaryPrint(nullptr);
    QVERIFY(summary->preparePrint(&summaryPrint));
    QCOMPARE(summaryPrint.m_parameters.first().second, kStart.toString(Qt::ISODate));

    std::unique_ptr<CReportSaleBalenceMX> ledger(CReportView::make<CReportSaleBalenceMX>(CFormContext()));
    ledger->showPartner(QStringLiteral("深圳创新科技"), kStart, kEnd);
    ledger->runCommand(CReportView::Refresh);
    const int lines = ledger->grid()->gridModel()->rows();
    QVERIFY(lines > 3);
    ledger->partnerEdit()->setText(QStringLiteral("  "));
    ledger->runCommand(CReportView::Refresh);
    QCOMPARE(messages(prompts).last(), QStringLiteral("客户名称不能为空!"));
    QCOMPARE(ledger->grid()->gridModel()->rows(), lines);
    // the printout names the partner whose lines the grid shows
    CPrintView ledgerPrint(nullptr);
    QVERIFY(ledger->preparePrint(&ledgerPrint));
    QCOMPARE(ledgerPrint.m_parameters.last(), (QPair<QString, QString>{"客户名称", "深圳创新科技"}));

    // a name that matches nobody is said so; the grid stays with the last partner
    ledger->partnerEdit()->setText(QStringLiteral("无此客户"));
    ledger->runCommand(CReportView::Refresh);
    QCOMPARE(messages(prompts).last(), QStringLiteral("客户名称「无此客户」不存在!"));
    QCOMPARE(ledger->grid()->gridModel()->rows(), lines);
}

void tst_CBalanceReports::partnerNameWithAQuote()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportSaleBalenceMX> ledger(CReportView::make<CReportSaleBalenceMX>(CFormContext()));
    ledger->showPartner(kQuoted, kStart, kEnd);
    ledger->runCommand(CReportView::Refresh);
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join('\n')));
    const CGridForm *grid = ledger->grid();
    const CGridModel *g = grid->gridModel();
    QCOMPARE(g->rows() - g->fixedRows(), 3);
    QCOMPARE(cell(grid, g->fixedRows() + 1, QStringLiteral("余额")), CDecimal(12));
}

void tst_CBalanceReports::customerRefreshLeavesTheSupplierPrintout()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportBuyBalence> suppliers(CReportView::make<CReportBuyBalence>(CFormContext()));
    std::unique_ptr<CReportSaleBalence> customers(CReportView::make<CReportSaleBalence>(CFormContext()));
    suppliers->startEdit()->setDate(kStart);
    suppliers->endEdit()->setDate(kEnd);
    suppliers->runCommand(CReportView::Refresh);
    const QList<QVariantList> before = rowsOf(*m_app->m_pConnection, suppliers->reportStatement());
    QCOMPARE(before.size(), 2);
    customers->startEdit()->setDate(QDate(2024, 5, 1));
    customers->endEdit()->setDate(QDate(2024, 5, 31));
    customers->runCommand(CReportView::Refresh);
    QCOMPARE(rowsOf(*m_app->m_pConnection, suppliers->reportStatement()), before);
    QVERIFY(messages(prompts).isEmpty());
}

void tst_CBalanceReports::printParametersAndScreens()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportBuyBalence> summary(CReportView::make<CReportBuyBalence>(CFormContext()));
    std::unique_ptr<CReportSaleBalenceMX> ledger(CReportView::make<CReportSaleBalenceMX>(CFormContext()));
    QCOMPARE(summary->windowTitle(), QStringLiteral("供应商往来余额汇总表"));
    QCOMPARE(ledger->windowTitle(), QStringLiteral("客户往来余额明细账"));
    QCOMPARE(ledger->partnerEdit()->GetEditMode(), int(CDataEdit::ModeLookup));
    QCOMPARE(ledger->partnerEdit()->GetLookupCode(), QStringLiteral("DWBZ"));
    QCOMPARE(ledger->inTransitBox()->text(), QStringLiteral("包含在途金额"));
    QVERIFY(!ledger->filterEdit());

    summary->startEdit()->setDate(kStart);
    summary->endEdit()->setDate(kEnd);
    summary->setFilter(QStringLiteral("供应商名称:包含 钢材"), {});
    summary->runCommand(CReportView::Refresh);
    ledger->showPartner(kQuoted, kStart, kEnd);
    ledger->runCommand(CReportView::Refresh);
    CPrintView print(nullptr);
    QVERIFY(summary->preparePrint(&print));
    QCOMPARE(print.m_parameters, (QList<QPair<QString, QString>>{{"起始日期", "2024-05-05"},
                                                                 {"截止日期", "2024-05-15"},
                                                                 {"过滤条件", "供应商名称:包含 钢材"}}));
    // the summary's template prints what the grid shows, read back from the PDF
    QCOMPARE(print.prepare(), CPrintView::Outcome::Ready);
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("summary.pdf"));
    CReportRenderer renderer(print.document(), print.data());
    QVERIFY(renderer.renderPdf(pdf));
    const QString printed = pdfText(pdf);
    QVERIFY(!printed.isEmpty());
    for (const char *word : {"供应商往来余额汇总表", "起始日期：2024-05-05", "截止日期：2024-05-15", "华南钢材有限公司",
                             "北方五金", "210.25", "期末应付"}) {
        QVERIFY2(printed.contains(QString::fromUtf8(word)), qPrintable(QString::fromUtf8(word) + '\n' + printed));
    }

    CPrintView ledgerPrint(nullptr);
    QVERIFY(ledger->preparePrint(&ledgerPrint));
    QCOMPARE(ledgerPrint.m_parameters, (QList<QPair<QString, QString>>{
                                           {"起始日期", "2024-05-05"}, {"截止日期", "2024-05-15"}, {"客户名称", kQuoted}}));
    // the ledger's 本期合计 line holds its sums: no bare 合计 follows it
    QCOMPARE(ledgerPrint.prepare(), CPrintView::Outcome::Ready);
    const QString ledgerPdf = tmp.filePath(QStringLiteral("ledger.pdf"));
    QVERIFY(CReportRenderer(ledgerPrint.document(), ledgerPrint.data()).renderPdf(ledgerPdf));
    const QString ledgerText = pdfText(ledgerPdf);
    QVERIFY(!ledgerText.isEmpty());
    QVERIFY2(ledgerText.contains(QStringLiteral("本期合计")), qPrintable(ledgerText));
    QCOMPARE(ledgerText.count(QStringLiteral("合计")), 1);

    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    for (CReportView *view : {static_cast<CReportView *>(summary.get()), static_cast<CReportView *>(ledger.get())}) {
        view->resize(1100, 420);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QImage shot = view->grab().toImage();
        QVERIFY(!shot.isNull());
        if (!dir.isEmpty()) {
            QVERIFY(shot.save(QDir(dir).filePath(view->title() + QStringLiteral(".png"))));
        }
    }
    QVERIFY2(messages(prompts).isEmpty(), qPrintable(messages(prompts).join('\n')));
}

QTEST_MAIN(tst_CBalanceReports)
#include "tst_CBalanceReports.moc"
