// Scrolling the grid widget over 100,000 lines x 20 columns (offscreen): the time of one scroll
// step with the view painted (grab()), in page jumps and in wheel-sized steps, after one reset of
// the whole fill, and the resident memory of the filled grid.
#include "BenchVerdict.h"
#include "CVSFlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>

#include <cstdio>

static QString residentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return QStringLiteral("?");
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return QString::fromLatin1(line.mid(6).simplified());
        }
    }
    return QStringLiteral("?");
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    constexpr int kCols = 20;
    constexpr int kSteps = 200;
    std::printf("rss at start: %s\n", qPrintable(residentMemory()));

    CVSFlexGrid grid;
    CGridModel *m = grid.gridModel();
    QElapsedTimer t;
    t.start();
    m->setRedraw(false);
    m->setCols(kCols);
    m->setRows(1);
    m->setFixedRows(1);
    m->setFixedCols(1);
    for (int c = 0; c < kCols; ++c) {
        m->setText(0, c, QStringLiteral("字段%1").arg(c));
    }
    for (int c = 3; c < kCols; c += 3) {
        m->setColDataType(c, CGridModel::TypeDecimal);
        m->setColFormat(c, QStringLiteral("#.##"));
    }
    QStringList texts;
    for (int r = 1; r <= rows; ++r) {
        texts.clear();
        texts << QString::number(r) << QStringLiteral("WL%1").arg(r, 7, 10, QLatin1Char('0'))
              << QStringLiteral("物料名称%1").arg(r % 977);
        for (int c = 3; c < kCols; ++c) {
            texts << (c % 3 == 0 ? QStringLiteral("%1.%2").arg(r % 1000).arg(c * 7 % 100)
                                 : QStringLiteral("规格%1").arg((r + c) % 50));
        }
        m->appendRow(texts);
    }
    const qint64 fillMs = t.elapsed();
    t.restart();
    m->setRedraw(true);
    grid.resize(1280, 800);
    grid.show();
    QCoreApplication::processEvents();
    grid.grab();
    const qint64 firstShowMs = t.elapsed();
    std::printf("%d lines x %d columns: fill %lld ms, reset + first paint %lld ms, rss %s\n", rows, kCols, fillMs,
                firstShowMs, qPrintable(residentMemory()));

    QScrollBar *vertical = grid.verticalScrollBar();
    const auto run = [&](const char *what, int stride) {
        vertical->setValue(0);
        QCoreApplication::processEvents();
        double worst = 0;
        QElapsedTimer total;
        total.start();
        for (int i = 1; i <= kSteps; ++i) {
            QElapsedTimer one;
            one.start();
            vertical->setValue(qMin(vertical->maximum(), i * stride));
            QCoreApplication::processEvents();
            grid.grab();
            worst = qMax(worst, one.nsecsElapsed() / 1e6);
        }
        std::printf("%-28s %7.2f ms per step (worst %.2f ms) over %d steps\n", what,
                    total.nsecsElapsed() / 1e6 / kSteps, worst, kSteps);
    };
    run("page jumps through the grid:", qMax(1, vertical->maximum() / kSteps));
    run("wheel steps of 3 lines:", 3);

    QScrollBar *horizontal = grid.horizontalScrollBar();
    vertical->setValue(vertical->maximum() / 2);
    QElapsedTimer sideways;
    sideways.start();
    for (int i = 1; i <= kSteps; ++i) {
        horizontal->setValue(horizontal->maximum() * (i % 20) / 20);
        QCoreApplication::processEvents();
        grid.grab();
    }
    std::printf("%-28s %7.2f ms per step\n", "sideways steps:", sideways.nsecsElapsed() / 1e6 / kSteps);
    std::printf("rss at end: %s\n", qPrintable(residentMemory()));
    return BenchVerdict::exitCode();
}
