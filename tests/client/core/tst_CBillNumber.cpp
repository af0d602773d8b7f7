#include "CBillNumber.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QtTest>

#include <atomic>
#include <thread>

// Document numbers against a real book: the proposal from what is stored, the refusals, and the
// number taken inside the save while another user saves the same prefix.
class tst_CBillNumber : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void proposesOneAboveTheHighest_data();
    void proposesOneAboveTheHighest();
    void refusesWhatCannotBeNumbered_data();
    void refusesWhatCannotBeNumbered();
    void takeKeepsAFreeShownNumber();
    void takeMovesOnFromATakenNumber();
    void takeNeedsTheSaveTransaction();
    void twoSavesOfOnePrefixGetTwoNumbers();

private:
    void store(const QStringList &numbers);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

namespace {
const QString kColumn = QStringLiteral("TB_BILL_SJDH");
const QString kTable = QStringLiteral("TB_BILL");
const QString kReceipt = QStringLiteral("采购入库单");  // prefix CR
const QString kProduced = QStringLiteral("完工入库单"); // prefix WR, same header table
} // namespace

void tst_CBillNumber::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cbillnumber"));
    m_book.db().executeScript(
        QStringLiteral("create table tb_bill (tb_bill_lsbh integer generated always as identity primary key, "
                       "tb_bill_sjdh varchar(20) not null unique);"
                       "create index tb_bill_sjdh_c_idx on tb_bill (tb_bill_sjdh collate \"C\");"
                       "insert into iobdzd (iobdzd_mc) values ('采购入库单查询') on conflict do nothing;"));
}

void tst_CBillNumber::init()
{
    m_app = std::make_unique<CQVSoftApp>();
    if (!CTestBook::haveServer()) {
        return;
    }
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_book.db().execute(QStringLiteral("delete from tb_bill"));
}

void tst_CBillNumber::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CBillNumber::store(const QStringList &numbers)
{
    for (const QString &n : numbers) {
        m_book.db().execute(QStringLiteral("insert into tb_bill (tb_bill_sjdh) values (?)"), {n});
    }
}

void tst_CBillNumber::proposesOneAboveTheHighest_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::newRow("first of its type") << QStringList() << kReceipt << "CR0000001";
    QTest::newRow("highest, not the last stored")
        << QStringList({"CR0000001", "CR0000012", "CR0000003"}) << kReceipt << "CR0000013";
    QTest::newRow("other lengths ignored")
        << QStringList({"CR0000005", "CR00000099", "CR000009", "CR9"}) << kReceipt << "CR0000006";
    QTest::newRow("tails that are no number ignored")
        << QStringList({"CR0000002", "CR00000A9", "CR 000009", "CR-000009"}) << kReceipt << "CR0000003";
    QTest::newRow("prefix elsewhere in the number ignored") << QStringList({"XCR000009"}) << kReceipt << "CR0000001";
    QTest::newRow("prefixes of one table count apart")
        << QStringList({"CR0000004", "WR0000020"}) << kReceipt << "CR0000005";
    QTest::newRow("the other prefix of the table")
        << QStringList({"CR0000004", "WR0000020"}) << kProduced << "WR0000021";
    QTest::newRow("the last number") << QStringList({"CR9999998"}) << kReceipt << "CR9999999";
    // the numbers are read from the top of the prefix down: what sits above the highest is passed over
    QTest::newRow("other shapes of the prefix above the highest")
        << QStringList({"CR0000041", "CR0000041-1", "CR00000410", "CR0000041A", "CR1", "CR9999999X", "CR9 0000001",
                        "CRX0000099", "CR:0000001", "CQ9999999"})
        << kReceipt << "CR0000042";
    QTest::newRow("other case and full-width forms")
        << QStringList({"CR0000003", "cr0000050", "ＣＲ0000060", "CR００００070"}) << kReceipt << "CR0000004";
    QStringList typed{QStringLiteral("CR0000007"), QStringLiteral("WR0000900")};
    for (int i = 0; i < 60; ++i) {
        typed << QStringLiteral("CR9%1").arg(i, 8, 10, QLatin1Char('0'));
    }
    QTest::newRow("more typed numbers above the highest than one read takes") << typed << kReceipt << "CR0000008";
    QTest::newRow("only other shapes of the prefix")
        << QStringList({"CR9", "CR00000099", "CR1234567-"}) << kReceipt << "CR0000001";
}

void tst_CBillNumber::proposesOneAboveTheHighest()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, type);
    QFETCH(QString, number);
    store(stored);
    CScriptedPrompts prompts;
    QCOMPARE(m_app->NewBillNumber(kColumn, kTable, type), number);
    QVERIFY(prompts.texts().isEmpty());
}

