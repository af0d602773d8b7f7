#pragma once

#include "CDatabase.h"

#include <QString>
#include <QThread>

#include <thread>
#include <utility>

// What the tests of two users at once share: the first user's transaction is held open while the
// second user's work runs on its own thread until it waits on the first one's lock; then the
// first commits and the second goes on.
namespace LockRace {

// True once a session of the book waits on a lock; false after five seconds without one.
inline bool waitForLockWaiter(CDatabase &book)
{
    for (int i = 0; i < 250; ++i) {
        if (book.scalar(QStringLiteral("select count(*) from pg_stat_activity "
                                       "where datname = current_database() and wait_event_type = 'Lock'"))
                .toInt() > 0) {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

// Runs second on its own thread, commits first once a session waits on a lock (book looks) and
// joins second; true when it did wait.
template <typename Work>
bool commitWhileWaiting(CDatabase &first, CDatabase &book, Work &&second)
{
    std::thread waiter(std::forward<Work>(second));
    const bool waited = waitForLockWaiter(book);
    first.commit();
    waiter.join();
    return waited;
}

} // namespace LockRace
