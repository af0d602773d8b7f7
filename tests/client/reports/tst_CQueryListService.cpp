#include "BillTestBook.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CQueryListService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

#include <memory>

using namespace BillTestBook;

namespace {
const QString kReceiptList = QStringLiteral("采购入库单查询");
const QString kOrderList = QStringLiteral("采购订单查询");
const QString kAudited = QStringLiteral("该单已审核,操作被取消!");
const QString kOrderGone = QStringLiteral("该单据已失效，请刷新列表。");
const QString kOrderEnded = QStringLiteral("该订单已处于结束状态，无需进行中止操作。");
const QString kNotStopped = QStringLiteral("该订单不符合可取消条件，操作将取消。");
} // namespace

// The document query lists and the overview on a real book: which lines a list shows, its
// headings and quick summary, and deleting documents and stopping orders while other users work.
class tst_CQueryListService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listShowsTheTypesLinesByDateAndNumber();
    void filterAndContextNarrowTheList();
    void listStopsAtTheLimit();
    void linesComeInLineNumberOrder_data();
    void linesComeInLineNumberOrder();
    void headingsAreTheListsCaptions();
    void unknownListsAreRefused_data();
    void unknownListsAreRefused();

    void deleteTakesAnUnauditedDocumentWithItsLines_data();
    void deleteTakesAnUnauditedDocumentWithItsLines();
    void everyLineTableGoesWithItsHeader();
    void deleteRefusesAnAuditedDocument();
    void deleteLeavesADocumentAuditedMeanwhile();
    void deleteOfADocumentGoneMeanwhileIsRefused();
    void deleteKeepsAPartSplitOffByAnInvoice();
    void deleteKeepsADocumentOthersReference();

    void orderStateChanges_data();
    void orderStateChanges();
    void twoUsersStoppingOneOrderExactlyOneSucceeds();

    void summaryGroupsAndSumsExactly();
    void summaryWithoutGroupsOrSumsIsEmpty();

    void overviewTreeHoldsTheTypesByCategory();
    void overviewNodesPrepareTheirLists();

private:
    // A saved document of the form: lines as "物料编号=M01;数量=5", header captions -> values.
    int save(const QString &form, const QStringList &lines, const QHash<QString, QString> &header = {});
    int audit(const QString &form, int serial);
    CQueryListService::List prepared(const QString &listName, const QString &context = {});
    // The statement's rows, each as the values of the captions asked for joined with '|'.
    QStringList rows(const CSqlStatement &s, const QStringList &captions);
    int count(const QString &sql, const QVariantList &values = {});

    CTestBook m_book;
    std::unique_ptr<CQueryListService> m_service;
};

void tst_CQueryListService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_querylist"));
    fill(m_book.db());
    m_service = std::make_unique<CQueryListService>(m_book.db());
}

void tst_CQueryListService::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(m_book.db());
        m_book.db().executeScript(QStringLiteral("truncate cgfp1, cgfp2, xsfp1, xsfp2, fkd1, fkd2, yfkd1, yfkd2, "
                                                 "skd1, skd2, yskd1, yskd2"));
    }
}

void tst_CQueryListService::cleanupTestCase()
{
    m_service.reset();
    m_book.drop();
}

int tst_CQueryListService::save(const QString &form, const QStringList &lines, const QHash<QString, QString> &header)
{
    Form f(m_book.db(), form);
    if (!f.ready()) {
        return 0;
    }
    return f.saveDocument(header, lines);
}

int tst_CQueryListService::audit(const QString &form, int serial)
{
    Form f(m_book.db(), form);
    const CResult r = f.service().audit(serial);
    if (!r.ok) {
        qWarning("audit refused: %s", qPrintable(r.message));
    }
    return r.ok ? serial : 0;
}

CQueryListService::List tst_CQueryListService::prepared(const QString &listName, const QString &context)
{
    const auto r = m_service->prepare(listName, context);
    if (!r.ok) {
        qWarning("prepare %s refused: %s", qPrintable(listName), qPrintable(r.message));
    }
    return r.value;
}

