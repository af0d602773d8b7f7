#include "CProgressRun.h"

#include "CDbWorker.h"
#include "CProgressWindow.h"

#include <QApplication>

namespace {
std::function<void(CProgressWindow *)> &watcher()
{
    static std::function<void(CProgressWindow *)> s_watcher;
    return s_watcher;
}
} // namespace

void CProgressRun::setWatcher(std::function<void(CProgressWindow *)> w)
{
    watcher() = std::move(w);
}

CResult CProgressRun::run(const CDbParams &login, const QString &title, const Step &step, QWidget *parent)
{
    CProgressWindow window(title, parent ? parent : QApplication::activeWindow());
    window.show();
    if (watcher()) {
        watcher()(&window);
    }
    CProgress &progress = window;
    const CResult r = CDbWorker::run(login, [&step, &progress](CDatabase &db) { return step(db, progress); });
    window.hide();
    return r;
}
