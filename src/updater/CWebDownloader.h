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
        Unreachable,        // no answer: a bad address, no such host, refused, timed out before an answer
        HttpError,          // the host answered with a status other than 2xx
        Incomplete          // the host answered 2xx, but the body broke off, fell short or was not stored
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
    int lastStatus() const { return m_status; } // of an HttpError
    // The message for the user: a heading by the kind of failure, then the reason.
    QString failureText() const;

private:
    bool fail(Failure failure, const QString &reason);

    QNetworkAccessManager *m_manager = nullptr;
    std::function<bool()> m_cancelled;
    int m_transferTimeoutMs = 30000;
    Failure m_failure = Failure::None;
    int m_status = 0;
    QString m_error;
};