QStringList tst_CQueryListService::rows(const CSqlStatement &s, const QStringList &captions)
{
    QStringList out;
    CRecordset rs = m_book.db().query(s.sql, s.values);
    while (rs.next()) {
        QStringList values;
        for (const QString &c : captions) {
            values << rs.text(c).trimmed();
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

int tst_CQueryListService::count(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

// ---------------------------------------------------------------- lists

void tst_CQueryListService::listShowsTheTypesLinesByDateAndNumber()
{
    // saved out of order; a receipt of another type shares the tables
    const int late = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=1")},
                          {{QStringLiteral("日期"), QStringLiteral("2024.05.20")}});
    const int early = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=2"),
                                                          QStringLiteral("物料编号=M02;数量=3")},
                           {{QStringLiteral("日期"), QStringLiteral("2024.05.02")}});
    const int sameDay = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M02;数量=4")},
                             {{QStringLiteral("日期"), QStringLiteral("2024.05.02")}});
    const int other = save(QStringLiteral("其他入库单"), {QStringLiteral("物料编号=M01;数量=9")});
    QVERIFY(late && early && sameDay && other);

    const CQueryListService::List list = prepared(kReceiptList);
    QCOMPARE(list.headTable, QStringLiteral("kcrkd1"));
    QCOMPARE(list.typeCode, QStringLiteral("A2"));
    // by date, then by number: of the same day's two the earlier save took the lower number
    const CSqlStatement s = m_service->listStatement(list, {});
    QCOMPARE(rows(s, {QStringLiteral("流水号")}),
             (QStringList{QString::number(early), QString::number(early), QString::number(sameDay),
                          QString::number(late)}));
    QStringList lines = rows(s, {QStringLiteral("流水号"), QStringLiteral("物料编号"), QStringLiteral("数量")});
    lines.sort();
    QStringList expected{QStringLiteral("%1|M01|2").arg(early), QStringLiteral("%1|M02|3").arg(early),
                         QStringLiteral("%1|M02|4").arg(sameDay), QStringLiteral("%1|M01|1").arg(late)};
    expected.sort();
    QCOMPARE(lines, expected);

    // one document's lines under the same captions, as the list shows them again after a change
    QCOMPARE(rows(m_service->documentStatement(list, early), {QStringLiteral("流水号")}),
             (QStringList{QString::number(early), QString::number(early)}));
}

void tst_CQueryListService::filterAndContextNarrowTheList()
{
    const int first = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=1")});
    const int second = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M02;数量=2")});
    QVERIFY(first && second);
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 1 where kcrkd1_lsbh = ?"), {second});
    const QStringList serial{QStringLiteral("流水号")};

    // the opener's condition: the opening receipts only
    const CQueryListService::List openings = prepared(kReceiptList, QStringLiteral(" and KCRKD1_QCBZ=1"));
    QCOMPARE(rows(m_service->listStatement(openings, {}), serial), QStringList{QString::number(second)});

    // the filter's values are bound: a value that would end the SQL text is a value like any
    const CQueryListService::List list = prepared(kReceiptList);
    const CSqlStatement byMaterial{QStringLiteral(" and q.\"物料编号\" = ?"), {QStringLiteral("M01")}};
    QCOMPARE(rows(m_service->listStatement(list, byMaterial), serial), QStringList{QString::number(first)});
    const CSqlStatement hostile{QStringLiteral(" and q.\"物料编号\" = ?"), {QStringLiteral("M01' or '1'='1")}};
    QVERIFY(rows(m_service->listStatement(list, hostile), serial).isEmpty());
    // an 或者 row stays inside its parentheses: the type condition still holds
    const int other = save(QStringLiteral("其他入库单"), {QStringLiteral("物料编号=M01;数量=9")});
    QVERIFY(other);
    const CSqlStatement either{QStringLiteral(" and q.\"物料编号\" = ? or q.\"物料编号\" = ?"),
                               {QStringLiteral("M01"), QStringLiteral("M02")}};
    QCOMPARE(rows(m_service->listStatement(list, either), serial).size(), 2);
}

