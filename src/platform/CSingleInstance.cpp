#include "CSingleInstance.h"

#include <QDir>

CSingleInstance::CSingleInstance(const QString &name)
    : m_path(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock")))
{
}

bool CSingleInstance::tryLock()
{
    if (m_lock && m_lock->isLocked()) {
        return true;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // held for the whole run: never treat an old lock of a live process as stale
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

void CSingleInstance::unlock()
{
    if (m_lock) {
        m_lock->unlock();
    }
}
