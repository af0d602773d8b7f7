#pragma once

#include "BenchVerdict.h"

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <functional>

// The timings of a benchmark's runs in milliseconds, and the two report lines the benchmarks print;
// both hold the median against the target and record the outcome in BenchVerdict.
struct BenchStats
{
    QList<double> ms;

    // the time of `runs` calls of step
    static BenchStats time(int runs, const std::function<void()> &step)
    {
        BenchStats stats;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            step();
            stats.ms << t.nsecsElapsed() / 1e6;
        }
        return stats;
    }

    QList<double> sorted() const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        return s;
    }

    double median() const { return sorted().at(ms.size() / 2); }

    // runs, min, median and max; the median is held against the target (a single slow run on a
    // shared machine is shown, not failed). True when it is met.
    bool print(const char *what, double target) const
    {
        const QList<double> s = sorted();
        const double median = s.at(s.size() / 2);
        const bool met = BenchVerdict::hold(median <= target);
        std::printf("%-44s runs %2lld  min %7.1f ms  median %7.1f ms  max %7.1f ms  target %6.0f ms  %s\n", what,
                    qlonglong(s.size()), s.first(), median, s.last(), target,
                    !met ? "OVER" : (s.last() <= target ? "ok" : "ok (slowest run over)"));
        return met;
    }

    // the median held against the target; true when it is met
    bool printMedian(const char *what, double targetMs) const
    {
        const double m = median();
        const bool met = BenchVerdict::hold(m <= targetMs);
        std::printf("  %-22s median %7.1f ms  (min %.1f, max %.1f; %lld runs)   target <= %.0f ms   %s\n", what, m,
                    sorted().first(), sorted().last(), qlonglong(ms.size()), targetMs, met ? "ok" : "TARGET MISSED");
        return met;
    }

    // runs, min, median and max of a figure without a target
    void show(const char *what) const
    {
        const QList<double> s = sorted();
        std::printf("%-44s runs %2lld  min %7.1f ms  median %7.1f ms  max %7.1f ms  (no target)\n", what,
                    qlonglong(s.size()), s.first(), median(), s.last());
    }
};