void tst_CBillNumber::refusesWhatCannotBeNumbered_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message"); // a part of the text shown
    QTest::newRow("sequence exhausted") << QStringList({"CR9999999", "CR0000001"}) << kReceipt << kColumn
                                        << "CR9999999";
    QTest::newRow("type without prefix") << QStringList() << "采购入库单查询" << kColumn << "采购入库单查询";
    QTest::newRow("unknown type") << QStringList() << "没有的单" << kColumn << "没有的单";
    QTest::newRow("column that is no name") << QStringList() << kReceipt << "tb_bill_sjdh; drop table tb_bill"
                                            << "tb_bill_sjdh; drop table tb_bill";
}

void tst_CBillNumber::refusesWhatCannotBeNumbered()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, type);
    QFETCH(QString, column);
    QFETCH(QString, message);
    store(stored);
    CScriptedPrompts prompts;
    QCOMPARE(m_app->NewBillNumber(column, kTable, type), QString());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY2(prompts.lastText().contains(message), qPrintable(prompts.lastText()));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from tb_bill")).toInt(), int(stored.size()));
}

void tst_CBillNumber::takeKeepsAFreeShownNumber()
{
    store({QStringLiteral("CR0000001"), QStringLiteral("CR0000002")});
    CDatabase &db = *m_app->m_pConnection;
    CDbTransaction tx(db);
    QString notice = QStringLiteral("old");
    // a gap left by a deleted document is free as well
    QCOMPARE(m_app->TakeBillNumber(kColumn, kTable, kReceipt, QStringLiteral("CR0000003"), &notice),
             QStringLiteral("CR0000003"));
    QCOMPARE(notice, QString());
    QCOMPARE(m_app->TakeBillNumber(kColumn, kTable, kReceipt, QString(), &notice), QStringLiteral("CR0000003"));
    QCOMPARE(notice, QString());
}

void tst_CBillNumber::takeMovesOnFromATakenNumber()
{
    store({QStringLiteral("CR0000001"), QStringLiteral("CR0000002")});
    CDatabase &db = *m_app->m_pConnection;
    CDbTransaction tx(db);
    QString notice;
    QCOMPARE(m_app->TakeBillNumber(kColumn, kTable, kReceipt, QStringLiteral("CR0000001"), &notice),
             QStringLiteral("CR0000003"));
    QVERIFY(notice.contains(QStringLiteral("CR0000001")));
    QVERIFY(notice.contains(QStringLiteral("CR0000003")));
}

void tst_CBillNumber::takeNeedsTheSaveTransaction()
{
    CScriptedPrompts prompts;
    QString notice;
    QVERIFY_THROWS_EXCEPTION(CDbError,
                             m_app->TakeBillNumber(kColumn, kTable, kReceipt, QStringLiteral("CR0000001"), &notice));
    QVERIFY(prompts.texts().isEmpty()); // the save that called it reports it
}

void tst_CBillNumber::twoSavesOfOnePrefixGetTwoNumbers()
{
    store({QStringLiteral("CR0000004")});
    // both users were shown CR0000005 when they started their documents
    const QString shown = QStringLiteral("CR0000005");
    CDatabase &first = *m_app->m_pConnection;
    first.begin();
    CBillNumber firstNumbers(first);
    QCOMPARE(firstNumbers.TakeBillNumber(kColumn, kTable, kReceipt, shown), shown);
    first.execute(QStringLiteral("insert into tb_bill (tb_bill_sjdh) values (?)"), {shown});

    // the second save waits on the prefix until the first one commits, then moves on
    QString secondNumber;
    QString secondNotice;
    QString secondError;
    std::atomic<bool> secondDone = false;
    std::thread second([&] {
        try {
            CDatabase db(m_book.params());
            CDbTransaction tx(db);
            secondNumber = CBillNumber(db).TakeBillNumber(kColumn, kTable, kReceipt, shown, &secondNotice);
            db.execute(QStringLiteral("insert into tb_bill (tb_bill_sjdh) values (?)"), {secondNumber});
            tx.commit();
        } catch (const CDbError &e) {
            secondError = e.userText();
        }
        secondDone = true;
    });
    // the second one is blocked on the lock while the first save is open
    QTest::qWait(300);
    const bool waited = !secondDone;
    first.commit();
    second.join();
    QVERIFY(waited);
    QCOMPARE(secondError, QString());
    QCOMPARE(secondNumber, QStringLiteral("CR0000006"));
    QVERIFY(secondNotice.contains(shown));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(tb_bill_sjdh, ',' order by tb_bill_sjdh) from tb_bill"))
                 .toString(),
             QStringLiteral("CR0000004,CR0000005,CR0000006"));
}

QTEST_GUILESS_MAIN(tst_CBillNumber)
#include "tst_CBillNumber.moc"
