#pragma once

#include <QString>

// What a long run (costing, closing, an import) tells while it works: the step it is on and, where
// it counts rows or steps, how many of how many are done. A run takes one by reference and calls it
// from whatever thread it works on; CProgress::none() listens to nothing.
class CProgress
{
public:
    virtual ~CProgress();

    // The step now running; total 0 when the step cannot count its work.
    virtual void report(const QString &step, qint64 done = 0, qint64 total = 0) = 0;

    static CProgress &none();
};
