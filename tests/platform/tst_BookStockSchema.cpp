#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QtTest>

// The stock and order document tables of a fresh book, the movements they show in V_BALL, the
// audit hook prd_djsh and the negative-stock guard.
class tst_BookStockSchema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void movementsOfEachType_data();
    void movementsOfEachType();
    void movementSerialIsAnInteger();
    void auditHook_data();
    void auditHook();
    void negativeStockGuard_data();
    void negativeStockGuard();
    void badRowsAreRefused_data();
    void badRowsAreRefused();
    void deletedHeaderTakesItsLines();

private:
    // Runs the statements in a transaction that is rolled back; returns the server's message of the
    // first failure, or "" when all ran.
    QString tryInTransaction(const QStringList &statements);
    CTestBook m_book;
};

namespace {
// Every document has serial 1 in its own header table; the receipt is audited with the old "-1".
const char kDocuments[] = R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz, kcrkd1_qcbz)
    values (1, 'CR0000001', 'A2', '20260105', 'W1', -1, -1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je, kcrkd2_hsje)
    values (1, 1, 'M1', 10, 2, 5, 50, 58.5);
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_ckcbh)
    values (1, 'XC0000001', 'B2', '20260106', 'W1');
insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_xsje, kcckd2_dj, kcckd2_je)
    values (1, 1, 'M1', 3, 1, 100, 5, 15);
insert into kcykd1 (kcykd1_lsbh, kcykd1_sjdh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_ckcbh, kcykd1_rkcbh)
    values (1, 'DB0000001', 'D1', '20260107', 'W1', 'W2');
insert into kcykd2 (kcykd2_lsbh, kcykd2_flh, kcykd2_wlbh, kcykd2_sl, kcykd2_fsl, kcykd2_dj, kcykd2_je)
    values (1, 1, 'M1', 4, 0, 5, 20);
insert into kcyxd1 (kcyxd1_lsbh, kcyxd1_sjdh, kcyxd1_pjlx, kcyxd1_ywrq, kcyxd1_ckcbh, kcyxd1_rkcbh)
    values (1, 'XZ0000001', 'D4', '20260108', 'W1', 'W2');
insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_flh, kcyxd2_wlbh, kcyxd2_sl, kcyxd2_je, kcyxd2_flzt)
    values (1, 1, 'M1', 2, 10, -1), (1, 2, 'M2', 1, 10, 1);
insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq) values (1, 'CD0000001', 'C1', '20260104');
insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_sl) values (1, 1, 'M1', 50);
)";

const QString kNegative = QStringLiteral("当前出现负库存，操作将被取消");
} // namespace

void tst_BookStockSchema::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookstock"));
    m_book.db().executeScript(QString::fromUtf8(kDocuments));
}

void tst_BookStockSchema::cleanupTestCase()
{
    m_book.drop();
}

QString tst_BookStockSchema::tryInTransaction(const QStringList &statements)
{
    CDatabase &db = m_book.db();
    db.begin();
    QString message;
    try {
        for (const QString &sql : statements) {
            db.execute(sql);
        }
    } catch (const CDbError &e) {
        message = e.userText();
        if (message.isEmpty()) {
            message = QStringLiteral("(failed without text)");
        }
    }
    db.rollback();
    return message;
}

void tst_BookStockSchema::movementsOfEachType_data()
{
    // warehouse:material:flag:quantity:aux:price:amount:audited:opening, ordered by flag, material
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("rows");
    QTest::newRow("receipt in, old flags read as 1") << "A2" << "W1:M1:1:10:2:5:50:1:1";
    QTest::newRow("issue out at cost, unaudited") << "B2" << "W1:M1:-1:3:1:5:15:0:0";
    QTest::newRow("transfer out and in") << "D1" << "W1:M1:-1:4:0:5:20:0:0 W2:M1:1:4:0:5:20:0:0";
    QTest::newRow("conversion by line state") << "D4" << "W1:M1:-1:2:0:?:10:0:0 W2:M2:1:1:0:?:10:0:0";
    QTest::newRow("orders move no stock") << "C1" << "";
}

