#include "BillTestBook.h"
#include "CBillService.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CTestBook.h"

#include <QScopeGuard>
#include <QtTest>

using namespace BillTestBook;

namespace {
const QString kGone = QStringLiteral("当前指向的单据已不存在!");
const QString kAlreadyAudited = QStringLiteral("该单已处于审核状态,不需取消审核!");
const QString kNotAudited = QStringLiteral("该单已处于未审核状态,不需取消审核!");
const QString kEditAudited = QStringLiteral("该单已审核,操作被取消!");
const QString kNegative = QStringLiteral("当前出现负库存，操作将被取消");
const QString kOutsidePeriod = QStringLiteral("当前日期不属于本会计期,操作被取消。");
// the refusal of a document of May 10th once June is open
const QString kOutsideJune = kOutsidePeriod + QStringLiteral("单据日期 2024.05.10 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内。");
const QString kMatched = QStringLiteral("该单已被发票勾稽,不能反审核!");
const QString kOutsourcingWrittenOff = QStringLiteral("该单已参与委外核销,不能反审核!");
} // namespace

class tst_CBillService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void setupOfEveryType_data();
    void setupOfEveryType();
    void setupRefusesWhatIsNoDocumentType_data();
    void setupRefusesWhatIsNoDocumentType();

    void newSaveWritesHeaderAndEveryLine();
    void typesOfOneTableShareTheSerials();
    void numberTakenMeanwhileGivesTheNextOne();
    void invoicesShareSerialsWithTheMoneyDocuments();
    void invoiceNumbersStayAboveTheirPayables();
    void invoicesAreNotAuditedHere();
    void editSaveUpdatesAndInserts();
    void linesAreWrittenOneStatementEachWay();
    void lineTextsSurviveTheWriting_data();
    void lineTextsSurviveTheWriting();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void textsThatDoNotFitAreRefused_data();
    void textsThatDoNotFitAreRefused();
    void saveHoldsLinesToTheFormulas_data();
    void saveHoldsLinesToTheFormulas();
    void redDocumentTakesStockBack_data();
    void redDocumentTakesStockBack();
    void editRefusedWhenTheDocumentChanged_data();
    void editRefusedWhenTheDocumentChanged();
    void saveTellsOfADateOutsideTheOpenPeriod_data();
    void saveTellsOfADateOutsideTheOpenPeriod();
    void removedLinesGoWithTheSave_data();
    void removedLinesGoWithTheSave();
    void typedCodesOfLookupCellsAreSaved();
    void referencedLinesKeepTheirSource_data();
    void referencedLinesKeepTheirSource();

    void auditGuardsStock_data();
    void auditGuardsStock();
    void unauditOfAnIssuedReceiptIsRefused();
    void unauditOfAnOutsourcingWrittenOffDocumentIsRefused_data();
    void unauditOfAnOutsourcingWrittenOffDocumentIsRefused();
    void guardHoldsInEveryWarehouse_data();
    void guardHoldsInEveryWarehouse();
    void auditSetsTheHeaderAmount_data();
    void auditSetsTheHeaderAmount();
    void auditAndUnauditStampTheAuditor();
    void auditAndUnauditRefusals_data();
    void auditAndUnauditRefusals();

    void previousAndNextInNumericOrder_data();
    void previousAndNextInNumericOrder();

private:
    // A saved (and, when asked, audited) document of one line per "material=quantity".
    int document(const QString &form, const QStringList &lines, bool audit, const QString &date = kDate);
    // A saved document of one line written "form:out warehouse:in warehouse:material=quantity"
    // (an empty warehouse keeps the form's default).
    int movement(const QString &spec);

    CTestBook m_book;
};

void tst_CBillService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_billsvc"));
    fill(m_book.db());
    // an item of another code table than the paint's
    m_book.db().execute(QStringLiteral("insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('G', 'JC', '深灰')"));
    // a second item of the paint's code table
    m_book.db().execute(QStringLiteral("insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('B', 'YS', '蓝色')"));
}

void tst_CBillService::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(m_book.db());
    }
}

void tst_CBillService::cleanupTestCase()
{
    m_book.drop();
}

int tst_CBillService::document(const QString &form, const QStringList &lines, bool audit, const QString &date)
{
    Form f(m_book.db(), form);
    f.startNew();
    f.setHeader(QStringLiteral("日期"), date);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(QLatin1Char('='));
        f.setLine(i + 1, QStringLiteral("物料编号=%1;数量=%2").arg(parts.at(0), parts.at(1)));
    }
    const auto saved = f.saveNew();
    if (!saved.ok) {
        qWarning("saving %s: %s", qPrintable(form), qPrintable(saved.message));
        return 0;
    }
    if (audit) {
        const CResult r = f.service().audit(saved.value.serial);
        if (!r.ok) {
            qWarning("auditing %s: %s", qPrintable(form), qPrintable(r.message));
            return 0;
        }
    }
    return saved.value.serial;
}

int tst_CBillService::movement(const QString &spec)
{
    const QStringList parts = spec.split(QLatin1Char(':'));
    Form f(m_book.db(), parts.at(0));
    f.startNew();
    if (!parts.at(1).isEmpty()) {
        f.setHeader(QStringLiteral("出库仓"), parts.at(1));
    }
    if (!parts.at(2).isEmpty()) {
        f.setHeader(QStringLiteral("入库仓"), parts.at(2));
    }
    const QStringList line = parts.at(3).split(QLatin1Char('='));
    f.setLine(1, QStringLiteral("物料编号=%1;数量=%2").arg(line.at(0), line.at(1)));
    const auto saved = f.saveNew();
    if (!saved.ok) {
        qWarning("saving %s: %s", qPrintable(spec), qPrintable(saved.message));
        return 0;
    }
    return saved.value.serial;
}

// ---------------------------------------------------------------- set-up

void tst_CBillService::setupOfEveryType_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("stock");
    const struct
    {
        const char *form, *head, *line, *code;
        bool stock;
    } types[] = {
        {"采购入库单", "kcrkd1", "kcrkd2", "A2", true}, {"完工入库单", "kcrkd1", "kcrkd2", "A3", true},
        {"其他入库单", "kcrkd1", "kcrkd2", "A4", true}, {"金额调整单", "kcrkd1", "kcrkd2", "A6", true},
        {"委外回收单", "kcrkd1", "kcrkd2", "A7", true}, {"盘盈入库单", "kcrkd1", "kcrkd2", "A8", true},
        {"销售出库单", "kcckd1", "kcckd2", "B2", true}, {"领料出库单", "kcckd1", "kcckd2", "B3", true},
        {"其他出库单", "kcckd1", "kcckd2", "B4", true}, {"委外出库单", "kcckd1", "kcckd2", "B6", true},
        {"盘亏出库单", "kcckd1", "kcckd2", "B8", true}, {"调拨移库单", "kcykd1", "kcykd2", "D1", true},
        {"形态转换单", "kcyxd1", "kcyxd2", "D4", true}, {"采购订单", "cgdd1", "cgdd2", "C1", false},
        {"销售订单", "xsdd1", "xsdd2", "C2", false},   {"采购发票", "cgfp1", "cgfp2", "F1", false},
        {"委外发票", "cgfp1", "cgfp2", "F2", false},   {"销售发票", "xsfp1", "xsfp2", "F3", false},
    };
    for (const auto &t : types) {
        QTest::newRow(t.form) << QString::fromUtf8(t.form) << t.head << t.line << t.code << t.stock;
    }
}

void tst_CBillService::setupOfEveryType()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, head);
    QFETCH(QString, line);
    QFETCH(QString, code);
    QFETCH(bool, stock);
    CBillService service(m_book.db(), context());
    const CResult r = service.setup(form);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(service.type().headTable, head);
    QCOMPARE(service.type().lineTable, line);
    QCOMPARE(service.type().typeCode, code);
    QCOMPARE(service.type().stock, stock);

    // the three queries of the form run, and a document saved through the service comes back by them
    Form f(m_book.db(), form);
    QVERIFY(f.ready());
    for (const char *caption : {"fid", "流水号", "分录号", "物料编号", "特征项", "批号", "数量"}) {
        QVERIFY2(f.col(QString::fromUtf8(caption)) > 0, caption);
    }
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=M01;数量=2"));
    if (form == QStringLiteral("形态转换单")) {
        f.setLine(1, QStringLiteral("分录状态=转换后"));
    }
    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    Form again(m_book.db(), form);
    QVERIFY(again.load(saved.value.serial));
    QCOMPARE(again.header(QStringLiteral("流水号")), QString::number(saved.value.serial));
    QCOMPARE(again.header(QStringLiteral("单据号")), saved.value.number);
    QCOMPARE(again.header(QStringLiteral("单据类型")), form);
    QCOMPARE(again.cell(1, QStringLiteral("物料编号")), QStringLiteral("M01"));
    QCOMPARE(again.cell(1, QStringLiteral("物料名称")), QStringLiteral("六角螺栓"));
    QVERIFY(again.cell(2, QStringLiteral("物料编号")).isEmpty());
}

void tst_CBillService::setupRefusesWhatIsNoDocumentType_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("no such type") << QStringLiteral("不存在的单据");
    QTest::newRow("a type whose tables are missing") << QStringLiteral("未建表的单据");
    QTest::newRow("a query list") << QStringLiteral("采购发票查询");
    QTest::newRow("empty name") << QString();
}

void tst_CBillService::setupRefusesWhatIsNoDocumentType()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    m_book.db().execute(QStringLiteral("insert into iobdzd (iobdzd_mc, iobdzd_bh, iobdzd_mark, iobdzd_htable, "
                                       "iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey)\n"
                                       "values ('未建表的单据', 'Z9', 'ZZ', 'QVNOSUCH1', 'QVNOSUCH2', "
                                       "'QVNOSUCH1_LSBH', 'QVNOSUCH2_LSBH')\n"
                                       "    on conflict do nothing"));
    CBillService service(m_book.db(), context());
    const CResult r = service.setup(form);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QVERIFY(r.message.isEmpty());
    QVERIFY(service.type().formName.isEmpty());
    QVERIFY(service.columnsQuery().isEmpty());
    QVERIFY(!service.audit(1).ok);
}

