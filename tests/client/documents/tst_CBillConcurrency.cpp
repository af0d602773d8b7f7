#include "BillTestBook.h"
#include "CBillService.h"
#include "CDatabase.h"
#include "CDbLockKey.h"
#include "CImportService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

using namespace BillTestBook;

// Several users on one book, each with a connection of their own and saving or auditing on a
// thread of their own at the same time.
class tst_CBillConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void parallelSavesNeverShareASerialOrNumber();
    void invoicesPayablesAndOpeningsNeverShareASerialOrNumber();
    void twoAuditorsOfOneDocumentExactlyOneSucceeds();
    void concurrentIssuesNeverDriveStockBelowZero_data();
    void concurrentIssuesNeverDriveStockBelowZero();
    void editSavedAfterAnotherUserAuditedIsRefused();
    void linesDeletedWhileAnotherAuditsNeverLeaveAnEmptyDocument();
    void removedLineStaysUntilTheSaveCommits();
    void auditsWaitForAPeriodCloseAndFollowIt_data();
    void auditsWaitForAPeriodCloseAndFollowIt();

private:
    // Runs each job on a thread of its own, all released at once; returns when all are done.
    static void runTogether(const std::vector<std::function<void()>> &jobs);
    // Waits until n other sessions of the book wait for a lock (they have reached the contended step).
    bool waitForLockWaiters(int n);
    int saveDocument(CDatabase &db, const QString &form, const QString &line, const QString &warehouse = {});

    CTestBook m_book;
};

void tst_CBillConcurrency::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_billconc"));
    fill(m_book.db());
}

void tst_CBillConcurrency::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(m_book.db());
    }
}

void tst_CBillConcurrency::cleanupTestCase()
{
    m_book.drop();
}

