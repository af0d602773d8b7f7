#include "BillTestBook.h"
#include "CBillService.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CPrintService.h"
#include "CTestBook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

using namespace BillTestBook;

namespace {
const QString kEditAudited = QStringLiteral("该单已审核,操作被取消!");
const QString kGone = QStringLiteral("当前指向的单据已不存在!");
const QString kNotAudited = QStringLiteral("该单已处于未审核状态,不需取消审核!");
const QString kMachineMade = QStringLiteral("机制单不能取消审核!");
const QString kWrittenOff = QStringLiteral("改单已参与核销,不能反审核。");
const QString kOutsidePeriod = QStringLiteral("当前日期不属于本会计期,操作被取消。"
                                               "单据日期 2024.05.10 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内。");

// The four money types: header and line table, number prefix, the line's key caption and two of
// its entries.
struct MoneyType
{
    const char *form, *head, *line, *code, *mark, *key, *first, *second;
};
const MoneyType kTypes[] = {
    {"付款单", "fkd1", "fkd2", "W1", "FK", "账户", "现金", "工商银行"},
    {"应付款单", "yfkd1", "yfkd2", "W2", "YF", "支出项目", "材料款", "运输费"},
    {"收款单", "skd1", "skd2", "W3", "SK", "账户", "工商银行", "现金"},
    {"应收款单", "yskd1", "yskd2", "W4", "YS", "收入项目", "货款", "其他收入"},
};
} // namespace

// The money documents through the document service: the same set-up, loading, browsing and
// saving as the stock documents, keyed by their item column, with their own audit and unaudit.
class tst_CMoneyBillService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void setupOfEveryMoneyType_data();
    void setupOfEveryMoneyType();
    void saveLoadEditAndBrowse_data();
    void saveLoadEditAndBrowse();
    void savedWithoutLinesAndRefusedWithBadLines_data();
    void savedWithoutLinesAndRefusedWithBadLines();
    void accountsAndItemsTakeTheirCodes_data();
    void accountsAndItemsTakeTheirCodes();

    void auditSetsTheAmounts_data();
    void auditSetsTheAmounts();
    void lastLineMayGo();
    void auditRefusals_data();
    void auditRefusals();
    void unauditRefusalsInTheirOrder_data();
    void unauditRefusalsInTheirOrder();

    void printDataFitsTheTemplates_data();
    void printDataFitsTheTemplates();

    void payablesAndInvoicesNeverShareASerial();

private:
    // A saved payable (应付款单) with one line per amount, its typed total, optionally audited.
    int payable(const QStringList &amounts, const QString &total = QString(), bool audit = false);
    QString headerText(const QString &sql, int serial);

    CTestBook m_book;
};

void tst_CMoneyBillService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_moneysvc"));
    fill(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values
    ('001', '01', '现金'), ('002', '01', '工商银行'), ('003', '02', '货款'), ('004', '02', '其他收入'),
    ('005', '03', '材料款'), ('006', '03', '运输费'),
    -- one name in two categories: each line finds the entry of its own
    ('007', '03', '其他'), ('008', '02', '其他');
)"));
}

void tst_CMoneyBillService::init()
{
    if (CTestBook::haveServer()) {
        m_book.db().executeScript(
            QStringLiteral("truncate fkd1, fkd2, yfkd1, yfkd2, skd1, skd2, yskd1, yskd2, cgfp1, cgfp2, xsfp1, xsfp2; "
                           "update lsztxx set lsztxx_dqqj = 5"));
    }
}

void tst_CMoneyBillService::cleanupTestCase()
{
    m_book.drop();
}

int tst_CMoneyBillService::payable(const QStringList &amounts, const QString &total, bool audit)
{
    Form f(m_book.db(), QStringLiteral("应付款单"));
    f.startNew();
    f.setHeader(QStringLiteral("总金额"), total);
    for (int i = 0; i < amounts.size(); ++i) {
        f.setLine(i + 1, QStringLiteral("支出项目=材料款;金额=%1").arg(amounts.at(i)));
    }
    const auto saved = f.saveNew();
    if (!saved.ok) {
        qWarning("saving a payable: %s", qPrintable(saved.message));
        return 0;
    }
    if (audit && !f.service().audit(saved.value.serial).ok) {
        return 0;
    }
    return saved.value.serial;
}