// ---------------------------------------------------------------- saving

void tst_CBillService::newSaveWritesHeaderAndEveryLine()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    Form f(db, QStringLiteral("采购入库单"));
    f.startNew();
    QCOMPARE(f.header(QStringLiteral("单据号")), QStringLiteral("CR0000001"));
    f.setHeader(QStringLiteral("摘要"), QStringLiteral("五月到货  "));
    f.setHeader(QStringLiteral("发票号"), QStringLiteral("FP-001"));
    f.setLine(1, QStringLiteral("物料编号=M01;数量=5;单价=2.5;税率=13;含税单价=2.825;金额=12.5;含税金额=14.13"));
    // a line below an empty one is saved too
    f.setLine(3, QStringLiteral("物料编号=M02;数量=1.5;单价=10;含税单价=10;金额=15;含税金额=15;备注=补货"));

    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value.serial, 1);
    QCOMPARE(saved.value.number, QStringLiteral("CR0000001"));
    QVERIFY(saved.value.notice.isEmpty());
    QCOMPARE(f.header(QStringLiteral("流水号")), QStringLiteral("1"));
    QCOMPARE(f.cell(1, QStringLiteral("流水号")), QStringLiteral("1"));
    QCOMPARE(f.cell(3, QStringLiteral("分录号")), QStringLiteral("00002"));

    CRecordset h = db.query(QStringLiteral(
        "select kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_zdr, kcrkd1_zy, kcrkd1_fph, "
        "kcrkd1_shbz, kcrkd1_shr from kcrkd1 where kcrkd1_lsbh = 1"));
    QVERIFY(h.next());
    QCOMPARE(h.text(0), QStringLiteral("CR0000001"));
    QCOMPARE(h.text(1), QStringLiteral("A2"));
    QCOMPARE(h.text(2), QStringLiteral("20240510"));
    QCOMPARE(h.text(3), QStringLiteral("S01"));
    QCOMPARE(h.text(4), QStringLiteral("01"));
    QCOMPARE(h.text(5), QStringLiteral("张三"));
    QCOMPARE(h.text(6), QStringLiteral("五月到货"));
    QCOMPARE(h.text(7), QStringLiteral("FP-001"));
    QCOMPARE(h.value(8).toInt(), 0);
    QCOMPARE(h.text(9), QString());

    CRecordset l = db.query(QStringLiteral("select kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl::text, "
                                           "kcrkd2_dj::text, kcrkd2_hsje::text, kcrkd2_bz\n"
                                           "  from kcrkd2\n"
                                           " order by kcrkd2_id"));
    QVERIFY(l.next());
    QCOMPARE(l.text(0) + l.text(1) + l.text(2), QStringLiteral("11M01"));
    QCOMPARE(l.text(3), QStringLiteral("5.000000"));
    QCOMPARE(l.text(4), QStringLiteral("2.500000"));
    QCOMPARE(l.text(5), QStringLiteral("14.13"));
    QVERIFY(l.next());
    QCOMPARE(l.text(0) + l.text(1) + l.text(2), QStringLiteral("12M02"));
    QCOMPARE(l.text(3), QStringLiteral("1.500000"));
    QCOMPARE(l.text(6), QStringLiteral("补货"));
    QVERIFY(!l.next());
}

void tst_CBillService::typesOfOneTableShareTheSerials()
{
    QV_REQUIRE_DB();
    const int first = document(QStringLiteral("采购入库单"), {"M01=1"}, false);
    const int second = document(QStringLiteral("其他入库单"), {"M01=1"}, false);
    const int third = document(QStringLiteral("采购入库单"), {"M01=1"}, false);
    QCOMPARE(QList<int>({first, second, third}), QList<int>({1, 2, 3}));
    CRecordset rs = m_book.db().query(QStringLiteral("select kcrkd1_sjdh from kcrkd1 order by kcrkd1_lsbh"));
    QStringList numbers;
    while (rs.next()) {
        numbers << rs.text(0);
    }
    QCOMPARE(numbers, QStringList({"CR0000001", "QR0000001", "CR0000002"}));
    // another header table counts on its own
    QCOMPARE(document(QStringLiteral("其他出库单"), {"M01=1"}, false), 1);
}

void tst_CBillService::numberTakenMeanwhileGivesTheNextOne()
{
    QV_REQUIRE_DB();
    Form mine(m_book.db(), QStringLiteral("采购入库单"));
    Form theirs(m_book.db(), QStringLiteral("采购入库单"));
    mine.startNew();
    theirs.startNew();
    QCOMPARE(mine.header(QStringLiteral("单据号")), theirs.header(QStringLiteral("单据号")));
    theirs.setLine(1, QStringLiteral("物料编号=M01;数量=1"));
    QVERIFY(theirs.saveNew().ok);
    mine.setLine(1, QStringLiteral("物料编号=M02;数量=1"));
    const auto saved = mine.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value.number, QStringLiteral("CR0000002"));
    QCOMPARE(mine.header(QStringLiteral("单据号")), QStringLiteral("CR0000002"));
    QVERIFY(saved.value.notice.contains(QStringLiteral("CR0000001")));
    QCOMPARE(saved.message, saved.value.notice);
}

// An invoice's audit makes its payable (receivable) under the invoice's serial: a new invoice
// takes its serial above both tables, and so do the money documents (tst_CMoneyBillService).
void tst_CBillService::invoicesShareSerialsWithTheMoneyDocuments()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
truncate cgfp1, cgfp2, xsfp1, xsfp2, yfkd1, yfkd2, yskd1, yskd2;
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq) values (120, 'YF0000120', 'W2', '20240510');
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq) values (80, 'CF0000080', 'F1', '20240510');
insert into yskd1 (yskd1_lsbh, yskd1_sjdh, yskd1_pjlx, yskd1_ywrq) values (50, 'YS0000050', 'W4', '20240510');
)"));
    const QStringList expected = {"采购发票 121 CF0000081", "采购发票 122 CF0000082", "委外发票 123 WF0000001",
                                  "销售发票 51 XF0000001", "采购发票 124 CF0000083"};
    QStringList got;
    for (const QString &row : expected) {
        const QString form = row.section(QLatin1Char(' '), 0, 0);
        Form f(db, form);
        QVERIFY2(f.ready(), qPrintable(form));
        f.startNew();
        f.setLine(1, QStringLiteral("物料编号=M01;数量=2"));
        const auto saved = f.saveNew();
        QVERIFY2(saved.ok, qPrintable(saved.message));
        got << QStringLiteral("%1 %2 %3").arg(form).arg(saved.value.serial).arg(saved.value.number);
    }
    QCOMPARE(got, expected);
    // the two purchase types share CGFP1 and are told apart by their type
    QCOMPARE(count(db, "select count(*) from cgfp1 where cgfp1_pjlx = 'F2'"), 1);
    QCOMPARE(count(db, "select count(*) from cgfp2 join cgfp1 on cgfp1_lsbh = cgfp2_lsbh where cgfp2_wlbh = 'M01'"), 4);
}

// The year close keeps open payables, which carry their invoices' numbers: the numbering of the
// invoices goes on above them, and a number shown that such a payable carries is not kept.
void tst_CBillService::invoiceNumbersStayAboveTheirPayables()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
truncate cgfp1, cgfp2, xsfp1, xsfp2, yfkd1, yfkd2, yskd1, yskd2;
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq) values (3, 'CF0000003', 'F1', '20240510');
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_jzbz, yfkd1_shbz)
values (7, 'CF0000007', 'W2', '20231220', 1, 1);
insert into yskd1 (yskd1_lsbh, yskd1_sjdh, yskd1_pjlx, yskd1_ywrq, yskd1_jzbz, yskd1_shbz)
values (9, 'XF0000009', 'W4', '20231220', 1, 1);
)"));
    Form purchase(db, QStringLiteral("采购发票"));
    purchase.startNew();
    QCOMPARE(purchase.header(QStringLiteral("单据号")), QStringLiteral("CF0000008"));
    // another user's form showed the payable's number before it existed
    purchase.setHeader(QStringLiteral("单据号"), QStringLiteral("CF0000007"));
    purchase.setLine(1, QStringLiteral("物料编号=M01;数量=1"));
    const auto saved = purchase.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value.number, QStringLiteral("CF0000008"));
    QVERIFY(saved.value.notice.contains(QStringLiteral("CF0000007")));
    QCOMPARE(saved.value.serial, 8);

    Form sales(db, QStringLiteral("销售发票"));
    sales.startNew();
    QCOMPARE(sales.header(QStringLiteral("单据号")), QStringLiteral("XF0000010"));
    // the payables' own numbers and other prefixes do not count
    Form outsourcing(db, QStringLiteral("委外发票"));
    outsourcing.startNew();
    QCOMPARE(outsourcing.header(QStringLiteral("单据号")), QStringLiteral("WF0000001"));
}

void tst_CBillService::invoicesAreNotAuditedHere()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("truncate cgfp1, cgfp2, yfkd1, yfkd2"));
    Form f(db, QStringLiteral("采购发票"));
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=M01;数量=1"));
    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const int serial = saved.value.serial;
    for (const CResult &r :
         {f.service().audit(serial), f.service().checkUnaudit(serial), f.service().unaudit(serial)}) {
        QVERIFY(!r.ok);
        QVERIFY(!r.failure);
        QVERIFY(!r.message.isEmpty());
    }
    QCOMPARE(count(db, "select count(*) from cgfp1 where cgfp1_shbz = 0"), 1);
    QCOMPARE(count(db, "select count(*) from yfkd1"), 0);
    // the form's other rules hold for an invoice: it is edited, and its lines deleted, while unaudited
    QVERIFY(f.service().canEdit(serial).ok);
    db.execute(QStringLiteral("update cgfp1 set cgfp1_shbz = 1"));
    QCOMPARE(f.service().canEdit(serial).message, kEditAudited);
}

