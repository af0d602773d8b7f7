#pragma once

#include <cstdio>

// The outcome of one benchmark program: every figure held against its target is counted here, and
// main returns exitCode(), so a missed target fails the program as a wrong result does. A target
// is held against the median of the runs: a single slow run on a shared machine is shown, not failed.
class BenchVerdict
{
public:
    // a figure that met its target or not; returns met
    static bool hold(bool met)
    {
        ++s_held;
        if (!met) {
            ++s_missed;
        }
        return met;
    }

    // a figure at most its target, printed on one line with the verdict; returns met
    static bool hold(const char *what, double value, double target, const char *unit)
    {
        const bool met = value <= target;
        std::printf("  %-44s %9.2f %s   target <= %.2f %s   %s\n", what, value, unit, target, unit,
                    met ? "ok" : "TARGET MISSED");
        return hold(met);
    }

    // a run that went wrong (refused, or a wrong result): the program fails whatever its figures
    static void fail() { s_failed = true; }

    static int missed() { return s_missed; }

    // 0 when every figure met its target, 1 when one missed it; says which in the last line
    static int exitCode()
    {
        if (s_failed) {
            std::printf("  FAILED: a run went wrong\n");
        } else if (s_held == 0) {
            std::printf("  (no figure held against a target)\n");
        } else if (s_missed == 0) {
            std::printf("  within the targets (%d figures)\n", s_held);
        } else {
            std::printf("  TARGET MISSED: %d of %d figures\n", s_missed, s_held);
        }
        std::fflush(stdout);
        return s_missed == 0 && !s_failed ? 0 : 1;
    }

private:
    static inline int s_held = 0;
    static inline int s_missed = 0;
    static inline bool s_failed = false;
};
