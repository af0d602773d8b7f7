#include "CCodeNumbering.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTestBook.h"

#include <QtTest>

// The one numbering rule of the numbered lists on a real book, and the account of a taken code.
class tst_CCodeNumbering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nextCodeReadsTheLargestNumber_data();
    void nextCodeReadsTheLargestNumber();
    void clashTellsWhichValueIsTaken_data();
    void clashTellsWhichValueIsTaken();
    void highestCodeReadsTheNumericIndex_data();
    void highestCodeReadsTheNumericIndex();

private:
    CTestBook m_book;
};

void tst_CCodeNumbering::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_codes"));
}

void tst_CCodeNumbering::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral("delete from lsckzd;"));
}

void tst_CCodeNumbering::nextCodeReadsTheLargestNumber_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QStringList() << "001";
    QTest::newRow("009 to 010, not by text") << QStringList{"009", "1", "08"} << "010";
    QTest::newRow("999 widens") << QStringList{"999", "998"} << "1000";
    QTest::newRow("after 1000, not back to 1000") << QStringList{"999", "1000"} << "1001";
    QTest::newRow("codes with other characters do not count") << QStringList{"A99", "12X", "005", "-7", " 9"} << "006";
    QTest::newRow("beyond fifteen digits does not count") << QStringList{"1234567890123456", "042"} << "043";
}

void tst_CCodeNumbering::nextCodeReadsTheLargestNumber()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, next);
    for (const QString &code : std::as_const(codes)) {
        m_book.db().execute(QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values (?, ?)"),
                            {code, QStringLiteral("仓") + code});
    }
    QCOMPARE(CCodeNumbering::nextCode(m_book.db(), QStringLiteral("lsckzd"), QStringLiteral("lsckzd_bh")), next);
}

void tst_CCodeNumbering::clashTellsWhichValueIsTaken_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("codeTaken");
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("code taken") << "001"
                                << "乙仓" << true << "003"
                                << "编号 001 已被占用,已改为 003,请再次保存。";
    QTest::newRow("name taken") << "005"
                                << "甲仓" << false << ""
                                << "名称重复!";
    QTest::newRow("neither any more") << "005"
                                      << "丙仓" << false << ""
                                      << "server text";
}

void tst_CCodeNumbering::clashTellsWhichValueIsTaken()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    m_book.db().executeScript(
        QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('001', '甲仓'), ('002', '丁仓');"));
    const CCodeNumbering::Clash c =
        CCodeNumbering::clash(m_book.db(), QStringLiteral("lsckzd"), QStringLiteral("lsckzd_bh"),
                              QStringLiteral("lsckzd_mc"), code, name, QStringLiteral("server text"));
    QTEST(c.codeTaken, "codeTaken");
    QTEST(c.newCode, "newCode");
    QTEST(c.message, "message");
}

void tst_CCodeNumbering::highestCodeReadsTheNumericIndex_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("index");
    QTest::newRow("auxiliary data") << "lsfzzlzd"
                                    << "lsfzzlzd_bh"
                                    << "lsfzzlzd_bh_num_idx";
    QTest::newRow("code tables") << "lsmb"
                                 << "lsmb_mbbh"
                                 << "lsmb_mbbh_num_idx";
    QTest::newRow("warehouses") << "lsckzd"
                                << "lsckzd_bh"
                                << "lsckzd_bh_num_idx";
    QTest::newRow("units") << "lsjldw"
                           << "lsjldw_bh"
                           << "lsjldw_bh_num_idx";
}

void tst_CCodeNumbering::highestCodeReadsTheNumericIndex()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, index);
    CDatabase &db = m_book.db();
    db.begin();
    // an empty table is read fastest without any index; ask what the planner can use
    db.execute(QStringLiteral("set local enable_seqscan = off"));
    CRecordset rs = db.query(QStringLiteral("explain select coalesce(max((%2)::bigint), 0) from %1\n"
                                            " where %2 ~ '^[0-9]{1,15}$'")
                                 .arg(table, column));
    QString plan;
    while (rs.next()) {
        plan += rs.text(0) + QLatin1Char('\n');
    }
    db.rollback();
    QVERIFY2(plan.contains(index), qPrintable(plan));
}

QTEST_GUILESS_MAIN(tst_CCodeNumbering)
#include "tst_CCodeNumbering.moc"