void tst_CBillService::editSaveUpdatesAndInserts()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    const int serial = document(QStringLiteral("采购入库单"), {"M01=5", "M02=3"}, false);
    const QList<int> ids = {count(db, "select min(kcrkd2_id) from kcrkd2"),
                            count(db, "select max(kcrkd2_id) from kcrkd2")};

    Form f(db, QStringLiteral("采购入库单"));
    QVERIFY(f.load(serial));
    QCOMPARE(f.cell(2, QStringLiteral("fid")), QString::number(ids.at(1)));
    QVERIFY(f.service().canEdit(serial).ok);
    f.setHeader(QStringLiteral("摘要"), QStringLiteral("改过"));
    f.setLine(1, QStringLiteral("数量=8"));
    f.setLine(3, QStringLiteral("物料编号=M01;数量=1"));
    const auto saved = f.saveEdit(serial);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value.serial, serial);

    QCOMPARE(db.scalar("select kcrkd1_zy from kcrkd1").toString(), QStringLiteral("改过"));
    QCOMPARE(db.scalar("select kcrkd1_sjdh from kcrkd1").toString(), QStringLiteral("CR0000001"));
    CRecordset l = db.query(QStringLiteral("select kcrkd2_id, kcrkd2_flh, kcrkd2_sssl::numeric(18,2)::text "
                                           "from kcrkd2 where kcrkd2_lsbh = ? order by kcrkd2_id"),
                            {serial});
    QStringList lines;
    while (l.next()) {
        lines << QStringLiteral("%1/%2").arg(l.text(1), l.text(2));
    }
    QCOMPARE(lines, QStringList({"1/8.00", "2/3.00", "3/1.00"}));
    QCOMPARE(count(db, "select count(*) from kcrkd2 where kcrkd2_id in (?, ?)", {ids.at(0), ids.at(1)}), 2);
}

// However many lines a save writes, each kind of change is one statement on the line table, so
// its statement triggers (the stock balance among them) run once per kind and save.
void tst_CBillService::linesAreWrittenOneStatementEachWay()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
create table qv_fired (op text);
create function qv_fired() returns trigger language plpgsql as $$
begin
    insert into qv_fired values (tg_op);
    return null;
end $$;
create trigger qv_fired after insert or update or delete on kcrkd2 for each statement execute function qv_fired();
)"));
    const auto dropped = qScopeGuard([&]() {
        db.executeScript(
            QStringLiteral("drop trigger qv_fired on kcrkd2; drop function qv_fired(); drop table qv_fired;"));
    });
    const auto fired = [&]() {
        const QString ops =
            db.scalar(QStringLiteral("select string_agg(op, ',' order by op) from qv_fired")).toString();
        db.execute(QStringLiteral("delete from qv_fired"));
        return ops;
    };
    const int serial = document(QStringLiteral("其他入库单"), {"M01=1", "M02=2", "M01=3", "M02=4", "M01=5"}, false);
    QVERIFY(serial > 0);
    QCOMPARE(fired(), QStringLiteral("INSERT"));

    Form f(db, QStringLiteral("其他入库单"));
    QVERIFY(f.load(serial));
    f.removeLine(1);
    f.removeLine(1);
    for (int line = 1; line <= 3; ++line) {
        f.setLine(line, QStringLiteral("数量=%1").arg(line * 10));
    }
    // two lines taken off leave three rows above the totals: new lines add rows as 增加分录 does
    f.CPlainBillForm::setLine(4, {{QStringLiteral("物料编号"), QStringLiteral("M02")},
                                  {QStringLiteral("数量"), QStringLiteral("6")}});
    f.CPlainBillForm::setLine(5, {{QStringLiteral("物料编号"), QStringLiteral("M01")},
                                  {QStringLiteral("数量"), QStringLiteral("7")}});
    const auto saved = f.saveEdit(serial);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(fired(), QStringLiteral("DELETE,INSERT,UPDATE"));
    // in the form's order, the new lines after the stored ones
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(kcrkd2_wlbh || '=' || kcrkd2_sssl::numeric(18,0), ',' "
                                      "order by kcrkd2_id) from kcrkd2 where kcrkd2_lsbh = ?"),
                       {serial})
                 .toString(),
             QStringLiteral("M01=10,M02=20,M01=30,M02=6,M01=7"));
}

// The lines' values travel as arrays: texts that an array spells specially arrive as typed, on a
// new line (leading blanks kept) and on a stored one (trimmed), and an empty text is no NULL.
void tst_CBillService::lineTextsSurviveTheWriting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("updated");
    QTest::newRow("quotes") << R"(他说"好")" << R"(他说"好")" << R"(他说"好")";
    QTest::newRow("backslashes") << R"(C:\目录\文件)" << R"(C:\目录\文件)" << R"(C:\目录\文件)";
    QTest::newRow("braces and commas") << "{a,b},{}" << "{a,b},{}" << "{a,b},{}";
    QTest::newRow("the word NULL") << "NULL" << "NULL" << "NULL";
    QTest::newRow("apostrophes") << "O'Brien's" << "O'Brien's" << "O'Brien's";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("blanks around") << "  前后有空格  " << "  前后有空格" << "前后有空格";
}

void tst_CBillService::lineTextsSurviveTheWriting()
{
    QV_REQUIRE_DB();
    QFETCH(QString, typed);
    QFETCH(QString, inserted);
    QFETCH(QString, updated);
    CDatabase &db = m_book.db();
    Form f(db, QStringLiteral("其他入库单"));
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=M01;数量=1;备注=x"));
    f.setLine(2, QStringLiteral("物料编号=M02;数量=2"));
    f.grid().setText(2, f.col(QStringLiteral("备注")), typed);
    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const int serial = saved.value.serial;
    const QString notes = QStringLiteral("select string_agg(kcrkd2_bz, '|' order by kcrkd2_id) || '/' || "
                                         "count(kcrkd2_czlsbh) from kcrkd2 where kcrkd2_lsbh = ?");
    QCOMPARE(db.scalar(notes, {serial}).toString(), QStringLiteral("x|%1/0").arg(inserted));

    QVERIFY(f.load(serial));
    f.grid().setText(1, f.col(QStringLiteral("备注")), typed);
    const auto edited = f.saveEdit(serial);
    QVERIFY2(edited.ok, qPrintable(edited.message));
    QCOMPARE(db.scalar(notes, {serial}).toString(), QStringLiteral("%1|%2/0").arg(updated, updated));
}

void tst_CBillService::badInputWritesNothing_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("header"); // caption=value;caption=value
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("failure");
    const QString receipt = QStringLiteral("采购入库单");
    QTest::newRow("no line has a material")
        << receipt << "" << QStringList{"数量=5", "备注=x"} << "分录不能为空!" << false;
    QTest::newRow("material not in the master data")
        << receipt << "" << QStringList{"物料编号=M01;数量=1", "物料编号=NOPE;数量=1"}
        << "第2行分录的物料编号 \"NOPE\" 不存在!" << false;
    QTest::newRow("quantity that is no number")
        << receipt << "" << QStringList{"物料编号=M01;数量=5箱"} << "第1行分录的数量 \"5箱\" 不是有效的数值!" << false;
    QTest::newRow("price that is no number") << receipt << "" << QStringList{"物料编号=M01;数量=5;单价=1,5"}
                                             << "第1行分录的单价 \"1,5\" 不是有效的数值!" << false;
    QTest::newRow("a bad line after a gap")
        << receipt << "" << QStringList{"物料编号=M01;数量=1", "", "物料编号=M02;数量=x"}
        << "第3行分录的数量 \"x\" 不是有效的数值!" << false;
    QTest::newRow("unknown supplier") << receipt << "供应商=没有这家公司" << QStringList{"物料编号=M01;数量=1"}
                                      << "供应商 无效或为空" << false;
    QTest::newRow("unknown warehouse, the supplier known")
        << receipt << "入库仓=没有这个仓库" << QStringList{"物料编号=M01;数量=1"} << "入库仓 无效或为空" << false;
    QTest::newRow("supplier and warehouse unknown: the first of the form")
        << receipt << "入库仓=没有这个仓库;供应商=没有这家公司" << QStringList{"物料编号=M01;数量=1"}
        << "供应商 无效或为空" << false;
    QTest::newRow("a supplier named with quotes")
        << receipt << "供应商=O'Brien \"引号\" 公司" << QStringList{"物料编号=M01;数量=1"} << "供应商 无效或为空"
        << false;
    QTest::newRow("warehouse emptied") << receipt << "入库仓=" << QStringList{"物料编号=M01;数量=1"}
                                       << "入库仓 无效或为空" << false;
    QTest::newRow("feature item missing")
        << receipt << "" << QStringList{"物料编号=PAINT;数量=1"} << "启用特征项管理的物料请输入特征项信息!" << false;
    QTest::newRow("unknown feature item") << receipt << "" << QStringList{"物料编号=PAINT;特征项=紫色;数量=1"}
                                          << "第1行分录的特征项 \"紫色\" 无效!" << false;
    QTest::newRow("batch missing") << receipt << "" << QStringList{"物料编号=BATCH;数量=1"}
                                   << "启用批次管理的物料请输入批次信息!" << false;
    // a material typed over a line whose feature item or batch stayed: the line names what is foreign
    QTest::newRow("feature item of another code table")
        << receipt << "" << QStringList{"物料编号=PAINT;特征项=红色;数量=1", "物料编号=PAINT;特征项=深灰;数量=1"}
        << "第2行分录的物料「PAINT」没有特征项「深灰」" << false;
    QTest::newRow("feature item of another code table, typed by its code")
        << receipt << "" << QStringList{"物料编号=PAINT;特征项=G;数量=1"} << "第1行分录的物料「PAINT」没有特征项「深灰」"
        << false;
    QTest::newRow("feature item on a material without code table")
        << receipt << "" << QStringList{"物料编号=M01;特征项=红色;数量=1"} << "第1行分录的物料「M01」没有特征项「红色」"
        << false;
    QTest::newRow("batch on a material without batch management")
        << "销售出库单" << "" << QStringList{"物料编号=BATCH;批号=B1;数量=1", "物料编号=M02;批号=B1;数量=1"}
        << "第2行分录的物料「M02」未启用批次管理, 不能有批号「B1」!" << false;
    QTest::newRow("conversion line without its state")
        << "形态转换单"
        << "" << QStringList{"物料编号=M01;数量=1;分录状态=转换前", "物料编号=M02;数量=1"}
        << "第2行分录没有分录状态(转换前或转换后)!" << false;
    QTest::newRow("the one line, refused by the server")
        << receipt << "" << QStringList{QStringLiteral("物料编号=M02;数量=10000000000000")} << "第1行分录: " << true;
    QTest::newRow("a line the server refuses: the header goes too")
        << receipt << "" << QStringList{"物料编号=M01;数量=1", QStringLiteral("物料编号=M02;数量=10000000000000")}
        << "第2行分录: " << true;
}