void tst_CQueryListService::listStopsAtTheLimit()
{
    const int serial = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=1")});
    QVERIFY(serial);
    // 600 more lines of the one document
    m_book.db().executeScript(QStringLiteral(R"(
do $$
declare cols text;
begin
    select string_agg(column_name, ', ') into cols
      from information_schema.columns
     where table_schema = current_schema() and table_name = 'kcrkd2'
       and column_name not in ('kcrkd2_id', 'kcrkd2_flh');
    execute format('insert into kcrkd2 (%s, kcrkd2_flh) select %s, 1 + g from kcrkd2, generate_series(1, 600) g',
                   cols, cols);
end $$;
)"));
    const CQueryListService::List list = prepared(kReceiptList);
    QCOMPARE(rows(m_service->listStatement(list, {}), {QStringLiteral("流水号")}).size(),
             CQueryListService::kMaxLines);
    QCOMPARE(rows(m_service->listStatement(list, {}, 7), {QStringLiteral("流水号")}).size(), 7);
}

void tst_CQueryListService::linesComeInLineNumberOrder_data()
{
    deleteTakesAnUnauditedDocumentWithItsLines_data();
}

// Every type's list: lines stored out of order (a line inserted later, one deleted) come by their
// line number, as numbers, in the list and in the rows re-read for one document.
void tst_CQueryListService::linesComeInLineNumberOrder()
{
    QFETCH(QString, type);
    const CQueryListService::List list = prepared(type + QStringLiteral("查询"));
    QVERIFY(list.hasLineNumber);
    const QString h = list.headTable;
    const QString l = list.detailTable;
    CDatabase &db = m_book.db();
    const QString flzt = l == QStringLiteral("kcyxd2") ? QStringLiteral(", kcyxd2_flzt") : QString();
    const QString flztValue = flzt.isEmpty() ? QString() : QStringLiteral(", 1");
    db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_pjlx, %1_ywrq, %1_sjdh) values (?, ?, '20240510', ?)").arg(h),
               {900001, list.typeCode, QStringLiteral("N900001")});
    for (const int line : {10, 3, 1, 4, 2}) {
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_flh%2) values (?, ?%3)").arg(l, flzt, flztValue),
                   {900001, line});
    }
    db.execute(QStringLiteral("delete from %1 where %1_flh = 4").arg(l));
    const QStringList expected{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10")};
    QCOMPARE(rows(m_service->listStatement(list, {}), {QStringLiteral("分录号")}), expected);
    QCOMPARE(rows(m_service->documentStatement(list, 900001), {QStringLiteral("分录号")}), expected);
    db.execute(QStringLiteral("delete from %1").arg(h));
}

void tst_CQueryListService::headingsAreTheListsCaptions()
{
    for (const QString &name : {kReceiptList, kOrderList, QStringLiteral("付款单查询"), QStringLiteral("销售发票查询")}) {
        const CSqlStatement s = m_service->headings(prepared(name));
        CRecordset rs = m_book.db().query(s.sql, s.values);
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            fields << rs.fieldName(i);
        }
        QStringList captions;
        CRecordset d = m_book.db().query(
            QStringLiteral("select 显示名 from v_tbcolumn where 表名 = ? order by 表头 desc, 顺序"), {name});
        while (d.next()) {
            captions << d.text(0);
        }
        QCOMPARE(fields, captions);
        QCOMPARE(rs.size(), 0);
        for (const QString &required :
             {QStringLiteral("日期"), QStringLiteral("单据号"), QStringLiteral("流水号"), QStringLiteral("凭证类型")}) {
            QVERIFY2(fields.contains(required), qPrintable(name + QLatin1Char(' ') + required));
        }
    }
}

void tst_CQueryListService::unknownListsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("named");
    QTest::newRow("no type of that name") << QStringLiteral("领料单查询") << QStringLiteral("领料单");
    QTest::newRow("a name without type code") << QStringLiteral("往来核销单查询") << QStringLiteral("往来核销单");
    QTest::newRow("a typed name that hides SQL") << QStringLiteral("采购入库单'; drop table kcrkd1; --查询")
                                                 << QStringLiteral("drop table");
}

void tst_CQueryListService::unknownListsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, named);
    const int serial = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=1")});
    QVERIFY(serial);
    const auto r = m_service->prepare(name);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(named), qPrintable(r.message));
    // a list never prepared acts on nothing
    QVERIFY(!m_service->deleteDocument(r.value, serial).ok);
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd1")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd2")), 1);
}

// ---------------------------------------------------------------- delete

void tst_CQueryListService::deleteTakesAnUnauditedDocumentWithItsLines_data()
{
    QTest::addColumn<QString>("type");
    CRecordset rs = m_book.db().query(
        QStringLiteral("select iobdzd_mc from iobdzd where iobdzd_bh <> '' and iobdzd_htable <> '' order by iobdzd_bh"));
    while (rs.next()) {
        QTest::newRow(qPrintable(rs.text(0))) << rs.text(0);
    }
}

