#pragma once

#include <QString>

#include <sys/types.h>

// A folder held open by its descriptor, so that what is made in it stays in it, whatever its name
// is made to point at later. The folders below the caller's own base folder are entered one by one
// without following links, and the walk can be done again to see that the name still reaches this
// very folder (not a link or another folder put in its place).
class CHeldFolder
{
public:
    CHeldFolder() = default;
    ~CHeldFolder();
    CHeldFolder(CHeldFolder &&other) noexcept;
    CHeldFolder &operator=(CHeldFolder &&other) noexcept;
    CHeldFolder(const CHeldFolder &) = delete;
    CHeldFolder &operator=(const CHeldFolder &) = delete;

    // Opens base (links in its own path are the caller's choice and are followed), then each
    // '/'-separated folder of below, none of which may be a link; create makes the missing ones.
    // False with a user text in *reason otherwise.
    bool open(const QString &base, const QString &below, bool create, QString *reason = nullptr);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    QString path() const;
    // True while the same walk still reaches the folder held; false with a user text otherwise.
    bool stillInPlace(QString *reason = nullptr) const;
    // Free bytes for an unprivileged writer on the held folder's file system; -1 when unknown.
    qint64 bytesAvailable() const;

private:
    // The descriptor of the folder the walk reaches now, or -1 with the reason.
    int walk(bool create, QString *reason) const;

    QString m_base;
    QString m_below;
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};