void tst_CBillService::badInputWritesNothing()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, header);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    QFETCH(bool, failure);
    CDatabase &db = m_book.db();
    Form f(db, form);
    f.startNew();
    for (const QString &field : header.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        f.setHeader(field.section(QLatin1Char('='), 0, 0), field.section(QLatin1Char('='), 1));
    }
    for (int i = 0; i < lines.size(); ++i) {
        f.setLine(i + 1, lines.at(i));
    }
    const QString number = f.header(QStringLiteral("单据号"));
    const auto saved = f.saveNew();
    QVERIFY(!saved.ok);
    QCOMPARE(saved.failure, failure);
    QVERIFY2(saved.message.startsWith(message), qPrintable(saved.message));
    const QString head = f.service().type().headTable;
    QCOMPARE(count(db, QStringLiteral("select count(*) from %1").arg(head)), 0);
    QCOMPARE(count(db, QStringLiteral("select count(*) from %1").arg(f.service().type().lineTable)), 0);
    // the form is left as typed: no serial, the number shown, no serial on the lines
    QCOMPARE(f.header(QStringLiteral("流水号")), QString());
    QCOMPARE(f.header(QStringLiteral("单据号")), number);
    for (int r = 1; r < f.lineEnd(); ++r) {
        QCOMPARE(f.cell(r, QStringLiteral("流水号")), QString());
    }
}

void tst_CBillService::textsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<bool>("edit"); // the texts go into a stored document
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("line"); // 0: the header
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // the column that keeps it ("table.column where ...")
    QTest::addColumn<QString>("message"); // empty: saved whole
    const QString memo = QStringLiteral("kcrkd2_bz from kcrkd2 where kcrkd2_wlbh = 'M02'");
    const QString nul = QString(QChar(0));
    QTest::newRow("header, NUL in the middle")
        << false << "摘要" << 0 << (QStringLiteral("五月") + nul + QStringLiteral("到货")) << ""
        << "摘要 不能包含空字符(\\0)";
    QTest::newRow("header, NUL at the end")
        << false << "发票号" << 0 << (QStringLiteral("FP-1") + nul) << "" << "发票号 不能包含空字符(\\0)";
    QTest::newRow("header at its limit") << false << "发票号" << 0 << QString(40, QLatin1Char('9'))
                                         << "kcrkd1_fph from kcrkd1" << "";
    QTest::newRow("header one over") << false << "发票号" << 0 << QString(41, QLatin1Char('9')) << ""
                                     << "发票号 最长 40 个字符,现有 41 个字符";
    // 400 GBK bytes: the column counts characters
    QTest::newRow("line, Chinese at its limit") << false << "备注" << 2 << QString(200, QChar(0x8865)) << memo << "";
    QTest::newRow("line one over") << false << "备注" << 2 << QString(201, QLatin1Char('x')) << ""
                                   << "第2行分录的备注 最长 200 个字符,现有 201 个字符";
    QTest::newRow("line, NUL in the middle") << false << "备注" << 2 << (QStringLiteral("补") + nul + QStringLiteral("货"))
                                             << "" << "第2行分录的备注 不能包含空字符(\\0)";
    QTest::newRow("line, NUL at the end")
        << false << "备注" << 1 << (QStringLiteral("补货") + nul) << "" << "第1行分录的备注 不能包含空字符(\\0)";
    QTest::newRow("stored header one over") << true << "摘要" << 0 << QString(201, QChar(0x6539)) << ""
                                            << "摘要 最长 200 个字符,现有 201 个字符";
    QTest::newRow("stored line, NUL") << true << "备注" << 2 << (QStringLiteral("改") + nul) << ""
                                      << "第2行分录的备注 不能包含空字符(\\0)";
    QTest::newRow("stored line at its limit") << true << "备注" << 2 << QString(200, QChar(0x6539)) << memo << "";
}

void tst_CBillService::textsThatDoNotFitAreRefused()
{
    QV_REQUIRE_DB();
    QFETCH(bool, edit);
    QFETCH(QString, caption);
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    const QString form = QStringLiteral("采购入库单");
    const int serial = edit ? document(form, {"M01=1", "M02=1"}, false) : 0;
    const auto rows = [&db]() {
        return db
            .scalar(QStringLiteral("select coalesce((select string_agg(h::text, '|') from kcrkd1 h), '') || '/' ||\n"
                                   "       coalesce((select string_agg(l::text, '|' order by l.kcrkd2_id)\n"
                                   "                   from kcrkd2 l), '')"))
            .toString();
    };
    const QString before = rows();
    Form f(db, form);
    if (edit) {
        QVERIFY(f.load(serial));
    } else {
        f.startNew();
        f.setLine(1, QStringLiteral("物料编号=M01;数量=1"));
        f.setLine(2, QStringLiteral("物料编号=M02;数量=1"));
    }
    if (line == 0) {
        f.setHeader(caption, text);
    } else {
        f.grid().setText(line, f.col(caption), text);
    }
    const auto saved = edit ? f.saveEdit(serial) : f.saveNew();
    if (message.isEmpty()) {
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QCOMPARE(db.scalar(QStringLiteral("select ") + stored).toString(), text);
        return;
    }
    QVERIFY(!saved.ok);
    QVERIFY(!saved.failure);
    QCOMPARE(saved.message, message);
    QCOMPARE(rows(), before);
}

void tst_CBillService::saveHoldsLinesToTheFormulas_data()
{
    // The third line starts as 300 at 6.8 with 13% tax, every amount computed; cells then change as
    // written, typed last names the caption the form says was typed last ("" where nobody says).
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // quantity/price/rate/price with tax/amount/amount with tax
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("as computed") << "" << "" << "300.00/6.8000/13.00/7.6840/2040.00/2305.20" << "" << "";
    QTest::newRow("typed quantity") << "数量=200" << "数量" << "200.00/6.8000/13.00/7.6840/1360.00/1536.80" << ""
                                    << "";
    QTest::newRow("typed price") << "单价=7" << "单价" << "300.00/7.0000/13.00/7.9100/2100.00/2373.00" << ""
                                 << "";
    QTest::newRow("typed amount gives the price")
        << "金额=100" << "金额" << "300.00/0.3333/13.00/0.3767/100.00/113.00" << "" << "";
    QTest::newRow("typed amount with tax gives both prices")
        << "含税金额=3390" << "含税金额" << "300.00/10.0000/13.00/11.3000/3000.00/3390.00" << "" << "";
    QTest::newRow("typed tax rate") << "税率=17" << "税率" << "300.00/6.8000/17.00/7.9560/2040.00/2386.80" << ""
                                    << "";
    QTest::newRow("typed price with tax") << "含税单价=11.3" << "含税单价"
                                          << "300.00/10.0000/13.00/11.3000/3000.00/3390.00" << "" << "";
    QTest::newRow("an amount typed over, then the quantity")
        << "金额=100;数量=200" << "数量" << "200.00/6.8000/13.00/7.6840/1360.00/1536.80" << "" << "";
    QTest::newRow("rounding: 3 at 0.333333 typed")
        << "数量=3;单价=0.333333" << "单价" << "3.00/0.3333/13.00/0.3766/1.00/1.13" << "" << "";
    QTest::newRow("rounding: 3 at 0.333333 computed at six places elsewhere")
        << "数量=3;单价=0.333333;含税单价=0.376666;金额=1;含税金额=1.13" << ""
        << "3.00/0.3333/13.00/0.3767/1.00/1.13" << "" << "";
    QTest::newRow("an amount with a price at six places, as the grid leaves it")
        << "数量=30000;单价=0.333333;含税单价=0.376666;金额=10000;含税金额=11299.98" << ""
        << "30000.00/0.3333/13.00/0.3767/10000.00/11299.98" << "" << "";
    QTest::newRow("zero quantity with a typed amount")
        << "数量=0;金额=100" << "金额" << "" << "第3行分录的金额 100.00 与数量、单价算出的 0.00 不符!" << "金额";
    QTest::newRow("an amount typed over, nobody saying so")
        << "金额=100" << "" << "" << "第3行分录的金额 100.00 与数量、单价算出的 2040.00 不符!" << "金额";
    QTest::newRow("an amount typed over, the rate typed after it")
        << "金额=100;税率=17" << "税率" << "" << "第3行分录的金额 100.00 与数量、单价算出的 2040.00 不符!"
        << "金额";
    QTest::newRow("an amount with tax that disagrees") << "含税金额=500" << ""
                                                       << ""
                                                       << "第3行分录的含税金额 500.00 与数量、含税单价算出的 "
                                                          "2305.20 不符!"
                                                       << "含税金额";
}