QString tst_CMoneyBillService::headerText(const QString &sql, int serial)
{
    return m_book.db().scalar(sql, {serial}).toString();
}

// ---------------------------------------------------------------- set-up, saving, browsing

void tst_CMoneyBillService::setupOfEveryMoneyType_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    for (const MoneyType &t : kTypes) {
        QTest::newRow(t.form) << QString::fromUtf8(t.form) << t.head << t.line << t.code << QString::fromUtf8(t.key);
    }
}

void tst_CMoneyBillService::setupOfEveryMoneyType()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, head);
    QFETCH(QString, line);
    QFETCH(QString, code);
    QFETCH(QString, key);
    Form f(m_book.db(), form);
    QVERIFY2(f.ready(), qPrintable(f.problem()));
    const CBillService::Type &t = f.service().type();
    QVERIFY(t.money);
    QVERIFY(!t.stock);
    QCOMPARE(t.headTable, head);
    QCOMPARE(t.lineTable, line);
    QCOMPARE(t.typeCode, code);
    QCOMPARE(t.lineKeyCaption, key);
    // the payables (receivables) share their serials with the purchase (sales) invoices
    QCOMPARE(t.serialPartner,
             head == QLatin1String("yfkd1")       ? QStringLiteral("cgfp1")
                 : head == QLatin1String("yskd1") ? QStringLiteral("xsfp1")
                                                  : QString());
    QCOMPARE(m_book.db().scalar(f.service().columnsQuery()).isNull(), true);
}

void tst_CMoneyBillService::saveLoadEditAndBrowse_data()
{
    setupOfEveryMoneyType_data();
}

void tst_CMoneyBillService::saveLoadEditAndBrowse()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, key);
    const MoneyType *type = nullptr;
    for (const MoneyType &t : kTypes) {
        if (form == QString::fromUtf8(t.form)) {
            type = &t;
        }
    }
    const QString first = QString::fromUtf8(type->first), second = QString::fromUtf8(type->second);
    CDatabase &db = m_book.db();

    int serials[2] = {};
    for (int d = 0; d < 2; ++d) {
        Form f(db, form);
        f.startNew();
        f.setHeader(QStringLiteral("摘要"), QStringLiteral("第%1张").arg(d + 1));
        f.setLine(1, QStringLiteral("%1=%2;金额=100.5;分录摘要=甲").arg(key, first));
        // an empty row between lines is skipped
        f.setLine(3, QStringLiteral("%1=%2;金额=20").arg(key, second));
        const auto saved = f.saveNew();
        QVERIFY2(saved.ok, qPrintable(saved.message));
        serials[d] = saved.value.serial;
        QCOMPARE(f.header(QStringLiteral("流水号")), QString::number(saved.value.serial));
        QCOMPARE(saved.value.number,
                 QStringLiteral("%1%2").arg(QString::fromLatin1(type->mark)).arg(d + 1, 7, 10, QLatin1Char('0')));
    }
    QCOMPARE(serials[1], serials[0] + 1);

    // another form object loads the first document as it was saved
    Form f(db, form);
    QVERIFY(f.load(serials[0]));
    QCOMPARE(f.header(QStringLiteral("摘要")), QStringLiteral("第1张"));
    QCOMPARE(f.header(QStringLiteral("往来户")), QStringLiteral("深圳创新科技"));
    QCOMPARE(f.cell(1, key), first);
    QCOMPARE(f.cell(2, key), second);
    QCOMPARE(f.cell(1, QStringLiteral("分录号")).toInt(), 1);
    QCOMPARE(f.cell(2, QStringLiteral("分录号")).toInt(), 2);
    QVERIFY(f.cell(3, QStringLiteral("fid")).isEmpty());

    // edit: change a stored line, add one; the stored lines keep their ids
    const QString storedId = f.cell(1, QStringLiteral("fid"));
    f.setLine(1, QStringLiteral("金额=7"));
    f.setLine(3, QStringLiteral("%1=%2;金额=3").arg(key, first));
    const auto edited = f.saveEdit(serials[0]);
    QVERIFY2(edited.ok, qPrintable(edited.message));
    const QString line = QString::fromUtf8(type->line);
    QCOMPARE(count(db, QStringLiteral("select count(*) from %1 where %1_lsbh = ?").arg(line), {serials[0]}), 3);
    QCOMPARE(db.scalar(QStringLiteral("select sum(%1_je)::text from %1 where %1_lsbh = ?").arg(line), {serials[0]})
                 .toString(),
             QStringLiteral("30.00"));
    QCOMPARE(db.scalar(QStringLiteral("select %1_lsbh from %1 where %1_id = ?").arg(line), {storedId.toInt()}).toInt(),
             serials[0]);
    // the other document's lines are untouched
    QCOMPARE(count(db, QStringLiteral("select count(*) from %1 where %1_lsbh = ?").arg(line), {serials[1]}), 2);

    // browsing in serial order, by type
    QCOMPARE(f.service().previousSerial(0).value, serials[1]);
    QCOMPARE(f.service().previousSerial(serials[1]).value, serials[0]);
    QCOMPARE(f.service().previousSerial(serials[0]).value, 0);
    QCOMPARE(f.service().nextSerial(serials[0]).value, serials[1]);
    QCOMPARE(f.service().nextSerial(0).value, 0);

    // a shorter document loaded after a longer one shows only its own lines
    db.execute(QStringLiteral("delete from %1 where %1_lsbh = ? and %1_je <> 3").arg(line), {serials[0]});
    Form g(db, form);
    QVERIFY(g.load(serials[1]));
    QVERIFY(g.load(serials[0]));
    QCOMPARE(g.cell(1, key), first);
    QVERIFY(g.cell(2, key).isEmpty());
    QVERIFY(g.cell(2, QStringLiteral("fid")).isEmpty());
}

