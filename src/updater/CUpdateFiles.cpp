#include "CUpdateFiles.h"

#include "CAppVersion.h"
#include "CProcessLauncher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Split so that this scanner's own text is never taken for a marker followed by a version.
const QByteArray kMarker = QByteArrayLiteral("QVFILEVERSION") + '=';
constexpr qsizetype kMaxVersionLength = 64;

const auto kMissingFetched = QStringLiteral("找不到下载的文件 %1");
const auto kCannotWrite = QStringLiteral("无法写入 %1: %2");
const auto kCannotReplace = QStringLiteral("无法替换 %1: %2");
const auto kCannotKeep = QStringLiteral("无法保留正在运行的程序 %1: %2");

bool fail(QString *error, const QString &text)
{
    if (error) {
        *error = text;
    }
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool isVersionText(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > kMaxVersionLength || text.front() == '.' || text.back() == '.') {
        return false;
    }
    for (const char c : text) {
        if (c != '.' && (c < '0' || c > '9')) {
            return false;
        }
    }
    return !text.contains("..");
}

// A file beside target, filled by write(), synced and renamed over target; removed unless committed.
class CReplacement
{
public:
    explicit CReplacement(const QString &target)
        : m_target(target)
        , m_file(QFileInfo(target).absolutePath() + QStringLiteral("/.qvinstall.XXXXXX"))
    {
    }
    ~CReplacement()
    {
        if (!m_renamed) {
            m_file.remove();
        }
    }

    bool open(mode_t mode, QString *error)
    {
        if (!m_file.open()) {
            return fail(error, kCannotWrite.arg(QDir::toNativeSeparators(m_target), m_file.errorString()));
        }
        if (::fchmod(m_file.handle(), mode) != 0) {
            return fail(error, kCannotWrite.arg(QDir::toNativeSeparators(m_target), systemError(errno)));
        }
        return true;
    }
    bool write(const QByteArray &bytes, QString *error)
    {
        if (m_file.write(bytes) != bytes.size()) {
            return fail(error, kCannotWrite.arg(QDir::toNativeSeparators(m_target), m_file.errorString()));
        }
        return true;
    }
    bool copyFrom(QFile &source, QString *error)
    {
        while (!source.atEnd()) {
            const QByteArray block = source.read(1 << 20);
            if (block.isEmpty() && source.error() != QFile::NoError) {
                return fail(error, kCannotWrite.arg(QDir::toNativeSeparators(m_target), source.errorString()));
            }
            if (!write(block, error)) {
                return false;
            }
        }
        return true;
    }
    // Everything written is on the disk before it gets the target's name.
    bool finish(QString *error)
    {
        if (!m_file.flush() || ::fsync(m_file.handle()) != 0) {
            return fail(error, kCannotWrite.arg(QDir::toNativeSeparators(m_target), systemError(errno)));
        }
        m_file.close();
        return true;
    }
    bool commit(QString *error)
    {
        if (::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
            return fail(error, kCannotReplace.arg(QDir::toNativeSeparators(m_target), systemError(errno)));
        }
        m_renamed = true;
        m_file.setAutoRemove(false);
        return true;
    }

private:
    QString m_target;
    QTemporaryFile m_file;
    bool m_renamed = false;
};

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString manifestPath(const QString &program)
{
    return program + QStringLiteral(".manifest");
}

// Rewrites <program>.manifest as "<name>=<version>"; without a version the stale manifest goes.
bool writeManifest(const QString &program, const QString &version, QString *error)
{
    const QString path = manifestPath(program);
    if (version.isEmpty()) {
        QFile::remove(path);
        return true;
    }
    CReplacement manifest(path);
    return manifest.open(0644, error) &&
        manifest.write((QFileInfo(program).fileName() + QLatin1Char('=') + version + QLatin1Char('\n')).toUtf8(),
                       error) &&
        manifest.finish(error) && manifest.commit(error);
}

QString leftoverPath(const QString &path)
{
    return path + QStringLiteral(".tmp");
}

// When the new copy cannot start, the kept predecessor takes the running program's name again.
void putBack(const QString &runningProgram)
{
    ::rename(QFile::encodeName(leftoverPath(runningProgram)).constData(),
             QFile::encodeName(runningProgram).constData());
    writeManifest(runningProgram, CUpdateFiles::GetFileVersionText(runningProgram), nullptr);
}

} // namespace

int CUpdateFiles::CompareVersion(const QString &installed, const QString &index)
{
    return CAppVersion::compare(installed, index) < 0 ? 1 : 0;
}