void tst_CBillService::saveHoldsLinesToTheFormulas()
{
    QV_REQUIRE_DB();
    QFETCH(QString, cells);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    QFETCH(QString, field);
    CDatabase &db = m_book.db();
    Form f(db, QStringLiteral("采购入库单"));
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=M02;数量=1"));
    f.setLine(2, QStringLiteral("物料编号=M02;数量=2;单价=1.5;含税单价=1.5;金额=3;含税金额=3"));
    f.setLine(3, QStringLiteral("物料编号=M01;数量=300;税率=13;单价=6.8;含税单价=7.684;金额=2040;含税金额=2305.2"));
    f.setLine(3, cells);
    const auto saved = typed.isEmpty() ? f.saveNew() : f.saveNewTyped({{3, typed}});
    QCOMPARE(saved.message, message);
    QCOMPARE(saved.field, field);
    QCOMPARE(saved.ok, message.isEmpty());
    if (!saved.ok) {
        QCOMPARE(count(db, "select count(*) from kcrkd1"), 0);
        QCOMPARE(count(db, "select count(*) from kcrkd2"), 0);
        return;
    }
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd2_sssl::numeric(18,2) || '/' || kcrkd2_dj::numeric(18,4) || '/' || "
                                      "kcrkd2_slv::numeric(18,2) || '/' || kcrkd2_hsdj::numeric(18,4) || '/' || "
                                      "kcrkd2_je || '/' || kcrkd2_hsje from kcrkd2 where kcrkd2_flh = 3"))
                 .toString(),
             stored);
    // the form shows what was stored
    QCOMPARE(CDecimal::fromString(f.cell(3, QStringLiteral("金额"))),
             CDecimal::fromString(stored.section(QLatin1Char('/'), 4, 4)));
    // and the stored document saves again as it is
    Form again(db, QStringLiteral("采购入库单"));
    QVERIFY(again.load(saved.value.serial));
    const auto resaved = again.saveEdit(saved.value.serial);
    QVERIFY2(resaved.ok, qPrintable(resaved.message));
}

void tst_CBillService::redDocumentTakesStockBack_data()
{
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("stored"); // aux quantity/quantity/price/amount/amount with tax
    QTest::addColumn<QString>("stock");  // on hand after its audit, from 10
    QTest::newRow("red, typed positive") << true << "辅数=4;数量=4;单价=2;含税单价=2.26;金额=8;含税金额=9.04"
                                         << "-4.00/-4.00/2.0000/-8.00/-9.04" << "6.00";
    QTest::newRow("red, negative as a reversal fills it")
        << true << "辅数=-4;数量=-4;单价=2;含税单价=2.26;金额=-8;含税金额=-9.04" << "-4.00/-4.00/2.0000/-8.00/-9.04"
        << "6.00";
    QTest::newRow("red, quantity negative and amounts typed positive")
        << true << "数量=-4;单价=2;含税单价=2.26;金额=8;含税金额=9.04" << "0.00/-4.00/2.0000/-8.00/-9.04" << "6.00";
    QTest::newRow("blue keeps a negative line") << false << "数量=-4;单价=2;含税单价=2.26;金额=-8;含税金额=-9.04"
                                                << "0.00/-4.00/2.0000/-8.00/-9.04" << "6.00";
    QTest::newRow("blue") << false << "数量=4;单价=2;含税单价=2.26;金额=8;含税金额=9.04"
                          << "0.00/4.00/2.0000/8.00/9.04" << "14.00";
}

void tst_CBillService::redDocumentTakesStockBack()
{
    QV_REQUIRE_DB();
    QFETCH(bool, red);
    QFETCH(QString, cells);
    QFETCH(QString, stored);
    QFETCH(QString, stock);
    CDatabase &db = m_book.db();
    QVERIFY(document(QStringLiteral("采购入库单"), {"M01=10"}, true));
    // the guard keeps the auxiliary quantity from going below zero too
    db.execute(QStringLiteral("update kcrkd2 set kcrkd2_fsssl = kcrkd2_sssl"));
    Form f(db, QStringLiteral("采购入库单"));
    f.startNew();
    f.setChecked(QStringLiteral("红字"), red);
    f.setLine(1, QStringLiteral("物料编号=M01;税率=13;") + cells);
    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(db.scalar(QStringLiteral("select coalesce(kcrkd2_fsssl, 0)::numeric(18,2) || '/' || "
                                      "kcrkd2_sssl::numeric(18,2) || '/' || kcrkd2_dj::numeric(18,4) || '/' || "
                                      "kcrkd2_je || '/' || kcrkd2_hsje from kcrkd2 where kcrkd2_lsbh = ?"),
                       {saved.value.serial})
                 .toString(),
             stored);
    QCOMPARE(count(db, "select kcrkd1_hzbz from kcrkd1 where kcrkd1_lsbh = ?", {saved.value.serial}), red ? 1 : 0);
    const CResult audited = f.service().audit(saved.value.serial);
    QVERIFY2(audited.ok, qPrintable(audited.message));
    QCOMPARE(onHand(db, QStringLiteral("M01")), stock);
}

void tst_CBillService::editRefusedWhenTheDocumentChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("audited meanwhile") << "update kcrkd1 set kcrkd1_shbz = 1" << kEditAudited;
    QTest::newRow("deleted meanwhile") << "delete from kcrkd1" << kGone;
    QTest::newRow("its stored line deleted meanwhile") << "delete from kcrkd2"
                                                       << "第1行分录已不存在,可能已被其他用户删除,保存被取消!";
}

void tst_CBillService::editRefusedWhenTheDocumentChanged()
{
    QV_REQUIRE_DB();
    QFETCH(QString, change);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    const int serial = document(QStringLiteral("其他入库单"), {"M01=5"}, false);
    Form f(db, QStringLiteral("其他入库单"));
    QVERIFY(f.load(serial));
    f.setHeader(QStringLiteral("摘要"), QStringLiteral("改过"));
    f.setLine(2, QStringLiteral("物料编号=M02;数量=1"));
    db.execute(change);
    const auto saved = f.saveEdit(serial);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.message, message);
    QCOMPARE(count(db, "select count(*) from kcrkd1 where kcrkd1_zy <> ''"), 0);
    QCOMPARE(count(db, "select count(*) from kcrkd2 where kcrkd2_wlbh = 'M02'"), 0);
    QCOMPARE(f.header(QStringLiteral("流水号")), QString::number(serial));
}

void tst_CBillService::saveTellsOfADateOutsideTheOpenPeriod_data()
{
    QTest::addColumn<bool>("yearClosed"); // the book has moved on to 2025, period 01
    QTest::addColumn<bool>("edit");       // the date is typed into a stored document of May 2024
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message");
    const QString may = QStringLiteral("2024年第5期(2024.05.01 至 2024.05.31)");
    const QString january = QStringLiteral("2025年第1期(2025.01.01 至 2025.01.31)");
    const auto outside = [](const QString &date, const QString &period) {
        return QStringLiteral("单据已保存,但单据日期 %1 不在当前会计期间 %2内,该日期所在的会计期间打开后才能审核。")
            .arg(date, period);
    };
    const auto closed = [](const QString &date, const QString &period) {
        return QStringLiteral("单据日期 %1 所在的会计年度已经结转,当前会计期间为 %2,单据不能保存,请修改单据日期。")
            .arg(date, period);
    };
    QTest::newRow("in the open period") << false << false << kDate << true << "";
    QTest::newRow("an earlier period") << false << false << "2024.04.30" << true << outside("2024.04.30", may);
    QTest::newRow("a later period") << false << false << "2024.06.01" << true << outside("2024.06.01", may);
    QTest::newRow("before the book's first year")
        << false << false << "2023.12.31" << true << outside("2023.12.31", may);
    QTest::newRow("a closed year") << true << false << "2024.12.31" << false << closed("2024.12.31", january);
    QTest::newRow("a closed year, typed into a stored document")
        << true << true << "2024.12.31" << false << closed("2024.12.31", january);
    QTest::newRow("a closed year's document moved into the new year") << true << true << "2025.01.02" << true << "";
}

// Saving does not check the open period, but says so when the date lies outside it, since such a
// document cannot be audited; a year that a year close has closed takes nothing more.
void tst_CBillService::saveTellsOfADateOutsideTheOpenPeriod()
{
    QV_REQUIRE_DB();
    QFETCH(bool, yearClosed);
    QFETCH(bool, edit);
    QFETCH(QString, date);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    const int stored = edit ? document(QStringLiteral("其他入库单"), {"M01=5"}, false) : 0;
    const auto restore = qScopeGuard([&db]() {
        db.executeScript(QStringLiteral("update lsztxx set lsztxx_dqnd = 2024, lsztxx_dqqj = 5;\n"
                                        "delete from sysmonth;\n"
                                        "insert into sysmonth select qj, begin_date, end_date from qv_default_periods(2024);"));
    });
    if (yearClosed) {
        db.executeScript(QStringLiteral("update lsztxx set lsztxx_dqnd = 2025, lsztxx_dqqj = 1;\n"
                                        "delete from sysmonth;\n"
                                        "insert into sysmonth select qj, begin_date, end_date from qv_default_periods(2025);"));
    }
    Form f(db, QStringLiteral("其他入库单"));
    if (edit) {
        QVERIFY(f.load(stored));
    } else {
        f.startNew();
        f.setLine(1, QStringLiteral("物料编号=M01;数量=5"));
    }
    f.setHeader(QStringLiteral("日期"), date);
    const auto r = edit ? f.saveEdit(stored) : f.saveNew();
    QCOMPARE(r.ok, saved);
    QCOMPARE(r.message, message);
    if (saved) {
        QCOMPARE(r.value.notice, message);
    } else {
        QVERIFY(!r.failure);
        QCOMPARE(r.field.toUpper(), QStringLiteral("KCRKD1_YWRQ"));
    }
    QString day = date;
    day.remove(QLatin1Char('.'));
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(kcrkd1_ywrq, ' ') from kcrkd1")).toString(),
             saved ? day : edit ? QStringLiteral("20240510") : QString());
}

