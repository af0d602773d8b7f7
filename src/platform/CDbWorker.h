#pragma once

#include "CDbParams.h"
#include "CResult.h"

#include <functional>

class CDatabase;

// Runs a long database step (a costing run, a year close) on a thread and connection of its own,
// so its transaction does not tie up the caller's connection and the window keeps painting. The
// caller waits in a local event loop: what the step posts back with queued calls (progress rows)
// is shown as it comes. The step's CDbError becomes a failed result with the server's message.
class CDbWorker
{
public:
    static CResult run(const CDbParams &login, const std::function<CResult(CDatabase &)> &step);
};
