#include "CDbWorker.h"

#include "CDatabase.h"
#include "CDbError.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

CResult CDbWorker::run(const CDbParams &login, const std::function<CResult(CDatabase &)> &step)
{
    CResult r;
    std::unique_ptr<QThread> worker(QThread::create([&r, &login, &step]() {
        try {
            CDatabase db(login);
            r = step(db);
        } catch (const CDbError &e) {
            r = CResult::failed(e.userText());
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    return r;
}
