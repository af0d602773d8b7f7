#include "CUpdateIndex.h"

#include "CPlainFileName.h"
#include "CProfile.h"
#include "CUpdateFiles.h"

#include <QDir>
#include <QFileInfo>

const QString CUpdateIndex::kNew = QStringLiteral("新增");
const QString CUpdateIndex::kUpdate = QStringLiteral("更新");
const QString CUpdateIndex::kCurrent = QStringLiteral("不需更新");

namespace {

// The values of "<prefix>1".."<prefix><count>" up to the first missing or empty one.
QStringList numberedValues(const CProfile &profile, const QString &section, const QString &prefix, int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i) {
        const QString value = profile.readString(section, prefix + QString::number(i)).trimmed();
        if (value.isEmpty()) {
            break;
        }
        values << value;
    }
    return values;
}

} // namespace

CUpdateIndex CUpdateIndex::read(const QString &path)
{
    CUpdateIndex index;
    const CProfile profile(path);
    if (profile.status() != CProfile::Status::Ok) {
        return index;
    }
    index.m_readable = true;

    const struct
    {
        CUpdateEntry::Kind kind;
        const char *section;
        const char *prefix;
    } sections[] = {{CUpdateEntry::Program, "exeUpdate", "newestApp"},
                    {CUpdateEntry::DataFile, "FileUpdate", "newestFile"}};
    for (const auto &s : sections) {
        const QStringList values = numberedValues(profile, QLatin1String(s.section), QLatin1String(s.prefix), MaxFiles);
        for (const QString &value : values) {
            const qsizetype comma = value.indexOf(QLatin1Char(','));
            if (comma < 0) {
                continue;
            }
            CUpdateEntry entry;
            entry.kind = s.kind;
            entry.name = value.left(comma).trimmed();
            entry.version = value.mid(comma + 1).trimmed();
            if (!CPlainFileName::check(entry.name)) {
                index.m_invalidNames << entry.name;
                continue;
            }
            index.m_entries << entry;
        }
    }

    const QStringList scripts =
        numberedValues(profile, QStringLiteral("SqlUpdate"), QStringLiteral("fitversion"), MaxScripts);
    for (const QString &value : scripts) {
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0) {
            index.m_scriptFormatError = value;
            index.m_fitVersions.clear();
            break;
        }
        // compared with the books' versions as written, blanks included; it also names the script file
        const QString version = value.left(comma);
        if (!CPlainFileName::check(version + QStringLiteral(".sql"))) {
            index.m_invalidNames << version;
            continue;
        }
        index.m_fitVersions << version;
    }
    return index;
}

QString CUpdateIndex::statusOf(const QString &programFolder, const CUpdateEntry &entry)
{
    const QString installed = QDir(programFolder).filePath(entry.name);
    if (!QFileInfo::exists(installed)) {
        return kNew;
    }
    if (entry.kind == CUpdateEntry::Program) {
        return CUpdateFiles::CompareVersion(CUpdateFiles::GetFileVersionText(installed), entry.version) == 1 ? kUpdate
                                                                                                             : kCurrent;
    }
    return CUpdateFiles::IsFileOlderThan(installed, entry.version) ? kUpdate : kCurrent;
}