// Every type of the lists, its documents written as bare rows: the document chosen goes whole,
// its neighbours (same serial in another type, another serial of the type) stay.
void tst_CQueryListService::deleteTakesAnUnauditedDocumentWithItsLines()
{
    QFETCH(QString, type);
    const CQueryListService::List list = prepared(type + QStringLiteral("查询"));
    QVERIFY(list.actsOnDocuments());
    const QString h = list.headTable;
    const QString l = list.detailTable;
    QVERIFY(!l.isEmpty());
    CDatabase &db = m_book.db();
    const QString flzt = l == QStringLiteral("kcyxd2") ? QStringLiteral(", kcyxd2_flzt") : QString();
    const QString flztValue = flzt.isEmpty() ? QString() : QStringLiteral(", 1");
    auto write = [&](int serial, const QString &code) {
        db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_pjlx, %1_ywrq, %1_sjdh) values (?, ?, '20240510', ?)")
                       .arg(h),
                   {serial, code, QStringLiteral("N%1").arg(serial)});
        for (int i = 1; i <= 2; ++i) {
            db.execute(QStringLiteral("insert into %1 (%1_lsbh, %1_flh%2) values (?, ?%3)").arg(l, flzt, flztValue),
                       {serial, i});
        }
    };
    write(900001, list.typeCode);
    write(900002, list.typeCode);

    QVERIFY(m_service->deleteDocument(list, 900001).ok);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %1_lsbh = 900001").arg(h)), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %1_lsbh = 900001").arg(l)), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %1_lsbh = 900002").arg(l)), 2);
    // a serial of this type is never another type's document
    const QString otherCode =
        db.scalar(QStringLiteral("select coalesce(min(iobdzd_bh), '') from iobdzd\n"
                                 " where lower(iobdzd_htable) = ? and iobdzd_bh not in ('', ?)"),
                  {h, list.typeCode})
            .toString();
    if (!otherCode.isEmpty()) {
        db.execute(QStringLiteral("update %1 set %1_pjlx = ? where %1_lsbh = 900002").arg(h), {otherCode});
        QCOMPARE(m_service->deleteDocument(list, 900002).message, kAudited);
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where %1_lsbh = 900002").arg(l)), 2);
    }
    db.execute(QStringLiteral("delete from %1").arg(h));
}

void tst_CQueryListService::everyLineTableGoesWithItsHeader()
{
    // the delete counts on the cascade: a line table without it would keep orphans or refuse
    const int without = count(QStringLiteral(R"(
select count(*)
  from iobdzd d
 where d.iobdzd_bh <> '' and d.iobdzd_ftable <> ''
   and not exists (select 1 from pg_constraint c
                    where c.contype = 'f' and c.confdeltype = 'c'
                      and c.conrelid = to_regclass(lower(d.iobdzd_ftable))
                      and c.confrelid = to_regclass(lower(d.iobdzd_htable))))"));
    QCOMPARE(without, 0);
}

void tst_CQueryListService::deleteRefusesAnAuditedDocument()
{
    const int audited = audit(QStringLiteral("采购入库单"),
                              save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=5")}));
    QVERIFY(audited);
    const QString before = onHand(m_book.db(), QStringLiteral("M01"));
    QCOMPARE(m_service->checkDeletable(prepared(kReceiptList), audited).message, kAudited);
    const CResult r = m_service->deleteDocument(prepared(kReceiptList), audited);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, kAudited);
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ?"), {audited}), 1);
    QCOMPARE(onHand(m_book.db(), QStringLiteral("M01")), before);
}

// The list was read while the document was open; another user's audit holds its row when the
// delete comes, and commits: the delete waits for it and then leaves the document.
void tst_CQueryListService::deleteLeavesADocumentAuditedMeanwhile()
{
    const int serial = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=5")});
    QVERIFY(serial);
    const CQueryListService::List list = prepared(kReceiptList);
    QCOMPARE(rows(m_service->listStatement(list, {}), {QStringLiteral("流水号")}), QStringList{QString::number(serial)});
    // the check before the question passes; the audit comes between it and the delete
    QVERIFY(m_service->checkDeletable(list, serial).ok);

    CDatabase auditor(m_book.params());
    Form f(auditor, QStringLiteral("采购入库单"));
    auditor.begin();
    QVERIFY(f.service().audit(serial).ok);
    CResult r;
    const bool waited = LockRace::commitWhileWaiting(auditor, m_book.db(), [&]() {
        CDatabase mine(m_book.params());
        r = CQueryListService(mine).deleteDocument(list, serial);
    });
    QVERIFY(waited);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, kAudited);
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ?"), {serial}), 1);
    QCOMPARE(onHand(m_book.db(), QStringLiteral("M01")), QStringLiteral("5.00"));
}

