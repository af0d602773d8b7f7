// Grid arithmetic with CDecimal: reading numeric text, summing a column, and line amounts
// (qty x price rounded to 2 places), a million rows each, beside the same sum in double.
#include "BenchVerdict.h"
#include "CDecimal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;

    QRandomGenerator rng(20240501);
    QStringList qtyTexts;
    QStringList priceTexts;
    qtyTexts.reserve(rows);
    priceTexts.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const qint64 q = static_cast<qint64>(rng.bounded(2000000000000.0)) - 1000000000000;
        const qint64 p = static_cast<qint64>(rng.bounded(1000000000.0));
        qtyTexts << QString::asprintf("%s%lld.%06lld", q < 0 ? "-" : "", qAbs(q) / 1000000, qAbs(q) % 1000000);
        priceTexts << QString::asprintf("%lld.%06lld", p / 1000000, p % 1000000);
    }

    QElapsedTimer t;
    t.start();
    QList<CDecimal> qty(rows);
    QList<CDecimal> price(rows);
    for (int i = 0; i < rows; ++i) {
        qty[i] = CDecimal::fromString(qtyTexts.at(i));
        price[i] = CDecimal::fromString(priceTexts.at(i));
    }
    const qint64 parseNs = t.nsecsElapsed();

    t.restart();
    CDecimal sum;
    for (const CDecimal &q : qty) {
        sum += q;
    }
    const qint64 sumNs = t.nsecsElapsed();

    t.restart();
    CDecimal amounts;
    for (int i = 0; i < rows; ++i) {
        amounts += (qty.at(i) * price.at(i)).rounded(2);
    }
    const qint64 amountNs = t.nsecsElapsed();

    t.restart();
    QString text;
    for (int i = 0; i < rows; ++i) {
        text = qty.at(i).toString(3);
    }
    const qint64 formatNs = t.nsecsElapsed();

    QList<double> doubles(rows);
    for (int i = 0; i < rows; ++i) {
        doubles[i] = qtyTexts.at(i).toDouble();
    }
    t.restart();
    double dsum = 0;
    for (double d : doubles) {
        dsum += d;
    }
    const qint64 doubleNs = t.nsecsElapsed();

    std::printf("rows %d\n", rows);
    std::printf("parse two texts per row   %8.1f ns/row\n", double(parseNs) / rows);
    std::printf("sum a column              %8.2f ns/row  (double: %.2f ns/row)\n", double(sumNs) / rows,
                double(doubleNs) / rows);
    std::printf("qty x price rounded to 2  %8.1f ns/row\n", double(amountNs) / rows);
    std::printf("display text at 3 places  %8.1f ns/row\n", double(formatNs) / rows);
    std::printf("sum %s\ndouble sum %.6f\namounts %s\n", qPrintable(sum.toString(6)), dsum,
                qPrintable(amounts.toString(2)));
    return BenchVerdict::exitCode();
}