void tst_CBillConcurrency::runTogether(const std::vector<std::function<void()>> &jobs)
{
    std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
    std::vector<std::thread> threads;
    for (const auto &job : jobs) {
        threads.emplace_back([&start, job]() {
            start.arrive_and_wait();
            job();
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
}

bool tst_CBillConcurrency::waitForLockWaiters(int n)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const QString sql = QStringLiteral("select count(*) from pg_stat_activity "
                                           "where datname = current_database() and wait_event_type = 'Lock'");
        const int waiting = m_book.db().scalar(sql).toInt();
        if (waiting >= n) {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

// A one-line document; a warehouse named is the issuing one of an issue, the receiving one of a receipt.
int tst_CBillConcurrency::saveDocument(CDatabase &db, const QString &form, const QString &line,
                                       const QString &warehouse)
{
    Form f(db, form);
    f.startNew();
    if (!warehouse.isEmpty()) {
        f.setHeader(form.contains(QStringLiteral("出库")) ? QStringLiteral("出库仓") : QStringLiteral("入库仓"),
                    warehouse);
    }
    f.setLine(1, line);
    const auto saved = f.saveNew();
    return saved.ok ? saved.value.serial : 0;
}

void tst_CBillConcurrency::parallelSavesNeverShareASerialOrNumber()
{
    QV_REQUIRE_DB();
    constexpr int kUsers = 4;
    constexpr int kDocuments = 6;
    struct Outcome
    {
        QList<int> serials;
        QStringList numbers;
        QStringList failures;
    };
    std::vector<Outcome> outcomes(kUsers);
    std::vector<std::function<void()>> jobs;
    for (int u = 0; u < kUsers; ++u) {
        jobs.push_back([this, u, &outcomes]() {
            CDatabase db(m_book.params());
            // two types of one header table: they share the serials, each has its own numbers
            Form f(db, u % 2 ? QStringLiteral("其他入库单") : QStringLiteral("采购入库单"));
            for (int i = 0; i < kDocuments; ++i) {
                f.startNew(); // every user is shown the same next number
                f.setLine(1, QStringLiteral("物料编号=M01;数量=%1").arg(u * 100 + i + 1));
                const auto saved = f.saveNew();
                if (saved.ok) {
                    outcomes[u].serials << saved.value.serial;
                    outcomes[u].numbers << saved.value.number;
                } else {
                    outcomes[u].failures << saved.message;
                }
            }
        });
    }
    runTogether(jobs);

    QSet<int> serials;
    QSet<QString> numbers;
    for (const Outcome &o : outcomes) {
        QVERIFY2(o.failures.isEmpty(), qPrintable(o.failures.join(QLatin1Char('\n'))));
        serials.unite(QSet<int>(o.serials.cbegin(), o.serials.cend()));
        numbers.unite(QSet<QString>(o.numbers.cbegin(), o.numbers.cend()));
    }
    QCOMPARE(serials.size(), kUsers * kDocuments);
    QCOMPARE(numbers.size(), kUsers * kDocuments);
    QCOMPARE(*std::max_element(serials.cbegin(), serials.cend()), kUsers * kDocuments);
    CDatabase &db = m_book.db();
    QCOMPARE(count(db, "select count(distinct kcrkd1_sjdh) from kcrkd1"), kUsers * kDocuments);
    // every line sits under the header its user saved it with
    QCOMPARE(count(db,
                   "select count(*) from kcrkd2 join kcrkd1 on kcrkd1_lsbh = kcrkd2_lsbh "
                   "where kcrkd1_sjdh like case when kcrkd2_sssl >= 100 and kcrkd2_sssl < 200 "
                   "or kcrkd2_sssl >= 300 then 'QR%' else 'CR%' end"),
             kUsers * kDocuments);
}

// Purchase invoices, payables and imported opening payables all take serials of one range (the
// invoice's audit makes its payable under the invoice's serial): none may take another's, and the
// invoices of the two purchase types keep numbers of their own.
void tst_CBillConcurrency::invoicesPayablesAndOpeningsNeverShareASerialOrNumber()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
truncate cgfp1, cgfp2, yfkd1, yfkd2;
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values ('005', '03', '材料款') on conflict do nothing;
)"));
    constexpr int kEach = 6;
    struct Outcome
    {
        QList<int> serials;
        QStringList numbers;
        QStringList failures;
    };
    std::vector<Outcome> outcomes(4);
    std::vector<std::function<void()>> jobs;
    const QStringList forms = {QStringLiteral("采购发票"), QStringLiteral("委外发票"), QStringLiteral("应付款单")};
    for (int u = 0; u < forms.size(); ++u) {
        jobs.push_back([this, u, &forms, &outcomes]() {
            CDatabase own(m_book.params());
            Form f(own, forms.at(u));
            const bool money = forms.at(u) == QStringLiteral("应付款单");
            for (int i = 0; i < kEach; ++i) {
                f.startNew();
                f.setLine(1,
                          money ? QStringLiteral("支出项目=材料款;金额=%1").arg(i + 1)
                                : QStringLiteral("物料编号=M01;数量=%1").arg(i + 1));
                const auto saved = f.saveNew();
                if (saved.ok) {
                    outcomes[u].serials << saved.value.serial;
                    outcomes[u].numbers << saved.value.number;
                } else {
                    outcomes[u].failures << saved.message;
                }
            }
        });
    }
    jobs.push_back([this, &outcomes]() {
        CDatabase own(m_book.params());
        CImportService importer(own);
        const QList<CColumnDef> cols = importer.columns(CImportService::Kind::SupplierOpenings);
        QStringList row(cols.size());
        for (int c = 0; c < cols.size(); ++c) {
            const QString caption = cols.at(c).caption.trimmed();
            if (caption == QStringLiteral("供应商")) {
                row[c] = QStringLiteral("华南钢材有限公司");
            } else if (caption == QStringLiteral("金额")) {
                row[c] = QStringLiteral("10");
            }
        }
        for (int i = 0; i < kEach / 2; ++i) {
            const CResult r =
                importer.import(CImportService::Kind::SupplierOpenings, {row, row}, CImportService::Mode::Incremental);
            if (!r.ok) {
                outcomes[3].failures << r.message;
            }
        }
    });
    runTogether(jobs);

    QSet<QString> numbers;
    for (const Outcome &o : outcomes) {
        QVERIFY2(o.failures.isEmpty(), qPrintable(o.failures.join(QLatin1Char('\n'))));
        numbers.unite(QSet<QString>(o.numbers.cbegin(), o.numbers.cend()));
    }
    QCOMPARE(numbers.size(), 3 * kEach);
    QCOMPARE(count(db, "select count(*) from cgfp1"), 2 * kEach);
    QCOMPARE(count(db, "select count(*) from yfkd1"), 2 * kEach);
    QCOMPARE(count(db, "select count(*) from (select cgfp1_lsbh from cgfp1 union select yfkd1_lsbh from yfkd1) s"),
             4 * kEach);
    QCOMPARE(count(db,
                   "select max(s) from (select max(cgfp1_lsbh) s from cgfp1 union all "
                   "select max(yfkd1_lsbh) from yfkd1) m"),
             4 * kEach);
    QCOMPARE(count(db,
                   "select count(distinct cgfp1_sjdh) from cgfp1 where cgfp1_sjdh like 'CF%' or "
                   "cgfp1_sjdh like 'WF%'"),
             2 * kEach);
}

void tst_CBillConcurrency::twoAuditorsOfOneDocumentExactlyOneSucceeds()
{
    QV_REQUIRE_DB();
    const int serial = saveDocument(m_book.db(), QStringLiteral("其他入库单"), QStringLiteral("物料编号=M01;数量=5"));
    QVERIFY(serial > 0);
    // a third session holds the header row, so both auditors pass their checks and meet at the update
    CDatabase holder(m_book.params());
    holder.begin();
    holder.query(QStringLiteral("select 1 from kcrkd1 where kcrkd1_lsbh = ? for update"), {serial});

    CResult results[2];
    std::vector<std::function<void()>> jobs;
    for (int u = 0; u < 2; ++u) {
        jobs.push_back([this, u, serial, &results]() {
            CDatabase db(m_book.params());
            const QString user = u ? QStringLiteral("李四") : QStringLiteral("王五");
            Form f(db, QStringLiteral("其他入库单"), context(user));
            results[u] = f.service().audit(serial);
        });
    }
    std::thread auditors([&]() { runTogether(jobs); });
    const bool bothWaiting = waitForLockWaiters(2);
    holder.rollback();
    auditors.join();
    QVERIFY(bothWaiting);

    QCOMPARE(int(results[0].ok) + int(results[1].ok), 1);
    const CResult &refused = results[0].ok ? results[1] : results[0];
    QCOMPARE(refused.message, QStringLiteral("该单已处于审核状态,不需取消审核!"));
    QCOMPARE(m_book.db().scalar("select kcrkd1_shr from kcrkd1").toString(),
             results[0].ok ? QStringLiteral("王五") : QStringLiteral("李四"));
    QCOMPARE(onHand(m_book.db(), "M01"), QStringLiteral("5.00"));
}

void tst_CBillConcurrency::concurrentIssuesNeverDriveStockBelowZero_data()
{
    QTest::addColumn<QString>("onHand");      // received before, per warehouse
    QTest::addColumn<QStringList>("issues");  // the warehouse and quantity of each
    QTest::addColumn<int>("succeeding");
    QTest::addColumn<QString>("stockAfter");
    QTest::newRow("two issues of 6") << "原料仓=10" << QStringList(2, "原料仓=6") << 1 << "原料仓=4.00";
    QTest::newRow("four issues of 3") << "原料仓=10" << QStringList(4, "原料仓=3") << 3 << "原料仓=1.00";
    QTest::newRow("two warehouses, each issue within its own")
        << "原料仓=5;成品仓=5" << QStringList{"原料仓=5", "成品仓=5"} << 2 << "原料仓=0.00;成品仓=0.00";
    QTest::newRow("the last units of one warehouse while another holds stock")
        << "原料仓=5;成品仓=100" << QStringList(2, "原料仓=5") << 1 << "原料仓=0.00;成品仓=100.00";
}

void tst_CBillConcurrency::concurrentIssuesNeverDriveStockBelowZero()
{
    QV_REQUIRE_DB();
    QFETCH(QString, onHand);
    QFETCH(QStringList, issues);
    QFETCH(int, succeeding);
    QFETCH(QString, stockAfter);
    CDatabase &db = m_book.db();
    QStringList warehouses;
    for (const QString &stock : onHand.split(QLatin1Char(';'))) {
        const QStringList parts = stock.split(QLatin1Char('='));
        warehouses << parts.at(0);
        const int receipt = saveDocument(db, QStringLiteral("其他入库单"),
                                         QStringLiteral("物料编号=M01;数量=") + parts.at(1), parts.at(0));
        QVERIFY(receipt > 0);
        QVERIFY(Form(db, QStringLiteral("其他入库单")).service().audit(receipt).ok);
    }
    QList<int> serials;
    for (int i = 0; i < issues.size(); ++i) {
        // sales and other issues share one header table: the guard tells them apart by type
        const QStringList parts = issues.at(i).split(QLatin1Char('='));
        serials << saveDocument(db, i % 2 ? QStringLiteral("其他出库单") : QStringLiteral("领料出库单"),
                                QStringLiteral("物料编号=M01;数量=") + parts.at(1), parts.at(0));
        QVERIFY(serials.last() > 0);
    }
    // a third session holds the material: every auditor waits there, or on a balance row (material and
    // warehouse) that another auditor has written
    CDatabase holder(db.params());
    holder.begin();
    holder.lockKeys({CDbLockKey{CDbLockKey::Material, QStringLiteral("M01")}});

    std::vector<CResult> results(issues.size());
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < issues.size(); ++i) {
        jobs.push_back([this, i, &serials, &results]() {
            CDatabase own(m_book.params());
            Form f(own, i % 2 ? QStringLiteral("其他出库单") : QStringLiteral("领料出库单"));
            results[i] = f.service().audit(serials.at(i));
        });
    }
    std::thread auditors([&]() { runTogether(jobs); });
    const bool allWaiting = waitForLockWaiters(int(issues.size()));
    holder.rollback();
    auditors.join();
    QVERIFY(allWaiting);

    int ok = 0;
    for (const CResult &r : results) {
        if (r.ok) {
            ++ok;
        } else {
            QCOMPARE(r.message, QStringLiteral("当前出现负库存，操作将被取消"));
            // a refusal the form shows as a notice, not a failure of the system
            QVERIFY(!r.failure);
        }
    }
    QCOMPARE(ok, succeeding);
    QCOMPARE(onHandIn(db, QStringLiteral("M01"), warehouses), stockAfter);
    QCOMPARE(count(db, "select count(*) from kcckd1 where kcckd1_shbz <> 0"), succeeding);
}

void tst_CBillConcurrency::editSavedAfterAnotherUserAuditedIsRefused()
{
    QV_REQUIRE_DB();
    CDatabase &mine = m_book.db();
    const int serial = saveDocument(mine, QStringLiteral("采购订单"), QStringLiteral("物料编号=M01;数量=5"));
    Form editor(mine, QStringLiteral("采购订单"));
    QVERIFY(editor.load(serial));
    QVERIFY(editor.service().canEdit(serial).ok);
    editor.setLine(1, QStringLiteral("数量=50"));
    editor.setLine(2, QStringLiteral("物料编号=M02;数量=1"));

    CDatabase theirs(m_book.params());
    Form auditor(theirs, QStringLiteral("采购订单"), context(QStringLiteral("李四")));
    QVERIFY(auditor.service().audit(serial).ok);

    const auto saved = editor.saveEdit(serial);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.message, QStringLiteral("该单已审核,操作被取消!"));
    QCOMPARE(mine.scalar("select cgdd2_sl::numeric(18,2)::text from cgdd2").toString(), QStringLiteral("5.00"));
    QCOMPARE(count(mine, "select count(*) from cgdd2"), 1);
    QCOMPARE(mine.scalar("select cgdd1_shr from cgdd1").toString(), QStringLiteral("李四"));
}