void tst_CMoneyBillService::savedWithoutLinesAndRefusedWithBadLines_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("line");    // the first line's cells; empty: none
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("payable without lines") << "应付款单"
                                           << ""
                                           << "";
    QTest::newRow("payment without lines") << "付款单"
                                           << ""
                                           << "";
    QTest::newRow("amount without account") << "付款单"
                                            << "金额=5"
                                            << "";
    QTest::newRow("unknown account") << "付款单"
                                     << "账户=保险柜;金额=5"
                                     << "第1行分录的账户 \"保险柜\" 无效!";
    QTest::newRow("item of its own category") << "应收款单" << "收入项目=其他;金额=5" << "";
    QTest::newRow("item of another category") << "应收款单" << "收入项目=材料款;金额=5"
                                              << "第1行分录的收入项目 \"材料款\" 无效!";
    QTest::newRow("text amount") << "收款单"
                                 << "账户=现金;金额=abc"
                                 << "第1行分录的金额 \"abc\" 不是有效的数值!";
}

void tst_CMoneyBillService::savedWithoutLinesAndRefusedWithBadLines()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, line);
    QFETCH(QString, message);
    Form f(m_book.db(), form);
    f.startNew();
    f.setLine(1, line);
    const auto saved = f.saveNew();
    const QString head = f.service().type().headTable;
    const int stored = count(m_book.db(), QStringLiteral("select count(*) from %1").arg(head));
    if (message.isEmpty()) {
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QCOMPARE(stored, 1);
        // a row with an amount but no item is no line; an item is stored by the code of its category
        const QString item =
            m_book.db()
                .scalar(QStringLiteral("select string_agg(yskd2_srxm, ',') from yskd2"))
                .toString();
        QCOMPARE(item, line.contains(QStringLiteral("其他")) ? QStringLiteral("008") : QString());
        if (!line.contains(QStringLiteral("其他"))) {
            QCOMPARE(count(m_book.db(), QStringLiteral("select count(*) from %1").arg(f.service().type().lineTable)),
                     0);
        }
    } else {
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, message);
        QCOMPARE(stored, 0);
    }
}