void tst_BookStockSchema::movementsOfEachType()
{
    QFETCH(QString, type);
    QFETCH(QString, rows);
    const QString got =
        m_book.db()
            .scalar(QStringLiteral(
                        "select coalesce(string_agg(concat_ws(':', ff_ckbh, ff_wlbh, ff_flag, trim_scale(ff_sl), "
                        "trim_scale(ff_fsl), coalesce(trim_scale(ff_dj)::text, chr(63)), trim_scale(ff_je), "
                        "ff_shbz, ff_qcbz), ' ' order by ff_flag, ff_wlbh), '') "
                        "from v_ball where ff_pjlx = ? and ff_lsbh = 1"),
                    {type})
            .toString();
    QCOMPARE(got, rows);
}

void tst_BookStockSchema::movementSerialIsAnInteger()
{
    const QString type = m_book.db()
                             .scalar(QStringLiteral("select data_type from information_schema.columns "
                                                    "where table_name = 'v_ball' and column_name = 'ff_lsbh'"))
                             .toString();
    QCOMPARE(type, QStringLiteral("integer"));
}

void tst_BookStockSchema::auditHook_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("refusal"); // "" when accepted, "*" for any refusal
    const QStringList none;
    const QString missing = QStringLiteral("当前指向的单据已不存在!");
    QTest::newRow("audited receipt, audit") << none << "select prd_djsh('A2', 1, 1)" << "";
    QTest::newRow("unaudited issue, unaudit") << none << "select prd_djsh('B2', 1, 0)" << "";
    QTest::newRow("conversion audited now")
        << QStringList{"update kcyxd1 set kcyxd1_shbz = 1"} << "select prd_djsh('D4', 1, 1)" << "";
    QTest::newRow("order") << none << "select prd_djsh('C1', 1, 0)" << "";
    QTest::newRow("audited receipt, unaudit") << none << "select prd_djsh('A2', 1, 0)" << "*";
    QTest::newRow("unaudited issue, audit") << none << "select prd_djsh('B2', 1, 1)" << "*";
    QTest::newRow("unknown type") << none << "select prd_djsh('Z9', 1, 1)" << "*";
    QTest::newRow("empty type") << none << "select prd_djsh('', 1, 1)" << "*";
    QTest::newRow("type without tables here") << none << "select prd_djsh('W1', 1, 1)" << "*";
    QTest::newRow("missing serial") << none << "select prd_djsh('A2', 99, 1)" << missing;
    QTest::newRow("serial of another type") << none << "select prd_djsh('A4', 1, 1)" << missing;
    QTest::newRow("deleted document")
        << QStringList{"delete from kcckd1 where kcckd1_lsbh = 1"} << "select prd_djsh('B2', 1, 0)" << missing;
}

void tst_BookStockSchema::auditHook()
{
    QFETCH(QStringList, before);
    QFETCH(QString, call);
    QFETCH(QString, refusal);
    const QString got = tryInTransaction(before + QStringList{call});
    if (refusal == QLatin1String("*")) {
        QVERIFY2(!got.isEmpty(), qPrintable(call));
    } else {
        QCOMPARE(got, refusal);
    }
}

