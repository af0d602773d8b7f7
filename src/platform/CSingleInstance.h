#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running copy per machine: a lock file in the temporary folder held for the whole run.
class CSingleInstance
{
public:
    explicit CSingleInstance(const QString &name);
    bool tryLock(); // false when another copy holds the lock
    void unlock();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
