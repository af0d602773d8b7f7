#include "CWebDownloader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

namespace {
const QString kTargetNotCreatable = QStringLiteral("列表文件不存在!");
const QString kUnreachable = QStringLiteral("无法连接到远程主机!");
const QString kHttpError = QStringLiteral("服务器返回错误 %1!");
const QString kIncomplete = QStringLiteral("下载未完成!");
constexpr qint64 kBlock = 256 * 1024;
} // namespace

CWebDownloader::CWebDownloader()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    m_manager = new QNetworkAccessManager;
}

CWebDownloader::~CWebDownloader()
{
    delete m_manager;
}

QString CWebDownloader::rootOf(const QString &base)
{
    return base.trimmed() + QStringLiteral("/update/jxc");
}

QUrl CWebDownloader::indexUrl(const QString &root)
{
    return QUrl(root + QStringLiteral("/jxcupdate.ini"), QUrl::TolerantMode);
}

QUrl CWebDownloader::fileUrl(const QString &root, const QString &name)
{
    return QUrl(root + QStringLiteral("//") + QString::fromLatin1(QUrl::toPercentEncoding(name)), QUrl::TolerantMode);
}

QString CWebDownloader::failureText() const
{
    QString heading;
    switch (m_failure) {
    case Failure::None:
        return QString();
    case Failure::TargetNotCreatable:
        heading = kTargetNotCreatable;
        break;
    case Failure::Unreachable:
        heading = kUnreachable;
        break;
    case Failure::HttpError:
        heading = kHttpError.arg(m_status);
        break;
    case Failure::Incomplete:
        heading = kIncomplete;
        break;
    }
    return m_error.isEmpty() ? heading : heading + QLatin1Char('\n') + m_error;
}

bool CWebDownloader::fail(Failure failure, const QString &reason)
{
    m_failure = failure;
    m_error = reason;
    return false;
}

bool CWebDownloader::DownloadFile(const QUrl &url, const QString &target)
{
    m_failure = Failure::None;
    m_status = 0;
    m_error.clear();

    // The body goes to a temporary file beside the target; only a complete answer is renamed over it.
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(Failure::TargetNotCreatable, QStringLiteral("%1: %2").arg(target, file.errorString()));
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        file.cancelWriting();
        return fail(Failure::Unreachable, QStringLiteral("无效的地址: %1").arg(url.toDisplayString()));
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_transferTimeoutMs);
    // Lengths are checked against the bytes as stored, so the body must not arrive compressed.
    request.setRawHeader("Accept-Encoding", "identity");

    QPointer<QNetworkReply> reply = m_manager->get(request);
    qint64 received = 0;
    QString writeError;
    bool cancelled = false;
    auto drain = [&] {
        while (reply && reply->bytesAvailable() > 0 && writeError.isEmpty()) {
            const QByteArray chunk = reply->read(kBlock);
            if (chunk.isEmpty()) {
                break;
            }
            if (file.write(chunk) != chunk.size()) {
                writeError = file.errorString();
                reply->abort();
                break;
            }
            received += chunk.size();
        }
    };

    // a followed redirect may leave its own Content-Length behind when the final answer names none
    bool redirected = false;
    QVariant redirectLength;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&] {
        redirected = true;
        redirectLength = reply->header(QNetworkRequest::ContentLengthHeader);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    if (m_cancelled) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!cancelled && m_cancelled()) {
                cancelled = true;
                reply->abort();
            }
        });
        poll.start(100);
    }
    if (!reply->isFinished()) {
        loop.exec();
    }
    poll.stop();
    drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();

    // whether the host answered at all tells a wrong address from a fault of the source
    QString reason;
    Failure failure = Failure::Incomplete;
    if (!writeError.isEmpty()) {
        reason = QStringLiteral("写入 %1 失败: %2").arg(target, writeError);
    } else if (cancelled) {
        reason = QStringLiteral("下载已取消");
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        failure = Failure::HttpError;
        m_status = status.toInt();
        reason = statusText.trimmed();
    } else if (!status.isValid()) {
        failure = Failure::Unreachable;
        reason = error != QNetworkReply::NoError ? errorText : QStringLiteral("服务器没有回答");
    } else if (error != QNetworkReply::NoError) {
        reason = QStringLiteral("收到 %1 字节后中断: %2").arg(received).arg(errorText);
    } else if (length.isValid() && !(redirected && length == redirectLength) && length.toLongLong() != received) {
        reason = QStringLiteral("文件不完整: 收到 %1 字节, 应为 %2 字节").arg(received).arg(length.toLongLong());
    }
    if (!reason.isEmpty() || failure == Failure::HttpError) {
        file.cancelWriting();
        return fail(failure, reason.isEmpty() ? url.toDisplayString()
                                              : QStringLiteral("%1 (%2)").arg(reason, url.toDisplayString()));
    }
    if (!file.commit()) {
        return fail(Failure::Incomplete, QStringLiteral("写入 %1 失败: %2").arg(target, file.errorString()));
    }
    return true;
}
