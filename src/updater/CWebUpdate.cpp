#include "CWebUpdate.h"

#include "CBookScriptUpdate.h"
#include "CProfile.h"
#include "CUpdateIndex.h"
#include "CWebDownloader.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {
const QString kIndexName = QStringLiteral("jxcupdate.ini");
const QString kIndexMissing = QStringLiteral("列表文件下载失败!");
const QString kIndexFormat = QStringLiteral("升级列表格式错误: %1");
const QString kDownloading = QStringLiteral("下载中...");
const QString kDownloadFailed = QStringLiteral("下载失败");
const QString kInstalling = QStringLiteral("更新中...");
const QString kInstalled = QStringLiteral("更新成功");
const QString kInstallFailed = QStringLiteral("更新失败");
const QString kVerifyFailed = QStringLiteral("校验失败");
const QString kVerifyReason = QStringLiteral("%1: 下载的文件不是 %2 版");
const QString kFailureReason = QStringLiteral("%1: %2");
const QString kDone = QStringLiteral("升级完成!");
const QString kNotDone = QStringLiteral("升级未完成!");
const QString kCurrent = QStringLiteral("当前已是最新版本!");
const QString kAddNotWritten = QStringLiteral("升级地址未能保存: %1");
} // namespace

CWebUpdate::CWebUpdate(const CUpdateSettings &settings, QObject *parent)
    : CUpdateRoad(settings, parent)
{
}

void CWebUpdate::run()
{
    const QString programFolder = settings().programFolder;
    const QString updateFolder = programFolder + QStringLiteral("update/");
    QDir().mkpath(updateFolder);

    CWebDownloader downloader;
    downloader.setCancelCheck([this] { return stopRequested(); });
    const QString root = CWebDownloader::rootOf(settings().webBase);

    const QString indexPath = programFolder + kIndexName;
    if (!downloader.DownloadFile(CWebDownloader::indexUrl(root), indexPath)) {
        if (!stopRequested()) {
            prompt(promptKindOf(downloader), downloader.failureText());
        }
        finish(false);
        return;
    }
    const CUpdateIndex index = CUpdateIndex::read(indexPath);
    if (!QFile::exists(indexPath) || !index.isReadable()) {
        prompt(Prompt::Information, kIndexMissing);
        finish(false);
        return;
    }
    listInvalidNames(index);
    if (index.hasScriptFormatError()) {
        // The whole index is refused: a release whose scripts cannot be read is not half installed.
        addStatusRow(kIndexFormat.arg(index.scriptFormatError()));
        finish(false);
        return;
    }

    const QList<ListedEntry> items = listEntries(index, 200);

    bool updated = false;
    bool failed = false;
    for (const ListedEntry &item : items) {
        pause(200);
        if (stopRequested()) {
            addStatusRow(kNotDone);
            finish(false);
            return;
        }
        if (!CUpdateIndex::needsFetch(item.status)) {
            continue;
        }
        updated = true;
        const CUpdateEntry &entry = item.entry;
        const QString fetched = updateFolder + entry.name;
        setAction(item.row, kDownloading);
        if (!downloader.DownloadFile(CWebDownloader::fileUrl(root, entry.name), fetched)) {
            // A transfer cut short by 退出 needs no message: the dialog is going.
            if (!stopRequested()) {
                prompt(promptKindOf(downloader), downloader.failureText());
            }
            setAction(item.row, kDownloadFailed);
            addStatusRow(kNotDone);
            finish(false);
            return;
        }
        setAction(item.row, kInstalling);
        pause(1000);
        QString error;
        switch (installEntry(entry, fetched, &error)) {
        case Installed::Ok:
            break;
        case Installed::ReplacedSelf:
            setAction(item.row, kInstalled);
            finish(true);
            return;
        case Installed::WrongVersion:
            setAction(item.row, kVerifyFailed);
            addStatusRow(kVerifyReason.arg(entry.name, entry.version));
            failed = true;
            continue;
        case Installed::Failed:
            setAction(item.row, kInstallFailed);
            if (!error.isEmpty()) {
                addStatusRow(kFailureReason.arg(entry.name, error));
            }
            failed = true;
            continue;
        }
        setAction(item.row, kInstalled);
        pause(1000);
    }

    if (failed) {
        // The books wait until the programs that go with their scripts are in place.
        addStatusRow(kNotDone);
        finish(false);
        return;
    }

    if (!index.fitVersions().isEmpty()) {
        QHash<QString, QString> scripts; // each script is fetched once per run
        const auto fetch = [&](const QString &version, QString *localPath) {
            if (!scripts.contains(version)) {
                const QString name = version + QStringLiteral(".sql");
                if (!downloader.DownloadFile(CWebDownloader::fileUrl(root, name), updateFolder + name)) {
                    prompt(promptKindOf(downloader), downloader.failureText());
                    return false;
                }
                scripts.insert(version, updateFolder + name);
            }
            if (localPath != nullptr) {
                *localPath = scripts.value(version);
            }
            return true;
        };
        CBookScriptUpdate books(*this, settings().registerParams);
        switch (books.run(index.fitVersions(), fetch)) {
        case CBookScriptUpdate::Outcome::NothingToDo:
            break;
        case CBookScriptUpdate::Outcome::Updated:
            updated = true;
            break;
        case CBookScriptUpdate::Outcome::Failed:
        case CBookScriptUpdate::Outcome::CloseDialog:
            finish(false);
            return;
        }
    }

    if (!updated) {
        addStatusRow(kCurrent);
        finish(true);
        return;
    }
    addStatusRow(kDone);
    CProfile profile(settings().configPath);
    if (!profile.writeString(QStringLiteral("Update"), QStringLiteral("ADD"), settings().webBase)) {
        addStatusRow(kAddNotWritten.arg(profile.errorString()));
    }
    finish(true);
}

CUpdateRoad::Prompt CWebUpdate::promptKindOf(const CWebDownloader &downloader)
{
    return downloader.lastFailure() == CWebDownloader::Failure::TargetNotCreatable ? Prompt::Information
                                                                                   : Prompt::Warning;
}