// A line's account or item may be typed by its code, as a material is: within its own category.
void tst_CMoneyBillService::accountsAndItemsTakeTheirCodes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stored");  // line table column = value
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("account by its code") << "付款单" << "账户=001;金额=5" << "fkd2_zhbh=001" << "";
    QTest::newRow("account by its name") << "收款单" << "账户=工商银行;金额=5" << "skd2_zhbh=002" << "";
    QTest::newRow("item by its code") << "应收款单" << "收入项目=008;金额=5" << "yskd2_srxm=008" << "";
    QTest::newRow("code of another category") << "应收款单" << "收入项目=005;金额=5" << ""
                                              << "第1行分录的收入项目 \"005\" 无效!";
}

void tst_CMoneyBillService::accountsAndItemsTakeTheirCodes()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, line);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    Form f(m_book.db(), form);
    f.startNew();
    f.setLine(1, line);
    const auto saved = f.saveNew();
    if (!message.isEmpty()) {
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, message);
        return;
    }
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const QString column = stored.section(QLatin1Char('='), 0, 0);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(%1, ',') from %2").arg(column, column.section(QLatin1Char('_'), 0, 0)))
                 .toString(),
             stored.section(QLatin1Char('='), 1));
}

// ---------------------------------------------------------------- audit and unaudit

void tst_CMoneyBillService::auditSetsTheAmounts_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("writtenOff"); // HXJE stored before the audit
    QTest::addColumn<QString>("je");
    QTest::addColumn<QString>("whxje");
    QTest::newRow("sum rounded once") << QStringList{"10.005", "20.004"} << ""
                                      << "0"
                                      << "30.01"
                                      << "30.01";
    QTest::newRow("lines win over the typed total") << QStringList{"8", "2"} << "99"
                                                    << "0"
                                                    << "10.00"
                                                    << "10.00";
    QTest::newRow("no lines keep the typed total") << QStringList{} << "500"
                                                   << "0"
                                                   << "500.00"
                                                   << "500.00";
    QTest::newRow("open is what is not written off") << QStringList{} << "500"
                                                     << "120"
                                                     << "500.00"
                                                     << "380.00";
}

void tst_CMoneyBillService::auditSetsTheAmounts()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(QString, writtenOff);
    QFETCH(QString, je);
    QFETCH(QString, whxje);
    const int serial = payable(amounts, total);
    QVERIFY(serial > 0);
    m_book.db().execute(QStringLiteral("update yfkd1 set yfkd1_hxje = ?::numeric where yfkd1_lsbh = ?"),
                        {writtenOff, serial});
    Form f(m_book.db(), QStringLiteral("应付款单"), context(QStringLiteral("审核员")));
    const CResult r = f.service().audit(serial);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(headerText(QStringLiteral("select concat_ws('/', yfkd1_shbz, yfkd1_shr, yfkd1_je, yfkd1_whxje) "
                                       "from yfkd1 where yfkd1_lsbh = ?"),
                        serial),
             QStringLiteral("1/审核员/%1/%2").arg(je, whxje));
}

// A money document may stand without lines: its last line is deleted and the typed total audited.
void tst_CMoneyBillService::lastLineMayGo()
{
    QV_REQUIRE_DB();
    const int serial = payable({QStringLiteral("8")}, QStringLiteral("99"));
    QVERIFY(serial > 0);
    Form f(m_book.db(), QStringLiteral("应付款单"));
    QVERIFY(f.load(serial));
    f.removeLine(1);
    const auto deleted = f.saveEdit(serial);
    QVERIFY2(deleted.ok, qPrintable(deleted.message));
    const CResult audited = f.service().audit(serial);
    QVERIFY2(audited.ok, qPrintable(audited.message));
    QCOMPARE(headerText(QStringLiteral("select concat_ws('/', yfkd1_shbz, yfkd1_je, "
                                       "(select count(*) from yfkd2 where yfkd2_lsbh = yfkd1_lsbh)) "
                                       "from yfkd1 where yfkd1_lsbh = ?"),
                        serial),
             QStringLiteral("1/99.00/0"));
}

void tst_CMoneyBillService::auditRefusals_data()
{
    QTest::addColumn<QString>("change"); // run on the saved payable ($serial)
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("dateField");
    QTest::newRow("audited twice") << "update yfkd1 set yfkd1_shbz = 1, yfkd1_whxje = 0 where yfkd1_lsbh = $serial"
                                   << kEditAudited << false;
    QTest::newRow("deleted meanwhile") << "delete from yfkd1 where yfkd1_lsbh = $serial" << kEditAudited << false;
    QTest::newRow("period closed") << "update lsztxx set lsztxx_dqqj = 6" << kOutsidePeriod << true;
}

