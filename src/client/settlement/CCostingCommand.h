#pragma once

class CDatabase;

// The menu commands 出库核算 and 入库核算: the user confirms, the run goes (one transaction), and
// its outcome is shown through the prompts: "核算完成!" only after the commit, a refusal as a
// notice, a database failure as an error.
class CCostingCommand
{
public:
    enum class Run {
        Issues,  // both averages of the issues
        Receipts // conversions and returns from processing
    };

    // False when the user declined or the run did not complete.
    static bool run(CDatabase &db, Run run);
};
