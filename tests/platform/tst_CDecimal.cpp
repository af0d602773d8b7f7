#include "CDatabase.h"
#include "CDecimal.h"
#include "CTestBook.h"

#include <QtTest>

#include <limits>
#include <stdexcept>

// QCOMPARE prints both values on a mismatch.
char *toString(const CDecimal &d)
{
    return QTest::toString(d.toString());
}

namespace {
CDecimal dec(const char *text)
{
    bool ok = false;
    const CDecimal d = CDecimal::fromString(QString::fromLatin1(text), &ok);
    if (!ok) {
        qFatal("bad decimal literal in the test: %s", text);
    }
    return d;
}
} // namespace

// The exact decimal: reading and writing numeric text, rounding half away from zero, exact
// arithmetic up to its range, and sums that match the server's to the last digit.
class tst_CDecimal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void parse_data();
    void parse();
    void roundsHalfAwayFromZero_data();
    void roundsHalfAwayFromZero();
    void writesTheGivenDecimals_data();
    void writesTheGivenDecimals();

    void additionIsExact();
    void productIsRoundedOnce_data();
    void productIsRoundedOnce();
    void largestOperandsMultiplyExactly();
    void resultsBeyondTheRangeThrow();
    void division_data();
    void division();
    void divisionByZeroIsReported();
    void comparesByValue();

    void variantsCarryTextNotDoubles();
    void doublesOnlyThroughNamedCalls_data();
    void doublesOnlyThroughNamedCalls();
    void toDoubleGivesTheNearestDouble();

    void sumOfManyRowsMatchesTheServer();
    void boundValueReachesTheServerExactly();

private:
    CTestBook m_book;
};

void tst_CDecimal::initTestCase()
{
    if (CTestBook::haveServer()) {
        m_book.create(QStringLiteral("tst_cdecimal"));
    }
}

void tst_CDecimal::cleanupTestCase()
{
    m_book.drop();
}

void tst_CDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("plain");
    QTest::newRow("numeric(18,6) text") << "-12345678901.123456" << true << "-12345678901.123456";
    QTest::newRow("trailing zeros") << "0.30" << true << "0.3";
    QTest::newRow("all decimals zero") << "3.000000" << true << "3";
    QTest::newRow("plus sign") << "+1.5" << true << "1.5";
    QTest::newRow("blanks around") << " 2 \t" << true << "2";
    QTest::newRow("no integer digits") << "-.5" << true << "-0.5";
    QTest::newRow("no decimal digits") << "5." << true << "5";
    QTest::newRow("minus zero") << "-0.000" << true << "0";
    QTest::newRow("leading zeros") << "000123.4500" << true << "123.45";
    QTest::newRow("smallest step") << "-0.000000000001" << true << "-0.000000000001";
    QTest::newRow("13th decimal rounds up") << "0.0000000000005" << true << "0.000000000001";
    QTest::newRow("13th decimal rounds down") << "0.00000000000049999" << true << "0";
    QTest::newRow("many decimals as avg() gives") << "-3.3333333333333333" << true << "-3.333333333333";
    QTest::newRow("largest") << "99999999999999999999999999.999999999999" << true
                             << "99999999999999999999999999.999999999999";
    QTest::newRow("27 integer digits") << "100000000000000000000000000" << false << "0";
    QTest::newRow("rounds beyond the range") << "99999999999999999999999999.9999999999995" << false << "0";
    QTest::newRow("exponent") << "1e3" << false << "0";
    QTest::newRow("empty") << "" << false << "0";
    QTest::newRow("blank") << "   " << false << "0";
    QTest::newRow("sign alone") << "-" << false << "0";
    QTest::newRow("point alone") << "." << false << "0";
    QTest::newRow("blank after sign") << "- 1" << false << "0";
    QTest::newRow("two points") << "1.2.3" << false << "0";
    QTest::newRow("group separator") << "1,000" << false << "0";
    QTest::newRow("trailing letter") << "12a" << false << "0";
    QTest::newRow("NaN") << "NaN" << false << "0";
    QTest::newRow("full-width digits") << "１２" << false << "0";
}