void tst_CBillService::removedLinesGoWithTheSave_data()
{
    // what another user does before the save ('?': the document's serial)
    QTest::addColumn<QString>("change");
    // the lines taken off the form: "M01", "all", or "other" (a line of another document, given to the save)
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("added"); // a line typed into the form
    QTest::addColumn<QString>("message");
    QTest::newRow("unaudited document") << "" << "M01" << "" << "";
    QTest::newRow("with a new line typed") << "" << "M01" << "物料编号=M01;数量=3" << "";
    QTest::newRow("audited meanwhile") << "update kcrkd1 set kcrkd1_shbz = 1 where kcrkd1_lsbh = ?" << "M01" << ""
                                       << kEditAudited;
    QTest::newRow("deleted meanwhile") << "delete from kcrkd1 where kcrkd1_lsbh = ?" << "M01" << "" << kGone;
    QTest::newRow("a line of another document")
        << "" << "other" << "" << "删除的分录已不存在,可能已被其他用户删除,保存被取消!";
    QTest::newRow("the removed line deleted meanwhile")
        << "delete from kcrkd2 where kcrkd2_wlbh = 'M01' and kcrkd2_lsbh = ?" << "M01" << ""
        << "删除的分录已不存在,可能已被其他用户删除,保存被取消!";
    QTest::newRow("the kept line deleted meanwhile: the removal is rolled back")
        << "delete from kcrkd2 where kcrkd2_wlbh = 'M02' and kcrkd2_lsbh = ?" << "M01" << ""
        << "第1行分录已不存在,可能已被其他用户删除,保存被取消!";
    QTest::newRow("every line removed") << "" << "all" << "" << "分录不能为空!";
    QTest::newRow("a new line the server refuses: the removal is rolled back")
        << "" << "M01" << "物料编号=M02;数量=10000000000000" << "第2行分录: ";
}

// 删除分录 takes a stored line off the form; the save deletes it inside its own transaction, after
// the guard of the locked, unaudited header. Until then another user sees the line, and a save
// that is refused or fails leaves it stored.
void tst_CBillService::removedLinesGoWithTheSave()
{
    QV_REQUIRE_DB();
    QFETCH(QString, change);
    QFETCH(QString, removed);
    QFETCH(QString, added);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    CDatabase theirs(m_book.params());
    const int serial = document(QStringLiteral("其他入库单"), {"M01=5", "M02=1"}, false);
    const int other = document(QStringLiteral("其他入库单"), {"M01=2"}, false);
    const int otherLine = count(db, "select kcrkd2_id from kcrkd2 where kcrkd2_lsbh = ?", {other});
    const QString removedThere =
        QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ? and kcrkd2_wlbh = 'M01'");

    Form f(db, QStringLiteral("其他入库单"));
    QVERIFY(f.load(serial));
    QCOMPARE(f.cell(1, QStringLiteral("物料编号")), QStringLiteral("M01"));
    if (removed == QStringLiteral("all")) {
        f.removeLine(1);
        f.removeLine(1);
    } else if (removed == QStringLiteral("M01")) {
        f.removeLine(1);
    }
    if (!added.isEmpty()) {
        f.setLine(2, added);
    }
    // taken off the form only: the other user still has it
    QCOMPARE(count(theirs, removedThere, {serial}), 1);
    if (!change.isEmpty()) {
        theirs.execute(change, {serial});
    }
    const int before = count(theirs, "select count(*) from kcrkd2");
    const auto saved = removed == QStringLiteral("other")
        ? f.service().save(false, serial, f.fields(), f.grid(), {}, {otherLine})
        : f.saveEdit(serial);
    QVERIFY2(saved.ok == message.isEmpty(), qPrintable(saved.message));
    QVERIFY2(message.isEmpty() || saved.message.startsWith(message), qPrintable(saved.message));
    QCOMPARE(count(theirs, "select count(*) from kcrkd2 where kcrkd2_id = ?", {otherLine}), 1);
    if (saved.ok) {
        QCOMPARE(count(theirs, removedThere, {serial}), added.isEmpty() ? 0 : 1);
        QCOMPARE(count(theirs, "select count(*) from kcrkd2"), before - 1 + (added.isEmpty() ? 0 : 1));
        QCOMPARE(count(theirs, "select count(*) from kcrkd2 where kcrkd2_lsbh = ? and kcrkd2_wlbh = 'M02'", {serial}),
                 1);
    } else {
        // nothing of the save stays: the line the other user still has, the others as they were
        QCOMPARE(count(theirs, "select count(*) from kcrkd2"), before);
        if (!change.contains(QStringLiteral("kcrkd2_wlbh = 'M01'")) &&
            !change.startsWith(QStringLiteral("delete from kcrkd1"))) {
            QCOMPARE(count(theirs, removedThere, {serial}), 1);
        }
    }
}

// A line taken by 参照 or 冲销 keeps its source line's material, feature item and batch, whatever
// road the save comes by: the line and the source are named, and nothing is written.
void tst_CBillService::referencedLinesKeepTheirSource_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("header"); // caption=value;caption=value (红字=1 ticks the box)
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("edit");    // cells typed over line 1 once the document is stored; "": none
    QTest::addColumn<QString>("message"); // "": saved
    const QString receipt = QStringLiteral("采购入库单");
    const QString invoice = QStringLiteral("采购发票");
    const QString fromOrder = QStringLiteral("单据来源=采购订单");
    const QString fromReceipt = QStringLiteral("单据来源=采购入库单");
    const QString kept = QStringLiteral(";如需更换,请删除该分录后另行录入。");
    QTest::newRow("order lines as ordered, beside a typed line")
        << receipt << fromOrder
        << QStringList{"物料编号=M02;数量=1", "物料编号=M01;数量=80;参照流水号=900;参照分录号=1",
                       "物料编号=PAINT;特征项=蓝色;数量=1;参照流水号=900;参照分录号=2",
                       "物料编号=BATCH;批号=P1;数量=1;参照流水号=900;参照分录号=3"}
        << "" << "";
    QTest::newRow("the order line's feature item typed by its code")
        << receipt << fromOrder << QStringList{"物料编号=PAINT;特征项=B;数量=1;参照流水号=900;参照分录号=2"} << ""
        << "";
    QTest::newRow("another material than the order line's")
        << receipt << fromOrder
        << QStringList{"物料编号=M02;数量=1", "物料编号=M02;数量=80;参照流水号=900;参照分录号=1"} << ""
        << "第2行分录来自采购订单 CD0000900 第1行,不能修改物料编号" + kept;
    QTest::newRow("another feature item")
        << receipt << fromOrder << QStringList{"物料编号=PAINT;特征项=红色;数量=1;参照流水号=900;参照分录号=2"} << ""
        << "第1行分录来自采购订单 CD0000900 第2行,不能修改特征项" + kept;
    QTest::newRow("another batch") << receipt << fromOrder
                                   << QStringList{"物料编号=BATCH;批号=P2;数量=1;参照流水号=900;参照分录号=3"} << ""
                                   << "第1行分录来自采购订单 CD0000900 第3行,不能修改批号" + kept;
    QTest::newRow("an order line that is not there")
        << receipt << fromOrder << QStringList{"物料编号=M01;数量=1;参照流水号=900;参照分录号=9"} << ""
        << "第1行分录参照的采购订单分录(流水号 900,分录号 9)已不存在,请删除该分录。";
    QTest::newRow("a line of a document of another type")
        << receipt << fromReceipt << QStringList{"物料编号=M01;数量=1;参照流水号=902;参照分录号=1"} << ""
        << "第1行分录参照的采购入库单分录(流水号 902,分录号 1)已不存在,请删除该分录。";
    QTest::newRow("a red receipt reversing a blue one with another material")
        << receipt << fromReceipt + ";红字=1" << QStringList{"物料编号=M02;数量=-1;参照流水号=901;参照分录号=1"} << ""
        << "第1行分录来自采购入库单 CR0000901 第1行,不能修改物料编号" + kept;
    QTest::newRow("a stored line given another material")
        << receipt << fromOrder << QStringList{"物料编号=M01;数量=80;参照流水号=900;参照分录号=1"} << "物料编号=M02"
        << "第1行分录来自采购订单 CD0000900 第1行,不能修改物料编号" + kept;
    QTest::newRow("a stored line given another quantity")
        << receipt << fromOrder << QStringList{"物料编号=M01;数量=80;参照流水号=900;参照分录号=1"} << "数量=20" << "";
    QTest::newRow("an invoice line as received")
        << invoice << fromReceipt << QStringList{"物料编号=M01;数量=5;参照流水号=901;参照分录号=1"} << "" << "";
    QTest::newRow("an invoice line with another material")
        << invoice << fromReceipt << QStringList{"物料编号=M02;数量=5;参照流水号=901;参照分录号=1"} << ""
        << "第1行分录来自采购入库单 CR0000901 第1行,不能修改物料编号" + kept;
    QTest::newRow("an invoice without its source named: its only source type")
        << invoice << "" << QStringList{"物料编号=M02;数量=5;参照流水号=901;参照分录号=1"} << ""
        << "第1行分录来自采购入库单 CR0000901 第1行,不能修改物料编号" + kept;
}

