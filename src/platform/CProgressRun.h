#pragma once

#include "CDbParams.h"
#include "CResult.h"

#include <functional>

class CDatabase;
class CProgress;
class CProgressWindow;
class QWidget;

// A long database run behind a progress window: the run goes on a thread and connection of its
// own (CDbWorker) and reports through the window, which repaints meanwhile and keeps the parent
// window from input until the run ends.
class CProgressRun
{
public:
    using Step = std::function<CResult(CDatabase &, CProgress &)>;

    static CResult run(const CDbParams &login, const QString &title, const Step &step, QWidget *parent = nullptr);

    // Called with each window as it opens, before the run starts (tests watch the window).
    static void setWatcher(std::function<void(CProgressWindow *)> watcher);
};