void tst_CBillConcurrency::linesDeletedWhileAnotherAuditsNeverLeaveAnEmptyDocument()
{
    QV_REQUIRE_DB();
    constexpr int kDocuments = 30;
    CDatabase &db = m_book.db();
    QList<int> serials;
    for (int i = 0; i < kDocuments; ++i) {
        Form f(db, QStringLiteral("其他入库单"));
        f.startNew();
        f.setLine(1, QStringLiteral("物料编号=M01;数量=1"));
        f.setLine(2, QStringLiteral("物料编号=M02;数量=1"));
        const auto saved = f.saveNew();
        QVERIFY2(saved.ok, qPrintable(saved.message));
        serials << saved.value.serial;
    }
    // one user deletes every line of each document in turn, the other audits them from the last
    // one back, so they meet half-way and each finds documents the other has been through
    QStringList deleterRefusals;
    QStringList auditorRefusals;
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&]() {
        CDatabase own(m_book.params());
        Form f(own, QStringLiteral("其他入库单"));
        // 编辑, 删除分录 of the first line and 保存, until the document refuses
        for (int serial : std::as_const(serials)) {
            for (;;) {
                if (!f.load(serial)) {
                    deleterRefusals << QStringLiteral("not loaded");
                    break;
                }
                f.removeLine(1);
                const auto r = f.saveEdit(serial);
                if (!r.ok) {
                    deleterRefusals << r.message;
                    break;
                }
            }
        }
    });
    jobs.push_back([&]() {
        CDatabase own(m_book.params());
        Form f(own, QStringLiteral("其他入库单"), context(QStringLiteral("李四")));
        // the first document is the deleter's alone: however the two are scheduled, it reaches the
        // last line there at least
        for (auto it = serials.crbegin(); it != std::prev(serials.crend()); ++it) {
            const CResult r = f.service().audit(*it);
            if (!r.ok) {
                auditorRefusals << r.message;
            }
        }
    });
    runTogether(jobs);

    QVERIFY2(auditorRefusals.isEmpty(), qPrintable(auditorRefusals.join(QLatin1Char('\n'))));
    QCOMPARE(count(db, "select count(*) from kcrkd1 where kcrkd1_shbz <> 0 and not exists "
                       "(select 1 from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)"),
             0);
    QCOMPARE(count(db, "select count(*) from kcrkd1 where kcrkd1_shbz <> 0"), kDocuments - 1);
    QCOMPARE(count(db, "select count(*) from kcrkd1 where not exists "
                       "(select 1 from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)"),
             0);
    // every document refused the deleter once: at its last line, or at its first once audited
    QCOMPARE(deleterRefusals.size(), kDocuments);
    for (const QString &m : std::as_const(deleterRefusals)) {
        QVERIFY2(m == QStringLiteral("分录不能为空!") || m == QStringLiteral("该单已审核,操作被取消!"), qPrintable(m));
    }
    QVERIFY(deleterRefusals.contains(QStringLiteral("分录不能为空!")));
}