void tst_CMoneyBillService::auditRefusals()
{
    QV_REQUIRE_DB();
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(bool, dateField);
    const int serial = payable({QStringLiteral("10")});
    QVERIFY(serial > 0);
    CDatabase &db = m_book.db();
    db.execute(QString(change).replace(QStringLiteral("$serial"), QString::number(serial)));
    const QString before = headerText(QStringLiteral("select concat_ws('/', yfkd1_shbz, yfkd1_shr, yfkd1_je, "
                                                     "yfkd1_whxje) from yfkd1 where yfkd1_lsbh = ?"),
                                      serial);
    Form f(db, QStringLiteral("应付款单"));
    const CResult r = f.service().audit(serial);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    if (dateField) {
        QCOMPARE(r.field.toUpper(), QStringLiteral("YFKD1_YWRQ"));
    }
    // a write-off's open amount survives a second audit
    QCOMPARE(headerText(QStringLiteral("select concat_ws('/', yfkd1_shbz, yfkd1_shr, yfkd1_je, yfkd1_whxje) "
                                       "from yfkd1 where yfkd1_lsbh = ?"),
                        serial),
             before);
    // an audited document is not edited
    if (message == kEditAudited) {
        QCOMPARE(f.service().canEdit(serial).message, kEditAudited);
        f.load(serial);
        QVERIFY(!f.saveEdit(serial).ok);
    }
}

void tst_CMoneyBillService::unauditRefusalsInTheirOrder_data()
{
    QTest::addColumn<QString>("change"); // run on the audited payable ($serial)
    QTest::addColumn<QString>("before"); // the refusal before the user confirms; empty: none
    QTest::addColumn<QString>("after");  // the refusal after; empty: unaudited
    QTest::newRow("hand-made, open") << ""
                                     << ""
                                     << "";
    QTest::newRow("missing") << "delete from yfkd1 where yfkd1_lsbh = $serial" << kGone << kGone;
    QTest::newRow("not audited") << "update yfkd1 set yfkd1_shbz = 0 where yfkd1_lsbh = $serial" << kNotAudited
                                 << kNotAudited;
    QTest::newRow("period closed") << "update lsztxx set lsztxx_dqqj = 6" << kOutsidePeriod << kOutsidePeriod;
    QTest::newRow("machine-made") << "update yfkd1 set yfkd1_jzbz = 1 where yfkd1_lsbh = $serial"
                                  << "" << kMachineMade;
    QTest::newRow("written off") << "update yfkd1 set yfkd1_hxje = 60, yfkd1_whxje = 40 where yfkd1_lsbh = $serial"
                                 << "" << kWrittenOff;
    QTest::newRow("machine-made comes first")
        << "update yfkd1 set yfkd1_jzbz = 1, yfkd1_whxje = 40 where yfkd1_lsbh = $serial"
        << "" << kMachineMade;
    QTest::newRow("not audited before machine-made")
        << "update yfkd1 set yfkd1_jzbz = 1, yfkd1_shbz = 0 where yfkd1_lsbh = $serial" << kNotAudited << kNotAudited;
}

void tst_CMoneyBillService::unauditRefusalsInTheirOrder()
{
    QV_REQUIRE_DB();
    QFETCH(QString, change);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const int serial = payable({QStringLiteral("60"), QStringLiteral("40")}, QString(), true);
    QVERIFY(serial > 0);
    CDatabase &db = m_book.db();
    if (!change.isEmpty()) {
        db.execute(QString(change).replace(QStringLiteral("$serial"), QString::number(serial)));
    }
    const QString state = QStringLiteral("select concat_ws('/', yfkd1_shbz, yfkd1_shr, yfkd1_je, yfkd1_whxje) "
                                         "from yfkd1 where yfkd1_lsbh = ?");
    const QString stored = headerText(state, serial);
    Form f(db, QStringLiteral("应付款单"));
    const CResult checked = f.service().checkUnaudit(serial);
    QCOMPARE(checked.ok ? QString() : checked.message, before);
    const CResult r = f.service().unaudit(serial);
    QCOMPARE(r.ok ? QString() : r.message, after);
    if (after.isEmpty()) {
        // the amounts stay for the next audit
        QCOMPARE(headerText(state, serial), QStringLiteral("0//100.00/100.00"));
    } else {
        QCOMPARE(headerText(state, serial), stored);
    }
}