void tst_CDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, plain);
    bool parsed = !ok;
    const CDecimal d = CDecimal::fromString(text, &parsed);
    QCOMPARE(parsed, ok);
    QCOMPARE(d.toString(), plain);
    if (ok) {
        QCOMPARE(CDecimal::fromString(d.toString()), d); // the plain text reads back the same
    }
}

void tst_CDecimal::roundsHalfAwayFromZero_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2.675 (below the half as a double)") << "2.675" << 2 << "2.68";
    QTest::newRow("1.005 (below the half as a double)") << "1.005" << 2 << "1.01";
    QTest::newRow("negative half") << "-2.5" << 0 << "-3";
    QTest::newRow("positive half") << "0.5" << 0 << "1";
    QTest::newRow("small negative half") << "-0.005" << 2 << "-0.01";
    QTest::newRow("below the half") << "0.0049" << 2 << "0";
    QTest::newRow("just below the half") << "2.499999999999" << 0 << "2";
    QTest::newRow("carry through nines") << "9.9995" << 3 << "10";
    QTest::newRow("negative carry") << "-99.995" << 2 << "-100";
    QTest::newRow("already at fewer places") << "123.45" << 6 << "123.45";
    QTest::newRow("negative becomes zero") << "-0.004" << 2 << "0";
    QTest::newRow("places beyond 12 keep all") << "0.000000000001" << 20 << "0.000000000001";
}

void tst_CDecimal::roundsHalfAwayFromZero()
{
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(QString, expected);
    const CDecimal r = CDecimal::fromString(value).rounded(places);
    QCOMPARE(r.toString(), expected);
    QCOMPARE(r, CDecimal::fromString(expected));
}

void tst_CDecimal::writesTheGivenDecimals_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pads") << "1234.5" << 2 << "1234.50";
    QTest::newRow("zero") << "0" << 2 << "0.00";
    QTest::newRow("rounds") << "9.9995" << 3 << "10.000";
    QTest::newRow("no minus on a zero") << "-0.004" << 2 << "0.00";
    QTest::newRow("no decimals") << "-0.5" << 0 << "-1";
    QTest::newRow("negative count as none") << "7.25" << -1 << "7";
    QTest::newRow("more than held") << "1.5" << 14 << "1.50000000000000";
    QTest::newRow("largest rounded up") << "99999999999999999999999999.5" << 0 << "100000000000000000000000000";
}

void tst_CDecimal::writesTheGivenDecimals()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(CDecimal::fromString(value).toString(decimals), expected);
}

void tst_CDecimal::additionIsExact()
{
    QCOMPARE(dec("0.1") + dec("0.2"), dec("0.3"));
    CDecimal sum;
    for (int i = 0; i < 10; ++i) {
        sum += dec("0.1");
    }
    QCOMPARE(sum, CDecimal(1));
    QCOMPARE(dec("0.3") - dec("0.1") - dec("0.2"), CDecimal());
    QCOMPARE(dec("1") - dec("0.000000000001"), dec("0.999999999999"));
    // the largest numeric(18,2) amount a million times stays exact
    CDecimal big;
    for (int i = 0; i < 1000000; ++i) {
        big += dec("9999999999999999.99");
    }
    QCOMPARE(big.toString(), QStringLiteral("9999999999999999990000"));
}

void tst_CDecimal::productIsRoundedOnce_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("rounded");
    // 1.004999995 would become 1.005000 at six places and then 1.01: one rounding gives 1.00
    QTest::newRow("qty x price to an amount") << "200.999999"
                                              << "0.005"
                                              << "1.004999995" << 2 << "1";
    QTest::newRow("tax on an amount") << "1234.57"
                                      << "0.13"
                                      << "160.4941" << 2 << "160.49";
    QTest::newRow("negative quantity") << "-3"
                                       << "2.675"
                                       << "-8.025" << 2 << "-8.03";
    QTest::newRow("beyond 12 places rounds up") << "0.000001"
                                                << "0.0000005"
                                                << "0.000000000001" << 12 << "0.000000000001";
    QTest::newRow("beyond 12 places rounds down") << "-0.0000001"
                                                  << "0.000001"
                                                  << "0" << 12 << "0";
    QTest::newRow("1.1 squared") << "1.1"
                                 << "1.1"
                                 << "1.21" << 1 << "1.2";
}