void tst_BookStockSchema::negativeStockGuard_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("result"); // the refusal, or "" when the guard passes
    const QString auditIssue = QStringLiteral("update kcckd1 set kcckd1_shbz = 1");
    QTest::newRow("issue within stock") << QStringList{auditIssue} << "B2" << "";
    QTest::newRow("issue beyond stock")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_sfsl = 11"} << "B2" << kNegative;
    QTest::newRow("aux quantity beyond stock")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_fsfsl = 3"} << "B2" << kNegative;
    QTest::newRow("whole stock issued") << QStringList{auditIssue, "update kcckd2 set kcckd2_sfsl = 10"} << "B2" << "";
    QTest::newRow("other batch has no stock")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_pch = 'P2'"} << "B2" << kNegative;
    QTest::newRow("other feature has no stock")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_mbbh = 'F2'"} << "B2" << kNegative;
    // the receipt brought 10 into W1 and the transfer takes 4 of them to W2: each warehouse holds its own
    const QString auditTransfer = QStringLiteral("update kcykd1 set kcykd1_shbz = 1");
    QTest::newRow("stock elsewhere does not count")
        << QStringList{auditIssue, auditTransfer, "update kcckd2 set kcckd2_sfsl = 8"} << "B2" << kNegative;
    QTest::newRow("issue of what the transfer left")
        << QStringList{auditIssue, auditTransfer, "update kcckd2 set kcckd2_sfsl = 6"} << "B2" << "";
    QTest::newRow("issue from the warehouse the transfer filled")
        << QStringList{auditTransfer, "update kcckd1 set kcckd1_shbz = 1, kcckd1_ckcbh = 'W2'",
                       "update kcckd2 set kcckd2_sfsl = 4, kcckd2_fsfsl = 0"}
        << "B2" << "";
    QTest::newRow("transfer beyond the issuing warehouse")
        << QStringList{auditIssue, auditTransfer, "update kcykd2 set kcykd2_sl = 8"} << "D1" << kNegative;
    QTest::newRow("unaudited issue needs no stock")
        << QStringList{"update kcckd2 set kcckd2_sfsl = 11"} << "B2" << "";
    QTest::newRow("unaudited receipt leaves an audited issue bare")
        << QStringList{auditIssue, "update kcrkd1 set kcrkd1_shbz = 0"} << "A2" << kNegative;
    QTest::newRow("receipt without earlier movement") << QStringList{} << "A2" << "";
    QTest::newRow("conversion takes what is there")
        << QStringList{"update kcyxd1 set kcyxd1_shbz = 1"} << "D4" << "";
    QTest::newRow("conversion beyond stock")
        << QStringList{"update kcyxd1 set kcyxd1_shbz = 1", "update kcyxd2 set kcyxd2_sl = 12 where kcyxd2_flh = 1"}
        << "D4" << kNegative;
    // serial 1 of the issue table holds a bare material; the receipt's check must not see it
    QTest::newRow("same serial in another table is not checked")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_wlbh = 'M9'"} << "A2" << "";
    QTest::newRow("the bare material itself")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_wlbh = 'M9'"} << "B2" << kNegative;
    QTest::newRow("an opening receipt brings no stock")
        << QStringList{auditIssue, "update kcrkd1 set kcrkd1_qcbz = 1"} << "B2" << kNegative;
    QTest::newRow("an opening issue takes none")
        << QStringList{auditIssue, "update kcckd2 set kcckd2_sfsl = 11", "update kcckd1 set kcckd1_qcbz = 1"} << "B2"
        << "";
}

void tst_BookStockSchema::negativeStockGuard()
{
    QFETCH(QStringList, change);
    QFETCH(QString, type);
    QFETCH(QString, result);
    CDatabase &db = m_book.db();
    db.begin();
    QString got;
    try {
        // the fixture's receipt is an opening document, which moves no stock: here it is a current one
        db.execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 0"));
        for (const QString &sql : change) {
            db.execute(sql);
        }
        db.execute(QStringLiteral("select qv_check_negative_stock(?, 1)"), {type});
    } catch (const CDbError &e) {
        got = e.userText();
    }
    db.rollback();
    QCOMPARE(got, result);
}