void tst_CBillService::referencedLinesKeepTheirSource()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, header);
    QFETCH(QStringList, lines);
    QFETCH(QString, edit);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    // order 900; audited receipt 901 and a completion receipt 902
    db.executeScript(QStringLiteral(R"(
truncate cgfp1, cgfp2;
insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_dwbh, cgdd1_shbz)
values (900, 'CD0000900', 'C1', '20240510', 'S01', 1);
insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_mbbh, cgdd2_pch, cgdd2_sl, cgdd2_fsl) values
    (900, 1, 'M01', '', '', 100, 100), (900, 2, 'PAINT', 'B', '', 10, 10), (900, 3, 'BATCH', '', 'P1', 5, 5);
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz)
values (901, 'CR0000901', 'A2', '20240510', 'S01', '01', 1), (902, 'WG0000902', 'A3', '20240510', '', '01', 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je) values
    (901, 1, 'M01', 10, 10, 2, 20), (902, 1, 'M01', 10, 10, 2, 20);
)"));
    Form f(db, form);
    QVERIFY(f.ready());
    f.startNew();
    for (const QString &pair : header.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString caption = pair.section(QLatin1Char('='), 0, 0);
        if (caption == QStringLiteral("红字")) {
            f.setChecked(caption, true);
        } else {
            f.setHeader(caption, pair.section(QLatin1Char('='), 1));
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        f.setLine(i + 1, lines.at(i));
    }
    const CBillService::Type &t = f.service().type();
    const QString documents = QStringLiteral("select count(*) from %1 where %1_pjlx = '%2'").arg(t.headTable, t.typeCode);
    const int before = count(db, documents);
    auto saved = f.saveNew();
    if (edit.isEmpty()) {
        QCOMPARE(saved.message, message);
        QCOMPARE(saved.ok, message.isEmpty());
        QCOMPARE(count(db, documents), before + (saved.ok ? 1 : 0));
        return;
    }
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const int serial = saved.value.serial;
    const QString stored = QStringLiteral("select string_agg(%1_wlbh || '/' || %1_sssl::numeric(18,0), ',' "
                                          "order by %1_flh) from %1 where %1_lsbh = ?")
                               .arg(t.lineTable);
    const QString was = db.scalar(stored, {serial}).toString();
    QVERIFY(f.load(serial));
    f.setLine(1, edit);
    saved = f.saveEdit(serial);
    QCOMPARE(saved.message, message);
    QCOMPARE(saved.ok, message.isEmpty());
    if (!saved.ok) {
        QCOMPARE(db.scalar(stored, {serial}).toString(), was);
    }
}

// ---------------------------------------------------------------- audit and unaudit

// A feature item typed by its code is saved as the item, and the line shows its name after the save.
void tst_CBillService::typedCodesOfLookupCellsAreSaved()
{
    QV_REQUIRE_DB();
    Form f(m_book.db(), QStringLiteral("采购入库单"));
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=PAINT;特征项=R;数量=2"));
    f.setLine(2, QStringLiteral("物料编号=PAINT;特征项=红色;数量=1"));
    f.setLine(3, QStringLiteral("物料编号=BATCH;批号=B7;数量=1"));
    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(f.cell(1, QStringLiteral("特征项")), QStringLiteral("红色"));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(kcrkd2_wlbh || '/' || kcrkd2_mbbh || '/' || kcrkd2_pch, ',' "
                                        "order by kcrkd2_flh) from kcrkd2 where kcrkd2_lsbh = ?"),
                         {saved.value.serial})
                 .toString(),
             QStringLiteral("PAINT/R/,PAINT/R/,BATCH//B7"));
}

void tst_CBillService::auditGuardsStock_data()
{
    QTest::addColumn<QString>("issued");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stockAfter");
    QTest::newRow("down to zero") << "5" << false << true << "0.00";
    QTest::newRow("one below zero") << "6" << false << false << "5.00";
    QTest::newRow("a fraction below zero") << "5.01" << false << false << "5.00";
    QTest::newRow("below zero where the book allows it") << "6" << true << true << "-1.00";
}

void tst_CBillService::auditGuardsStock()
{
    QV_REQUIRE_DB();
    QFETCH(QString, issued);
    QFETCH(bool, allowNegative);
    QFETCH(bool, ok);
    QFETCH(QString, stockAfter);
    CDatabase &db = m_book.db();
    QVERIFY(document(QStringLiteral("其他入库单"), {"M01=5"}, true));
    // a receipt of the same serial in another header table and another material's stock play no part
    QVERIFY(document(QStringLiteral("其他入库单"), {"M02=100"}, true));
    const int issue = document(QStringLiteral("其他出库单"), {"M01=" + issued}, false);
    QCOMPARE(issue, 1);
    CBillService::Context ctx = context(QStringLiteral("李四"));
    ctx.allowNegativeStock = allowNegative;
    Form f(db, QStringLiteral("其他出库单"), ctx);
    const CResult r = f.service().audit(issue);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, ok ? QString() : kNegative);
    QCOMPARE(onHand(db, "M01"), stockAfter);
    QCOMPARE(count(db, "select kcckd1_shbz from kcckd1 where kcckd1_lsbh = ?", {issue}), ok ? 1 : 0);
    QCOMPARE(db.scalar("select kcckd1_shr from kcckd1").toString(), ok ? QStringLiteral("李四") : QString());
}

void tst_CBillService::unauditOfAnIssuedReceiptIsRefused()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    const int receipt = document(QStringLiteral("其他入库单"), {"M01=5"}, true);
    const int issue = document(QStringLiteral("领料出库单"), {"M01=3"}, true);
    Form receipts(db, QStringLiteral("其他入库单"));
    QVERIFY(receipts.service().checkUnaudit(receipt).ok);
    const CResult refused = receipts.service().unaudit(receipt);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, kNegative);
    QCOMPARE(count(db, "select kcrkd1_shbz from kcrkd1"), 1);
    QCOMPARE(onHand(db, "M01"), QStringLiteral("2.00"));
    // once the issue is taken back, so can the receipt be
    Form issues(db, QStringLiteral("领料出库单"));
    QVERIFY(issues.service().unaudit(issue).ok);
    QVERIFY(receipts.service().unaudit(receipt).ok);
    QCOMPARE(onHand(db, "M01"), QStringLiteral("0.00"));
}

void tst_CBillService::guardHoldsInEveryWarehouse_data()
{
    QTest::addColumn<QStringList>("before"); // audited in this order
    QTest::addColumn<QString>("change");     // a movement to audit, or "unaudit:<index in before>"
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stockAfter");
    const QString receipt = QStringLiteral("其他入库单::%1:M01=%2");
    const QString issue = QStringLiteral("其他出库单:%1::M01=%2");
    const QString transfer = QStringLiteral("调拨移库单:%1:%2:M01=%3");
    QTest::newRow("issue from an empty warehouse while another holds stock")
        << QStringList{receipt.arg("原料仓").arg(515)} << issue.arg("成品仓").arg(1) << false
        << "原料仓=515.00;成品仓=0.00";
    QTest::newRow("issue within the stock of its warehouse")
        << QStringList{receipt.arg("原料仓").arg(515), receipt.arg("成品仓").arg(1)} << issue.arg("成品仓").arg(1)
        << true << "原料仓=515.00;成品仓=0.00";
    QTest::newRow("transfer out of a warehouse that would go negative")
        << QStringList{receipt.arg("原料仓").arg(3), receipt.arg("成品仓").arg(10)}
        << transfer.arg("原料仓", "成品仓").arg(4) << false << "原料仓=3.00;成品仓=10.00";
    QTest::newRow("transfer into an empty warehouse")
        << QStringList{receipt.arg("原料仓").arg(5)} << transfer.arg("原料仓", "成品仓").arg(5) << true
        << "原料仓=0.00;成品仓=5.00";
    QTest::newRow("receipt into a warehouse still below zero")
        << QStringList{issue.arg("成品仓").arg(2)} << receipt.arg("成品仓").arg(1) << true
        << "原料仓=0.00;成品仓=-1.00";
    QTest::newRow("unaudit of a receipt already issued from its warehouse")
        << QStringList{receipt.arg("成品仓").arg(5), receipt.arg("原料仓").arg(100), issue.arg("成品仓").arg(3)}
        << "unaudit:0" << false << "原料仓=100.00;成品仓=2.00";
    QTest::newRow("unaudit of a receipt its warehouse still holds")
        << QStringList{receipt.arg("成品仓").arg(5), receipt.arg("原料仓").arg(10), issue.arg("原料仓").arg(3)}
        << "unaudit:0" << true << "原料仓=7.00;成品仓=0.00";
    QTest::newRow("unaudit of a transfer whose goods left the receiving warehouse")
        << QStringList{receipt.arg("原料仓").arg(5), transfer.arg("原料仓", "成品仓").arg(5),
                       issue.arg("成品仓").arg(5)}
        << "unaudit:1" << false << "原料仓=0.00;成品仓=0.00";
}

void tst_CBillService::guardHoldsInEveryWarehouse()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, before);
    QFETCH(QString, change);
    QFETCH(bool, ok);
    QFETCH(QString, stockAfter);
    CDatabase &db = m_book.db();
    const auto formOf = [](const QString &spec) { return spec.section(QLatin1Char(':'), 0, 0); };
    // the stock before comes about where negative stock is allowed
    CBillService::Context anyStock = context();
    anyStock.allowNegativeStock = true;
    QList<int> serials;
    for (const QString &spec : std::as_const(before)) {
        serials << movement(spec);
        QVERIFY(serials.last() > 0);
        Form f(db, formOf(spec), anyStock);
        QVERIFY(f.service().audit(serials.last()).ok);
    }
    const QStringList warehouses{QStringLiteral("原料仓"), QStringLiteral("成品仓")};
    CResult r;
    if (change.startsWith(QStringLiteral("unaudit:"))) {
        const int index = change.mid(8).toInt();
        Form f(db, formOf(before.at(index)));
        r = f.service().unaudit(serials.at(index));
    } else {
        const int serial = movement(change);
        QVERIFY(serial > 0);
        Form f(db, formOf(change));
        r = f.service().audit(serial);
    }
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, ok ? QString() : kNegative);
    QCOMPARE(onHandIn(db, QStringLiteral("M01"), warehouses), stockAfter);
}

void tst_CBillService::auditSetsTheHeaderAmount_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("amount"); // NULL: the header amount stays unset
    QTest::newRow("purchase receipt") << "采购入库单"
                                      << "30.01";
    QTest::newRow("sales issue") << "销售出库单"
                                 << "30.01";
    QTest::newRow("purchase order") << "采购订单"
                                    << "30.01";
    QTest::newRow("sales order") << "销售订单"
                                 << "30.01";
    QTest::newRow("other receipt keeps its amount") << "其他入库单"
                                                    << "NULL";
}