// ---------------------------------------------------------------- printing

void tst_CMoneyBillService::printDataFitsTheTemplates_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<int>("rows");
    QTest::newRow("two lines") << QStringList{"60", "40"} << 2;
    // an invoice-made payable has no lines: one row, its line key NULL
    QTest::newRow("no lines") << QStringList{} << 1;
}

void tst_CMoneyBillService::printDataFitsTheTemplates()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, amounts);
    QFETCH(int, rows);
    const int serial = payable(amounts, QStringLiteral("100"));
    QVERIFY(serial > 0);
    CDatabase &db = m_book.db();
    CPrintService print(db);
    const auto statement = print.documentStatement(QStringLiteral("应付款单"), serial);
    QVERIFY2(statement.ok, qPrintable(statement.message));
    CRecordset rs = db.query(statement.value.sql, statement.value.values);
    QCOMPARE(rs.size(), rows);
    QVERIFY(rs.next());
    QCOMPARE(rs.isNull(QStringLiteral("fid")), amounts.isEmpty());
    QCOMPARE(rs.text(QStringLiteral("总金额")).toDouble(), 100.0);
    // every field both templates print is a column of the data
    for (const char *slot : {"reportlist_bbnr1", "reportlist_bbnr2"}) {
        const QByteArray bytes = db.scalar(QStringLiteral("select %1 from reportlist where reportlist_bbmc = ?")
                                               .arg(QString::fromLatin1(slot)),
                                           {QStringLiteral("应付款单")})
                                     .toByteArray();
        const QJsonArray fields = QJsonDocument::fromJson(bytes).object().value(QLatin1String("fields")).toArray();
        QVERIFY(!fields.isEmpty());
        for (const QJsonValue &f : fields) {
            const QString name = f.toObject().value(QLatin1String("name")).toString();
            QVERIFY2(rs.indexOf(name) >= 0, qPrintable(name));
        }
    }
}

// ---------------------------------------------------------------- several users

void tst_CMoneyBillService::payablesAndInvoicesNeverShareASerial()
{
    QV_REQUIRE_DB();
    constexpr int kEach = 12;
    QList<int> payables, invoices;
    QStringList failures, invoiceFailures;
    std::latch start(2);
    std::thread saver([&]() {
        CDatabase db(m_book.params());
        Form f(db, QStringLiteral("应付款单"));
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            f.startNew();
            f.setLine(1, QStringLiteral("支出项目=运输费;金额=%1").arg(i + 1));
            const auto saved = f.saveNew();
            if (saved.ok) {
                payables << saved.value.serial;
            } else {
                failures << saved.message;
            }
        }
    });
    // the purchase invoices' saves take their serials above both tables, under the payables' lock
    std::thread invoicer([&]() {
        CDatabase db(m_book.params());
        Form f(db, QStringLiteral("采购发票"));
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            f.startNew();
            f.setLine(1, QStringLiteral("物料编号=M01;数量=%1").arg(i + 1));
            const auto saved = f.saveNew();
            if (saved.ok) {
                invoices << saved.value.serial;
            } else {
                invoiceFailures << saved.message;
            }
        }
    });
    saver.join();
    invoicer.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QVERIFY2(invoiceFailures.isEmpty(), qPrintable(invoiceFailures.join(QLatin1Char('\n'))));
    QCOMPARE(payables.size(), kEach);
    QCOMPARE(invoices.size(), kEach);
    QSet<int> all(payables.cbegin(), payables.cend());
    all.unite(QSet<int>(invoices.cbegin(), invoices.cend()));
    QCOMPARE(all.size(), 2 * kEach);
}

QTEST_GUILESS_MAIN(tst_CMoneyBillService)
#include "tst_CMoneyBillService.moc"