void tst_BookStockSchema::badRowsAreRefused_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("sqlState");
    const QString unique = QStringLiteral("23505");
    const QString check = QStringLiteral("23514");
    const QString notNull = QStringLiteral("23502");
    const QString foreign = QStringLiteral("23503");
    QTest::newRow("document number twice")
        << QStringList{"insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq) "
                       "values (2, 'CR0000001', 'A4', '20260105')"}
        << unique;
    QTest::newRow("number twice in an order table")
        << QStringList{"insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq) "
                       "values (2, 'CD0000001', 'C1', '20260105')"}
        << unique;
    QTest::newRow("documents without number")
        << QStringList{"insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq) values (2, 'A2', '20260105')",
                       "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq) values (3, 'A2', '20260105')"}
        << QString();
    QTest::newRow("serial twice")
        << QStringList{"insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq) values (1, 'B4', '20260105')"}
        << unique;
    QTest::newRow("no real day")
        << QStringList{"insert into kcykd1 (kcykd1_lsbh, kcykd1_pjlx, kcykd1_ywrq) values (2, 'D1', '20260230')"}
        << check;
    QTest::newRow("dotted date")
        << QStringList{"insert into xsdd1 (xsdd1_lsbh, xsdd1_pjlx, xsdd1_ywrq) values (2, 'C2', '2026.1.5')"}
        << check;
    QTest::newRow("no type") << QStringList{"insert into kcyxd1 (kcyxd1_lsbh, kcyxd1_ywrq) values (2, '20260105')"}
                             << notNull;
    QTest::newRow("conversion line without state")
        << QStringList{"insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_wlbh, kcyxd2_sl) values (1, 'M1', 1)"} << notNull;
    QTest::newRow("conversion line state 0")
        << QStringList{"insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_wlbh, kcyxd2_sl, kcyxd2_flzt) values (1, 'M1', 1, 0)"}
        << check;
    QTest::newRow("line without header")
        << QStringList{"insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh) values (7, 'M1')"} << foreign;
    QTest::newRow("line with its own key")
        << QStringList{"insert into kcrkd2 (kcrkd2_id, kcrkd2_lsbh, kcrkd2_wlbh) values (100, 1, 'M1')"}
        << QStringLiteral("428C9");
    QTest::newRow("warehouse name twice")
        << QStringList{"insert into lsckzd values ('01', '主仓库')", "insert into lsckzd values ('02', '主仓库')"}
        << unique;
    QTest::newRow("employee name twice")
        << QStringList{"insert into lszyzd values ('01', '张三')", "insert into lszyzd values ('02', '张三')"}
        << unique;
    QTest::newRow("unit name twice")
        << QStringList{"insert into lsjldw values ('01', '个')", "insert into lsjldw values ('02', '个')"} << unique;
    QTest::newRow("partner name twice")
        << QStringList{"insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('01', '甲公司'), ('02', '甲公司')"}
        << unique;
    QTest::newRow("feature name twice")
        << QStringList{"insert into lsmb (lsmb_mbbh, lsmb_mbmc) values ('01', '红'), ('02', '红')"} << unique;
    QTest::newRow("department name twice")
        << QStringList{"insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '销售部'), ('02', '销售部')"}
        << unique;
    QTest::newRow("unnamed partners")
        << QStringList{"insert into zwdwzd (zwdwzd_dwbh) values ('01'), ('02')"} << QString();
    QTest::newRow("unnamed warehouse") << QStringList{"insert into lsckzd values ('01', '')"} << check;
}

void tst_BookStockSchema::badRowsAreRefused()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, sqlState);
    CDatabase &db = m_book.db();
    db.begin();
    QString state;
    try {
        for (const QString &sql : statements) {
            db.execute(sql);
        }
    } catch (const CDbError &e) {
        state = e.sqlState();
    }
    db.rollback();
    QCOMPARE(state, sqlState);
}

void tst_BookStockSchema::deletedHeaderTakesItsLines()
{
    CDatabase &db = m_book.db();
    db.begin();
    const int deleted = db.execute(QStringLiteral("delete from kcyxd1 where kcyxd1_lsbh = 1"));
    const qlonglong lines = db.scalar(QStringLiteral("select count(*) from kcyxd2")).toLongLong();
    const qlonglong others = db.scalar(QStringLiteral("select count(*) from kcrkd2")).toLongLong();
    db.rollback();
    QCOMPARE(deleted, 1);
    QCOMPARE(lines, 0);
    QCOMPARE(others, 1);
}

QTEST_GUILESS_MAIN(tst_BookStockSchema)
#include "tst_BookStockSchema.moc"