// A line taken off the form goes with the save's commit, not before: while the save waits on a
// line another user holds, a third user still sees the removed line.
void tst_CBillConcurrency::removedLineStaysUntilTheSaveCommits()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    Form setup(db, QStringLiteral("其他入库单"));
    const int serial =
        setup.saveDocument({}, {QStringLiteral("物料编号=M01;数量=5"), QStringLiteral("物料编号=M02;数量=1")});
    QVERIFY(serial > 0);
    const QString removed = QStringLiteral("select count(*) from kcrkd2 where kcrkd2_lsbh = ? and kcrkd2_wlbh = 'M01'");

    CDatabase mine(m_book.params());
    Form editor(mine, QStringLiteral("其他入库单"));
    QVERIFY(editor.load(serial));
    editor.removeLine(1);
    editor.setLine(1, QStringLiteral("数量=2"));
    QCOMPARE(count(db, removed, {serial}), 1);

    CDatabase theirs(m_book.params());
    theirs.begin();
    theirs.query(QStringLiteral("select 1 from kcrkd2 where kcrkd2_lsbh = ? and kcrkd2_wlbh = 'M02' for update"),
                 {serial});
    CResultOf<CBillService::Saved> saved = CResultOf<CBillService::Saved>::failed(QStringLiteral("not run"));
    std::thread saver([&]() { saved = editor.saveEdit(serial); });
    const bool waited = LockRace::waitForLockWaiter(db);
    // the save has deleted the line in its transaction and waits at the kept one
    const int seenMeanwhile = count(db, removed, {serial});
    theirs.commit();
    saver.join();
    QVERIFY(waited);
    QCOMPARE(seenMeanwhile, 1);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(count(db, removed, {serial}), 0);
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(kcrkd2_wlbh || '=' || kcrkd2_sssl::numeric(18,0), ',') "
                                      "from kcrkd2 where kcrkd2_lsbh = ?"),
                       {serial})
                 .toString(),
             QStringLiteral("M02=2"));
}