void tst_CQueryListService::deleteOfADocumentGoneMeanwhileIsRefused()
{
    const int serial = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=5")});
    const int kept = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M02;数量=1")});
    QVERIFY(serial && kept);
    const CQueryListService::List list = prepared(kReceiptList);
    CDatabase other(m_book.params());
    QVERIFY(CQueryListService(other).deleteDocument(list, serial).ok);
    QCOMPARE(m_service->checkDeletable(list, serial).message, kAudited);
    const CResult r = m_service->deleteDocument(list, serial);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, kAudited);
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd2")), 1);
}

// An invoice's audit split the uninvoiced rest of a receipt off; the invoice's unaudit merges it
// back, so while the receipt is matched the rest cannot go, even taken back from audit.
void tst_CQueryListService::deleteKeepsAPartSplitOffByAnInvoice()
{
    const int matched = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=3")});
    const int rest = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=2")});
    QVERIFY(matched && rest);
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_gjbz = 1, kcrkd1_shbz = 1 where kcrkd1_lsbh = ?"),
                        {matched});
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_lybh = ? where kcrkd1_lsbh = ?"), {matched, rest});
    const CQueryListService::List list = prepared(kReceiptList);
    const CResult r = m_service->deleteDocument(list, rest);
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(count(QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ?"), {rest}), 1);

    // once the invoice is taken back the part is a receipt like any
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_gjbz = 0 where kcrkd1_lsbh = ?"), {matched});
    QVERIFY(m_service->deleteDocument(list, rest).ok);
}

// A receipt took an order's lines by reference, then the order was taken back from audit: the
// order stays while the receipt's lines name it, in the check before the question and in the delete.
void tst_CQueryListService::deleteKeepsADocumentOthersReference()
{
    const int order = save(QStringLiteral("采购订单"), {QStringLiteral("物料编号=M01;数量=3")});
    const int receipt = save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=3")});
    QVERIFY(order && receipt);
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_djly = '采购订单' where kcrkd1_lsbh = ?"), {receipt});
    m_book.db().execute(QStringLiteral("update kcrkd2 set kcrkd2_czlsbh = ?, kcrkd2_czflh = 1 where kcrkd2_lsbh = ?"),
                        {order, receipt});
    const CQueryListService::List list = prepared(kOrderList);
    QCOMPARE(m_service->checkDeletable(list, order).message, QStringLiteral("该单已被其他单据参照,不能删除!"));
    const CResult r = m_service->deleteDocument(list, order);
    QCOMPARE(r.message, QStringLiteral("该单已被其他单据参照,不能删除!"));
    QCOMPARE(count(QStringLiteral("select count(*) from cgdd2 where cgdd2_lsbh = ?"), {order}), 1);

    // a receipt of another source with the same serial is no reference to the order
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_djly = '销售订单' where kcrkd1_lsbh = ?"), {receipt});
    QVERIFY(m_service->checkDeletable(list, order).ok);
    QVERIFY(m_service->deleteDocument(list, order).ok);
    QCOMPARE(count(QStringLiteral("select count(*) from cgdd1 where cgdd1_lsbh = ?"), {order}), 0);
}

// ---------------------------------------------------------------- order state

void tst_CQueryListService::orderStateChanges_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("state"); // "" : the order is gone
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("message"); // "" : done
    QTest::addColumn<QString>("after");
    QTest::newRow("stop an open order") << kOrderList << "0" << true << "" << "2";
    QTest::newRow("stop a stopped order") << kOrderList << "2" << true << kOrderEnded << "2";
    QTest::newRow("stop an ended order") << kOrderList << "1" << true << kOrderEnded << "1";
    QTest::newRow("resume a stopped order") << kOrderList << "2" << false << "" << "0";
    QTest::newRow("resume an open order") << kOrderList << "0" << false << kNotStopped << "0";
    QTest::newRow("resume an ended order") << kOrderList << "1" << false << kNotStopped << "1";
    QTest::newRow("stop an order gone") << kOrderList << "" << true << kOrderGone << "";
    QTest::newRow("resume an order gone") << kOrderList << "" << false << kOrderGone << "";
    QTest::newRow("stop a sales order") << QStringLiteral("销售订单查询") << "0" << true << "" << "2";
}