void tst_CDecimal::productIsRoundedOnce()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    QFETCH(int, places);
    QFETCH(QString, rounded);
    const CDecimal p = CDecimal::fromString(a) * CDecimal::fromString(b);
    QCOMPARE(p.toString(), product);
    QCOMPARE(CDecimal::fromString(b) * CDecimal::fromString(a), p);
    QCOMPARE(p.rounded(places).toString(), rounded);
}

void tst_CDecimal::largestOperandsMultiplyExactly()
{
    const CDecimal qty = dec("999999999999.999999");
    QCOMPARE((qty * qty).toString(), QStringLiteral("999999999999999998000000.000000000001"));
    QCOMPARE((qty * -qty).toString(), QStringLiteral("-999999999999999998000000.000000000001"));
    const CDecimal amount = dec("9999999999999999.99");
    QCOMPARE((amount * dec("1000")).toString(), QStringLiteral("9999999999999999990"));
    const CDecimal tiny = dec("0.000001");
    QCOMPARE((qty * tiny).toString(), QStringLiteral("999999.999999999999"));
    QCOMPARE(CDecimal(std::numeric_limits<qint64>::min()).toString(), QStringLiteral("-9223372036854775808"));
}

void tst_CDecimal::resultsBeyondTheRangeThrow()
{
    const CDecimal largest = dec("99999999999999999999999999.999999999999");
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, largest + dec("0.000000000001"));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, -largest - dec("0.000000000001"));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, dec("9999999999999999.99") * dec("999999999999.999999"));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, largest.rounded(0));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, largest / dec("0.5"));
    CDecimal sum = largest;
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, sum += CDecimal(1));
    QCOMPARE(sum, largest); // a failed step leaves the running total alone
    sum -= largest;
    QVERIFY(sum.isZero());
}

void tst_CDecimal::division_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("quotient");
    QTest::newRow("1/3 at 6") << "1"
                              << "3" << 6 << "0.333333";
    QTest::newRow("2/3 rounds up") << "2"
                                   << "3" << 6 << "0.666667";
    QTest::newRow("-2/3 rounds away") << "-2"
                                      << "3" << 6 << "-0.666667";
    QTest::newRow("2/-3 rounds away") << "2"
                                      << "-3" << 6 << "-0.666667";
    QTest::newRow("1/3 at 12") << "1"
                               << "3" << 12 << "0.333333333333";
    QTest::newRow("half at 0") << "10"
                               << "4" << 0 << "3";
    QTest::newRow("negative half at 0") << "-10"
                                        << "4" << 0 << "-3";
    QTest::newRow("0.125 at 2") << "1"
                                << "8" << 2 << "0.13";
    // at 12 places 0.1249999999995 would round up to ...5 and then to 0.13: rounded once it is 0.12
    QTest::newRow("rounded once") << "0.2499999999990"
                                  << "2" << 2 << "0.12";
    QTest::newRow("unit price from amount") << "100.00"
                                            << "3.000" << 6 << "33.333333";
    QTest::newRow("exact large") << "12345678901234567890.123456"
                                 << "3" << 6 << "4115226300411522630.041152";
    QTest::newRow("largest by itself") << "99999999999999999999999999"
                                       << "99999999999999999999999999" << 12 << "1";
    QTest::newRow("by the smallest step") << "1"
                                          << "0.000000000001" << 12 << "1000000000000";
    QTest::newRow("places beyond 12 taken as 12") << "2"
                                                  << "3" << 30 << "0.666666666667";
}

void tst_CDecimal::division()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, places);
    QFETCH(QString, quotient);
    bool ok = false;
    QCOMPARE(CDecimal::fromString(a).divided(CDecimal::fromString(b), places, &ok).toString(), quotient);
    QVERIFY(ok);
    if (places >= CDecimal::kScale) {
        QCOMPARE((CDecimal::fromString(a) / CDecimal::fromString(b)).toString(), quotient);
    }
}