void tst_CBillConcurrency::auditsWaitForAPeriodCloseAndFollowIt_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("unaudit"); // the document is audited first, and the second user takes it back
    const QString stock = QStringLiteral("物料编号=M01;数量=5");
    const QString money = QStringLiteral("支出项目=材料款;金额=10");
    QTest::newRow("stock audit") << "其他入库单" << stock << false;
    QTest::newRow("stock unaudit") << "其他入库单" << stock << true;
    QTest::newRow("money audit") << "应付款单" << money << false;
    QTest::newRow("money unaudit") << "应付款单" << money << true;
}

// One user closes period 05 (the book row locked as a close does, the period moved) while another
// audits or unaudits a document dated in it: the second waits for the close and then refuses, so
// nothing is committed into a closed period.
void tst_CBillConcurrency::auditsWaitForAPeriodCloseAndFollowIt()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, line);
    QFETCH(bool, unaudit);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) "
                              "values ('005', '03', '材料款') on conflict do nothing"));
    const int serial = saveDocument(db, form, line);
    QVERIFY(serial > 0);
    Form mine(db, form);
    if (unaudit) {
        QVERIFY(mine.service().audit(serial).ok);
    }
    const QString head = mine.service().type().headTable.toLower();

    CDatabase closer(m_book.params());
    closer.begin();
    closer.execute(QStringLiteral("lock table lsztxx in exclusive mode"));
    closer.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6"));
    CResult result;
    const bool waited = LockRace::commitWhileWaiting(closer, db, [&]() {
        CDatabase own(m_book.params());
        Form f(own, form, context(QStringLiteral("李四")));
        result = unaudit ? f.service().unaudit(serial) : f.service().audit(serial);
    });
    db.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 5"));

    QVERIFY(waited);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("当前日期不属于本会计期,操作被取消。"
                                             "单据日期 2024.05.10 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内。"));
    QCOMPARE(count(db, QStringLiteral("select count(*) from %1 where %1_lsbh = ? and %1_shbz <> 0").arg(head), {serial}),
             unaudit ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_CBillConcurrency)
#include "tst_CBillConcurrency.moc"