void tst_CQueryListService::orderStateChanges()
{
    QFETCH(QString, list);
    QFETCH(QString, state);
    QFETCH(bool, stop);
    QFETCH(QString, message);
    QFETCH(QString, after);
    const CQueryListService::List l = prepared(list);
    QVERIFY(l.isOrderList());
    const QString form = l.billType;
    const int serial = save(form, {QStringLiteral("物料编号=M01;数量=5")});
    QVERIFY(serial);
    const QString h = l.headTable;
    if (state.isEmpty()) {
        m_book.db().execute(QStringLiteral("delete from %1").arg(h));
    } else {
        m_book.db().execute(QStringLiteral("update %1 set %1_ddzt = ?").arg(h), {state});
    }
    const CResult r = m_service->changeOrderState(
        l, serial, stop ? CQueryListService::OrderChange::Stop : CQueryListService::OrderChange::Resume);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select %1_ddzt from %1").arg(h)).toString(), after);

    // a list of other documents stops nothing
    const CResult receipt = m_service->changeOrderState(prepared(kReceiptList), serial,
                                                        CQueryListService::OrderChange::Stop);
    QVERIFY(!receipt.ok);
}

void tst_CQueryListService::twoUsersStoppingOneOrderExactlyOneSucceeds()
{
    const int serial = save(QStringLiteral("采购订单"), {QStringLiteral("物料编号=M01;数量=5")});
    QVERIFY(serial);
    const CQueryListService::List list = prepared(kOrderList);
    CDatabase first(m_book.params());
    first.begin();
    const CResult mine = CQueryListService(first).changeOrderState(list, serial, CQueryListService::OrderChange::Stop);
    QVERIFY(mine.ok);
    CResult theirs;
    const bool waited = LockRace::commitWhileWaiting(first, m_book.db(), [&]() {
        CDatabase second(m_book.params());
        theirs = CQueryListService(second).changeOrderState(list, serial, CQueryListService::OrderChange::Stop);
    });
    QVERIFY(waited);
    QVERIFY(!theirs.ok);
    QCOMPARE(theirs.message, kOrderEnded);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select cgdd1_ddzt from cgdd1")).toString(), QStringLiteral("2"));
}

// ---------------------------------------------------------------- quick summary

void tst_CQueryListService::summaryGroupsAndSumsExactly()
{
    QVERIFY(save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=1.25"),
                                                QStringLiteral("物料编号=M02;数量=2.5"),
                                                QStringLiteral("物料编号=M01;数量=0.35")}));
    QVERIFY(save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=0.1")}));
    QVERIFY(save(QStringLiteral("其他入库单"), {QStringLiteral("物料编号=M01;数量=100")}));
    const CQueryListService::List list = prepared(kReceiptList);
    const CSqlStatement s = m_service->summaryStatement(list, {}, {QStringLiteral("物料编号")},
                                                        {QStringLiteral("数量"), QStringLiteral("辅数")});
    CRecordset rs = m_book.db().query(s.sql, s.values);
    QStringList groups;
    QList<CDecimal> quantities;
    while (rs.next()) {
        groups << rs.text(0);
        quantities << CDecimal::fromString(rs.text(QStringLiteral("数量")));
    }
    QCOMPARE(groups, (QStringList{QStringLiteral("M01"), QStringLiteral("M02")}));
    QCOMPARE(quantities, (QList<CDecimal>{CDecimal::fromString(u"1.7"), CDecimal::fromString(u"2.5")}));

    // the filter applies before the grouping
    const CSqlStatement filtered =
        m_service->summaryStatement(list, {QStringLiteral(" and q.\"数量\" >= ?"), {QStringLiteral("1")}},
                                    {QStringLiteral("物料编号")}, {QStringLiteral("数量")});
    CRecordset f = m_book.db().query(filtered.sql, filtered.values);
    QStringList got;
    while (f.next()) {
        got << f.text(0) + QLatin1Char('=') + CDecimal::fromString(f.text(1)).toString();
    }
    QCOMPARE(got, (QStringList{QStringLiteral("M01=1.25"), QStringLiteral("M02=2.5")}));
}