void tst_CDecimal::divisionByZeroIsReported()
{
    bool ok = true;
    QCOMPARE(dec("5").divided(CDecimal(), 2, &ok), CDecimal());
    QVERIFY(!ok);
    QVERIFY_THROWS_EXCEPTION(std::domain_error, dec("5") / CDecimal());
    QVERIFY_THROWS_EXCEPTION(std::domain_error, CDecimal() / dec("0.000"));
}

void tst_CDecimal::comparesByValue()
{
    QCOMPARE(dec("0.30"), dec("0.3"));
    QVERIFY(dec("-1") < CDecimal());
    QVERIFY(CDecimal() < dec("0.000000000001"));
    QVERIFY(dec("12.5") > 12);
    QVERIFY(dec("12.0") == 12);
    QVERIFY(dec("2") <= dec("2.000"));
    QVERIFY((dec("-3") <=> dec("-2")) == std::strong_ordering::less);
    QVERIFY(dec("99999999999999999999999999") > dec("-99999999999999999999999999"));
    QCOMPARE(qHash(dec("1.50")), qHash(dec("1.5")));

    QVERIFY(CDecimal().isZero());
    QVERIFY(dec("-0").isZero());
    QVERIFY(!dec("0.000000000001").isZero());
    QCOMPARE(dec("-7.5").sign(), -1);
    QCOMPARE(CDecimal().sign(), 0);
    QCOMPARE(dec("0.000000000001").sign(), 1);
    QCOMPARE(dec("-7.5").abs(), dec("7.5"));
    QCOMPARE(dec("7.5").abs(), dec("7.5"));
    QCOMPARE(-dec("7.5"), dec("-7.5"));
    QCOMPARE(-CDecimal(), CDecimal());
}

void tst_CDecimal::variantsCarryTextNotDoubles()
{
    bool ok = false;
    QCOMPARE(CDecimal::fromVariant(QVariant(QStringLiteral("1.500000")), &ok), dec("1.5"));
    QVERIFY(ok);
    QCOMPARE(CDecimal::fromVariant(QVariant(QByteArray("-2.25")), &ok), dec("-2.25"));
    QVERIFY(ok);
    QCOMPARE(CDecimal::fromVariant(QVariant(7), &ok), CDecimal(7));
    QVERIFY(ok);
    QCOMPARE(CDecimal::fromVariant(QVariant(Q_INT64_C(-9000000000000000000)), &ok).toString(),
             QStringLiteral("-9000000000000000000"));
    QVERIFY(ok);
    QCOMPARE(CDecimal::fromVariant(QVariant(std::numeric_limits<quint64>::max()), &ok).toString(),
             QStringLiteral("18446744073709551615"));
    QVERIFY(ok);
    QCOMPARE(CDecimal::fromVariant(QVariant::fromValue(dec("0.000001")), &ok), dec("0.000001"));
    QVERIFY(ok);
    // SQL NULL counts as nothing
    QCOMPARE(CDecimal::fromVariant(QVariant(QMetaType::fromType<QString>()), &ok), CDecimal());
    QVERIFY(ok);
    QCOMPARE(CDecimal::fromVariant(QVariant(), &ok), CDecimal());
    QVERIFY(ok);

    // a double, a flag or bad text is reported
    for (const QVariant &v :
         {QVariant(0.1), QVariant(true), QVariant(QStringLiteral("1,5")), QVariant(QDate(2024, 1, 1))}) {
        ok = true;
        QCOMPARE(CDecimal::fromVariant(v, &ok), CDecimal());
        QVERIFY2(!ok, v.typeName());
    }

    // the database layer binds other types as their text
    const QVariant held = QVariant::fromValue(dec("-12345678901.123456"));
    QCOMPARE(held.toString(), QStringLiteral("-12345678901.123456"));
    QVERIFY(held.canConvert<QString>());
    QVERIFY(!held.canConvert<double>());
    QCOMPARE(held, QVariant::fromValue(dec("-12345678901.1234560")));
}