QString CUpdateFiles::GetFileVersionText(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray window;
        bool atEnd = false;
        while (!atEnd) {
            const QByteArray chunk = f.read(ScanChunk);
            atEnd = chunk.isEmpty();
            window += chunk;
            qsizetype from = 0;
            qsizetype keep = qMax<qsizetype>(0, window.size() - (kMarker.size() - 1));
            for (;;) {
                const qsizetype at = window.indexOf(kMarker, from);
                if (at < 0) {
                    break;
                }
                const qsizetype start = at + kMarker.size();
                if (start >= window.size() && !atEnd) {
                    keep = at; // the version is in the next chunk
                    break;
                }
                if (start < window.size() && window.at(start) >= '0' && window.at(start) <= '9') {
                    const qsizetype nul = window.indexOf('\0', start);
                    if (nul < 0 && !atEnd && window.size() - start <= kMaxVersionLength) {
                        keep = at;
                        break;
                    }
                    if (nul >= 0) {
                        const QByteArray version = window.mid(start, nul - start);
                        if (isVersionText(version)) {
                            return QString::fromLatin1(version);
                        }
                    }
                }
                from = at + 1;
            }
            window.remove(0, keep);
        }
    }
    std::fprintf(stderr, "GetFileVersionText: %s 中没有版本标记\n", QFile::encodeName(path).constData());
    return QString();
}

bool CUpdateFiles::IsFileOlderThan(const QString &path, const QString &stamp)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return false;
    }
    const QString installed = info.lastModified().toLocalTime().toString(QStringLiteral("yyyyMMddHH"));
    return stamp.compare(installed) > 0;
}

bool CUpdateFiles::markerMatches(const QString &path, const QString &indexVersion)
{
    const QString marker = GetFileVersionText(path);
    return !marker.isEmpty() && CAppVersion::compare(marker, indexVersion) == 0;
}

bool CUpdateFiles::installFile(const QString &fetched, const QString &installed, bool program, QString *error)
{
    QFile source(fetched);
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(error, kMissingFetched.arg(QDir::toNativeSeparators(fetched)));
    }
    mode_t mode = 0644;
    struct stat old;
    if (program) {
        mode = 0755;
    } else if (::stat(QFile::encodeName(installed).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    }

    CReplacement replacement(installed);
    if (!replacement.open(mode, error) || !replacement.copyFrom(source, error) || !replacement.finish(error)) {
        return false;
    }
    if (program) {
        // the manifest is ready before the program changes, so a failure leaves both as they were
        const QString version = GetFileVersionText(fetched);
        CReplacement manifest(manifestPath(installed));
        if (!version.isEmpty()) {
            const QByteArray line =
                (QFileInfo(installed).fileName() + QLatin1Char('=') + version + QLatin1Char('\n')).toUtf8();
            if (!manifest.open(0644, error) || !manifest.write(line, error) || !manifest.finish(error)) {
                return false;
            }
        }
        if (!replacement.commit(error)) {
            return false;
        }
        if (version.isEmpty()) {
            QFile::remove(manifestPath(installed));
        } else {
            manifest.commit(nullptr);
        }
    } else if (!replacement.commit(error)) {
        return false;
    }
    syncFolder(QFileInfo(installed).absolutePath());
    return true;
}

bool CUpdateFiles::ReplaceFileInUse(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path)) {
        return true;
    }
    const QByteArray from = QFile::encodeName(path);
    const QByteArray kept = QFile::encodeName(leftoverPath(path));
    if (::unlink(kept.constData()) != 0 && errno != ENOENT) {
        return fail(error, kCannotKeep.arg(QDir::toNativeSeparators(path), systemError(errno)));
    }
    if (::link(from.constData(), kept.constData()) != 0) {
        return fail(error, kCannotKeep.arg(QDir::toNativeSeparators(path), systemError(errno)));
    }
    return true;
}

bool CUpdateFiles::StartProgram(const QString &path, QString *error)
{
    return CProcessLauncher::startDetached(path, {}, error);
}

bool CUpdateFiles::selfReplace(const QString &newCopy, const QString &runningProgram, bool start, QString *error)
{
    if (!ReplaceFileInUse(runningProgram, error)) {
        return false;
    }
    if (!installFile(newCopy, runningProgram, true, error)) {
        // the running name still holds the predecessor: the kept link is not needed
        ::unlink(QFile::encodeName(leftoverPath(runningProgram)).constData());
        return false;
    }
    if (start && !StartProgram(runningProgram, error)) {
        putBack(runningProgram);
        return false;
    }
    return true;
}