void tst_CQueryListService::summaryWithoutGroupsOrSumsIsEmpty()
{
    const CQueryListService::List list = prepared(kReceiptList);
    QVERIFY(m_service->summaryStatement(list, {}, {}, {QStringLiteral("数量")}).isEmpty());
    QVERIFY(m_service->summaryStatement(list, {}, {QStringLiteral("物料编号")}, {}).isEmpty());
}

// ---------------------------------------------------------------- overview

void tst_CQueryListService::overviewTreeHoldsTheTypesByCategory()
{
    const auto r = m_service->tree();
    QVERIFY(r.ok);
    QStringList captions;
    for (const CQueryListService::Category &c : r.value) {
        captions << c.code + QLatin1Char(' ') + c.caption;
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("CGL 采购类"), QStringLiteral("KCL 库存类"),
                                    QStringLiteral("XSL 销售类"), QStringLiteral("WLL 往来类")}));
    // by type code; a name without code last
    QCOMPARE(r.value.at(0).types.first(), QStringLiteral("采购入库单"));
    QCOMPARE(r.value.at(2).types, (QStringList{QStringLiteral("销售出库单"), QStringLiteral("销售订单"),
                                               QStringLiteral("销售发票")}));
    QCOMPARE(r.value.at(3).types.last(), QStringLiteral("往来核销单"));
    int types = 0;
    for (const CQueryListService::Category &c : r.value) {
        types += c.types.size();
        for (const QString &t : c.types) {
            QVERIFY2(!t.endsWith(QStringLiteral("查询")), qPrintable(t));
        }
    }
    QCOMPARE(types, 23); // the 22 document types and the write-offs
}

void tst_CQueryListService::overviewNodesPrepareTheirLists()
{
    const int receipt = audit(QStringLiteral("采购入库单"),
                              save(QStringLiteral("采购入库单"), {QStringLiteral("物料编号=M01;数量=5")}));
    QVERIFY(receipt);

    // the root: the current-account movements, acting on no document
    const auto root = m_service->prepareNode(QStringLiteral("业务单据总览"));
    QVERIFY(root.ok);
    QCOMPARE(root.value.source, CQueryListService::List::Source::Overview);
    QVERIFY(!root.value.actsOnDocuments());
    QVERIFY(!m_service->deleteDocument(root.value, receipt).ok);
    const QStringList all =
        rows(m_service->listStatement(root.value, {}), {QStringLiteral("流水号"), QStringLiteral("业务类型")});
    QVERIFY2(all.contains(QString::number(receipt) + QStringLiteral("|采购入库单")), qPrintable(all.join(u',')));
    const CSqlStatement rootHeadings = m_service->headings(root.value);
    CRecordset h = m_book.db().query(rootHeadings.sql, rootHeadings.values);
    QCOMPARE(h.size(), 0);
    QCOMPARE(h.fieldName(0), QStringLiteral("日期"));

    // the write-offs: their own list, no type condition
    const auto writeOffs = m_service->prepareNode(QStringLiteral("往来核销单"));
    QVERIFY(writeOffs.ok);
    QCOMPARE(writeOffs.value.source, CQueryListService::List::Source::WriteOff);
    QVERIFY(!writeOffs.value.actsOnDocuments());
    QVERIFY(rows(m_service->listStatement(writeOffs.value, {}), {QStringLiteral("流水号")}).isEmpty());

    // a type: the type's list
    const auto type = m_service->prepareNode(QStringLiteral("采购入库单"));
    QVERIFY(type.ok);
    QCOMPARE(type.value.listName, kReceiptList);
    QCOMPARE(type.value.billType, QStringLiteral("采购入库单"));
    QCOMPARE(rows(m_service->listStatement(type.value, {}), {QStringLiteral("流水号")}),
             QStringList{QString::number(receipt)});

    // a category or an unknown name: refused without a word, the caller keeps its list
    for (const QString &name : {QStringLiteral("采购类"), QStringLiteral("没有这个节点")}) {
        const auto r = m_service->prepareNode(name);
        QVERIFY(!r.ok);
        QVERIFY(r.message.isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_CQueryListService)
#include "tst_CQueryListService.moc"