void tst_CDecimal::doublesOnlyThroughNamedCalls_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("roundTrips");
    QTest::newRow("0.1") << 0.1 << true << "0.1" << true;
    QTest::newRow("2.675") << 2.675 << true << "2.675" << true;
    // 0.30000000000000004 rounded to 12 places
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << true << "0.3" << false;
    QTest::newRow("small") << -1e-7 << true << "-0.0000001" << true;
    QTest::newRow("below the last place") << 1e-13 << true << "0" << false;
    QTest::newRow("large") << 1e20 << true << "100000000000000000000" << true;
    QTest::newRow("too large") << 1e30 << false << "0" << false;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << "0" << false;
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << false << "0" << false;
}

void tst_CDecimal::doublesOnlyThroughNamedCalls()
{
    QFETCH(double, value);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(bool, roundTrips);
    bool converted = !ok;
    const CDecimal d = CDecimal::fromDouble(value, &converted);
    QCOMPARE(converted, ok);
    QCOMPARE(d.toString(), text);
    if (roundTrips) {
        QCOMPARE(d.toDouble(), value);
    }
}

void tst_CDecimal::toDoubleGivesTheNearestDouble()
{
    QCOMPARE(dec("0.1").toDouble(), 0.1);
    QCOMPARE(dec("-0.000001").toDouble(), -0.000001);
    QCOMPARE(dec("9007.199254740993").toDouble(), 9007.199254740993);
    QCOMPARE(dec("12345678901234.567891").toDouble(), 12345678901234.567891);
    QCOMPARE(dec("-99999999999999999999999999.999999999999").toDouble(), -1e26);
}

void tst_CDecimal::sumOfManyRowsMatchesTheServer()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("create table dec_rows (qty numeric(18,6), price numeric(18,6), amount numeric(18,2))"));
    db.execute(QStringLiteral("insert into dec_rows (qty, price, amount)\n"
                              "select round((random() * 2e6 - 1e6)::numeric, 6),\n"
                              "       round((random() * 1e3)::numeric, 6),\n"
                              "       round((random() * 1.8e16 - 0.9e16)::numeric, 2)\n"
                              "from generate_series(1, 100000)"));

    CDecimal qty;
    CDecimal amount;
    CDecimal lineAmounts;
    int rows = 0;
    CRecordset rs = db.query(QStringLiteral("select qty, price, amount from dec_rows"));
    while (rs.next()) {
        bool okQty = false;
        bool okPrice = false;
        bool okAmount = false;
        const CDecimal q = CDecimal::fromVariant(rs.value(0), &okQty);
        const CDecimal p = CDecimal::fromVariant(rs.value(1), &okPrice);
        qty += q;
        amount += CDecimal::fromVariant(rs.value(2), &okAmount);
        lineAmounts += (q * p).rounded(2);
        if (!okQty || !okPrice || !okAmount) {
            QFAIL(qPrintable(
                QStringLiteral("unread row %1: %2 %3 %4").arg(rows).arg(rs.text(0), rs.text(1), rs.text(2))));
        }
        ++rows;
    }
    QCOMPARE(rows, 100000);

    // the server's round() of numeric is half away from zero as well
    CRecordset sums =
        db.query(QStringLiteral("select sum(qty), sum(amount), sum(round(qty * price, 2)) from dec_rows"));
    QVERIFY(sums.next());
    QCOMPARE(qty, CDecimal::fromVariant(sums.value(0)));
    QCOMPARE(amount, CDecimal::fromVariant(sums.value(1)));
    QCOMPARE(lineAmounts, CDecimal::fromVariant(sums.value(2)));
    QCOMPARE(qty.toString(6), sums.value(0).toString());
    QCOMPARE(amount.toString(2), sums.value(1).toString());
}

void tst_CDecimal::boundValueReachesTheServerExactly()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    const CDecimal value = dec("-12345678901.123456");
    const QVariant echoed = db.scalar(QStringLiteral("select ?::numeric(18,6)"), {QVariant::fromValue(value)});
    QCOMPARE(echoed.toString(), QStringLiteral("-12345678901.123456"));
    QCOMPARE(CDecimal::fromVariant(echoed), value);
}

QTEST_GUILESS_MAIN(tst_CDecimal)
#include "tst_CDecimal.moc"