void tst_CBillService::auditSetsTheHeaderAmount()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, amount);
    CDatabase &db = m_book.db();
    QVERIFY(document(QStringLiteral("其他入库单"), {"M01=10", "M02=10"}, true));
    Form f(db, form);
    f.startNew();
    // other receipts have no amount with tax
    // the amounts (with tax where the form has them) come to 10.005 and 20.004 before the cent
    f.setLine(1, QStringLiteral("物料编号=M01;数量=1;单价=10.005"));
    f.setLine(2, QStringLiteral("物料编号=M02;数量=1;单价=20.004"));
    const auto saved = f.saveNewTyped({{1, QStringLiteral("单价")}, {2, QStringLiteral("单价")}});
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const CResult r = f.service().audit(saved.value.serial);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QString head = f.service().type().headTable;
    QCOMPARE(db.scalar(QStringLiteral("select coalesce(%1_je::text, 'NULL') from %1 where %1_lsbh = ?").arg(head),
                       {saved.value.serial})
                 .toString(),
             amount);
}

// The write-off rows are written as the outsourcing write-off leaves them (it sits above this
// layer): a return is marked whole, an issue carries the quantity on the line it took it from.
void tst_CBillService::unauditOfAnOutsourcingWrittenOffDocumentIsRefused_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("writeOff"); // %1: the document's serial
    QTest::addColumn<QString>("undo");
    QTest::newRow("return marked written off")
        << QStringLiteral("委外回收单")
        << QStringLiteral("insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_pjlsbh, wwhxd2_pjlx, "
                          "wwhxd2_wlbh, wwhxd2_bchxsl) values (1, 1, '20240510', %1, 'A7', 'M01', 5);"
                          "update kcrkd1 set kcrkd1_hxbz = 1 where kcrkd1_lsbh = %1")
        << QStringLiteral("update kcrkd1 set kcrkd1_hxbz = 0");
    QTest::newRow("issue with quantity written off on its second line")
        << QStringLiteral("委外出库单")
        << QStringLiteral("insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_pjlsbh, wwhxd2_pjflh, "
                          "wwhxd2_pjlx, wwhxd2_wlbh, wwhxd2_bchxsl) values (1, 2, '20240510', %1, 2, 'B6', 'M01', 2);"
                          "update kcckd2 set kcckd2_hxsl = 2 where kcckd2_lsbh = %1 and kcckd2_flh = 2")
        << QStringLiteral("update kcckd2 set kcckd2_hxsl = 0");
    QTest::newRow("red issue with a negative quantity written off")
        << QStringLiteral("委外出库单")
        << QStringLiteral("insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_pjlsbh, wwhxd2_pjflh, "
                          "wwhxd2_pjlx, wwhxd2_wlbh, wwhxd2_bchxsl) values (1, 2, '20240510', %1, 1, 'B6', 'M01', -1);"
                          "update kcckd2 set kcckd2_hxsl = -1 where kcckd2_lsbh = %1 and kcckd2_flh = 1")
        << QStringLiteral("update kcckd2 set kcckd2_hxsl = 0");
}

void tst_CBillService::unauditOfAnOutsourcingWrittenOffDocumentIsRefused()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, writeOff);
    QFETCH(QString, undo);
    CDatabase &db = m_book.db();
    QVERIFY(document(QStringLiteral("其他入库单"), {"M01=100"}, true) > 0);
    const int serial = document(form, {"M01=5", "M01=3"}, true);
    QVERIFY(serial > 0);
    const QString head = form == QStringLiteral("委外回收单") ? QStringLiteral("kcrkd1") : QStringLiteral("kcckd1");
    db.executeScript(QStringLiteral("truncate wwhxd1 cascade; insert into wwhxd1 values (1, 'S01', '20240510');") +
                     writeOff.arg(serial));
    Form f(db, form);
    QCOMPARE(f.service().checkUnaudit(serial).message, kOutsourcingWrittenOff);
    const CResult refused = f.service().unaudit(serial);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, kOutsourcingWrittenOff);
    QCOMPARE(count(db, QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {serial}), 1);
    // once the write-off is cancelled the document is the user's again
    db.executeScript(QStringLiteral("truncate wwhxd1 cascade;") + undo);
    const CResult r = f.service().unaudit(serial);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(count(db, QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {serial}), 0);
}

void tst_CBillService::auditAndUnauditStampTheAuditor()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    const int serial = document(QStringLiteral("采购订单"), {"M01=5"}, false);
    Form f(db, QStringLiteral("采购订单"), context(QStringLiteral("王五")));
    QVERIFY(f.service().audit(serial).ok);
    QCOMPARE(db.scalar("select cgdd1_shbz || '/' || cgdd1_shr from cgdd1").toString(), QStringLiteral("1/王五"));
    QCOMPARE(f.service().canEdit(serial).message, kEditAudited);
    QVERIFY(f.service().unaudit(serial).ok);
    QCOMPARE(db.scalar("select cgdd1_shbz || '/' || cgdd1_shr from cgdd1").toString(), QStringLiteral("0/"));
    QVERIFY(f.service().canEdit(serial).ok);
}

void tst_CBillService::auditAndUnauditRefusals_data()
{
    QTest::addColumn<bool>("audit"); // else unaudit
    QTest::addColumn<bool>("audited");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("anyStock"); // the book allows negative stock: no guard
    const QString april = QStringLiteral("2024.04.30");
    QTest::newRow("audit: already audited") << true << true << kDate << "" << kAlreadyAudited << "" << false;
    QTest::newRow("audit: deleted") << true << false << kDate << "delete from kcrkd1" << kGone << "" << false;
    QTest::newRow("audit: period closed") << true << false << april << ""
        << kOutsidePeriod + QStringLiteral("单据日期 2024.04.30 不在当前会计期间 2024年第5期(2024.05.01 至 2024.05.31)内。") << "KCRKD1_YWRQ" << false;
    QTest::newRow("audit: no line left") << true << false << kDate << "delete from kcrkd2" << "分录不能为空!" << "" << false;
    QTest::newRow("audit: no line left, negative stock allowed")
        << true << false << kDate << "delete from kcrkd2" << "分录不能为空!" << "" << true;
    QTest::newRow("unaudit: not audited") << false << false << kDate << "" << kNotAudited << "" << false;
    QTest::newRow("unaudit: deleted") << false << true << kDate << "delete from kcrkd1" << kGone << "" << false;
    QTest::newRow("unaudit: period closed")
        << false << true << kDate << "update lsztxx set lsztxx_dqqj = 6" << kOutsideJune << "KCRKD1_YWRQ" << false;
    QTest::newRow("unaudit: machine-made") << false << true << kDate << "update kcrkd1 set kcrkd1_jzbz = 1"
                                           << "机制单不允许反审核!"
                                           << "" << false;
    QTest::newRow("unaudit: matched by an invoice")
        << false << true << kDate << "update kcrkd1 set kcrkd1_gjbz = 1" << kMatched << "" << false;
    QTest::newRow("unaudit: type no longer known")
        << false << true << kDate << "update iobdzd set iobdzd_bh = '' where iobdzd_mc = '其他入库单'"
        << "存在不可识别的业务类型!"
        << "" << false;
}

void tst_CBillService::auditAndUnauditRefusals()
{
    QV_REQUIRE_DB();
    QFETCH(bool, audit);
    QFETCH(bool, audited);
    QFETCH(QString, date);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(bool, anyStock);
    CDatabase &db = m_book.db();
    const int serial = document(QStringLiteral("其他入库单"), {"M01=5"}, audited, date);
    QVERIFY(serial > 0);
    CBillService::Context ctx = context();
    ctx.allowNegativeStock = anyStock;
    Form f(db, QStringLiteral("其他入库单"), ctx);
    db.executeScript(change);
    const CResult r = audit ? f.service().audit(serial) : f.service().unaudit(serial);
    db.executeScript(QStringLiteral("update lsztxx set lsztxx_dqqj = 5;"
                                    "update iobdzd set iobdzd_bh = 'A4' where iobdzd_mc = '其他入库单'"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field.toUpper(), field);
    if (!audit) {
        db.executeScript(change);
        const CResult asked = f.service().checkUnaudit(serial);
        db.executeScript(QStringLiteral("update lsztxx set lsztxx_dqqj = 5;"
                                        "update iobdzd set iobdzd_bh = 'A4' where iobdzd_mc = '其他入库单'"));
        QCOMPARE(asked.message, message);
    }
    const bool stillThere = change != QStringLiteral("delete from kcrkd1");
    QCOMPARE(count(db, "select count(*) from kcrkd1 where kcrkd1_shbz <> 0"), audited && stillThere ? 1 : 0);
}

// ---------------------------------------------------------------- browsing

void tst_CBillService::previousAndNextInNumericOrder_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    QTest::newRow("nothing shown: the newest, and no next") << 0 << 10 << 0;
    QTest::newRow("the newest") << 10 << 9 << 0;
    QTest::newRow("9 goes to 10") << 9 << 2 << 10;
    QTest::newRow("the oldest") << 2 << 0 << 9;
}

void tst_CBillService::previousAndNextInNumericOrder()
{
    QV_REQUIRE_DB();
    QFETCH(int, shown);
    QFETCH(int, previous);
    QFETCH(int, next);
    CDatabase &db = m_book.db();
    // serials 1 to 11 in one header table; 2, 9 and 10 are purchase receipts
    db.execute(QStringLiteral("insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq) "
                              "select s, case when s in (2, 9, 10) then 'A2' else 'A4' end, '20240510' "
                              "from generate_series(1, 11) s"));
    Form f(db, QStringLiteral("采购入库单"));
    const auto p = f.service().previousSerial(shown);
    const auto n = f.service().nextSerial(shown);
    QVERIFY(p.ok && n.ok);
    QCOMPARE(p.value, previous);
    QCOMPARE(n.value, next);
}

QTEST_GUILESS_MAIN(tst_CBillService)
#include "tst_CBillService.moc"
