#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

// Fetches files of the web source over HTTP on the calling thread, waiting in a local event loop.
// A file is replaced only by a complete answer: a 2xx status after redirects and, when the server
// names a length, exactly that many bytes. Anything less keeps the earlier copy.
class CWebDownloader
{
public:
    enum class Failure {
        None,
        TargetNotCreatable, // the local file could not be created
        Remote              // unreachable, refused, an error status, a broken or short transfer
    };

    CWebDownloader();
    ~CWebDownloader();
    CWebDownloader(const CWebDownloader &) = delete;
    CWebDownloader &operator=(const CWebDownloader &) = delete;

    // The folder of the update files on the web source: base + "/update/jxc".
    static QString rootOf(const QString &base);
    static QUrl indexUrl(const QString &root);
    // <root>//<name>, the name percent-encoded as UTF-8.
    static QUrl fileUrl(const QString &root, const QString &name);

    // Polled while a transfer runs; true aborts it (the earlier copy stays).
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    int transferTimeoutMs() const { return m_transferTimeoutMs; }
    void setTransferTimeoutMs(int ms) { m_transferTimeoutMs = ms; }

    bool DownloadFile(const QUrl &url, const QString &target);
    Failure lastFailure() const { return m_failure; }
    QString lastError() const { return m_error; }
    // The message for the user: "列表文件不存在!" or "无法连接到远程主机!" with the reason.
    QString failureText() const;

private:
    bool fail(Failure failure, const QString &reason);

    QNetworkAccessManager *m_manager = nullptr;
    std::function<bool()> m_cancelled;
    int m_transferTimeoutMs = 30000;
    Failure m_failure = Failure::None;
    QString m_error;
};
