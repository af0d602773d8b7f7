#include "CWorkspaceService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CRightsService.h"
#include "CTextLimits.h"

#include <QSet>

#include <algorithm>

namespace {
const auto kNoColumn = QStringLiteral("用户编号 %1 不能作为权限列名");
const auto kEmptyName = QStringLiteral("名称不能为空!");
const auto kBadChars = QStringLiteral("文件夹名称不能包含单引号或括号!");
const auto kTooLong = QStringLiteral("文件夹名称不能超过%1个字符!");
const auto kFolderCaption = QStringLiteral("文件夹名称");
const auto kDuplicate = QStringLiteral("名称重复!");
const auto kFull = QStringLiteral("文件夹数量已达上限!");
const auto kIsReport = QStringLiteral("报表不能删除!");
const auto kHasChildren = QStringLiteral("节点%1存在子目录，不能删除!");
const auto kDeleted = QStringLiteral("节点删除成功。");
const auto kNotOne = QStringLiteral("删除节点 %1 时影响了 %2 行,已撤销。");
} // namespace

CWorkspaceService::CWorkspaceService(CDatabase &db)
    : m_db(db)
{
}

QString CWorkspaceService::rootCaption(int tree)
{
    switch (tree) {
    case 1:
        return QStringLiteral("日常业务");
    case 2:
        return QStringLiteral("基础信息");
    case 3:
        return QStringLiteral("自定义报表");
    default:
        return {};
    }
}

QString CWorkspaceService::prefix(int tree)
{
    switch (tree) {
    case 1:
        return QStringLiteral("00");
    case 2:
        return QStringLiteral("10");
    case 3:
        return QStringLiteral("30");
    default:
        return {};
    }
}

CResultOf<QList<CWorkspaceService::Node>> CWorkspaceService::treeRows(int tree, const QString &userCode)
{
    using Result = CResultOf<QList<Node>>;
    const QString column = CRightsService::columnOf(userCode);
    if (column.isEmpty()) {
        return Result::failed(kNoColumn.arg(userCode));
    }
    return Result::guarded([&] {
        // one query per tree; the visibility rule runs here, parents sort before their children
        CRecordset rs = m_db.query(
            QStringLiteral("select syswspace_bh, syswspace_mc, syswspace_mx from syswspace\n"
                           " where syswspace_loc = ? and starts_with(syswspace_bh, ?) and length(syswspace_bh) >= 4\n"
                           "   and syswspace_btn = 0 and %1 <> 0\n"
                           " order by syswspace_bh")
                .arg(column),
            {tree, prefix(tree)}, QStringLiteral("filling the navigation tree"));
        QList<Node> rows;
        QSet<QString> shown;
        while (rs.next()) {
            const QString code = rs.text(0);
            if (code.size() != 4 && !shown.contains(code.left(code.size() - 2))) {
                continue;
            }
            shown.insert(code);
            rows << Node{code, rs.text(1), rs.value(2).toInt() != 0, int(code.size() / 2 - 1)};
        }
        return Result::done(rows);
    });
}

CResultOf<bool> CWorkspaceService::isReportLeaf(const QString &name)
{
    return CResultOf<bool>::guarded([&] {
        const bool found =
            m_db.scalar(QStringLiteral("select exists(select 1 from syswspace where starts_with(syswspace_bh, '30')\n"
                                       "  and syswspace_mx <> 0 and syswspace_mc = ?)"),
                        {name}, QStringLiteral("looking up the user report"))
                .toBool();
        return CResultOf<bool>::done(found);
    });
}

QList<CWorkspaceService::Node> CWorkspaceService::matchingReports(const QList<Node> &rows, const QString &text)
{
    const QString needle = text.trimmed();
    if (needle.isEmpty()) {
        return rows;
    }
    QSet<QString> keep;
    for (const Node &n : rows) {
        if (n.leaf && n.name.contains(needle, Qt::CaseInsensitive)) {
            for (qsizetype len = 4; len <= n.code.size(); len += 2) {
                keep.insert(n.code.left(len));
            }
        }
    }
    QList<Node> result;
    for (const Node &n : rows) {
        if (keep.contains(n.code)) {
            result << n;
        }
    }
    return result;
}

CResultOf<QString> CWorkspaceService::newFolder(const QString &userCode, const QString &name)
{
    using Result = CResultOf<QString>;
    const QString folder = name.trimmed();
    if (folder.isEmpty()) {
        return Result::refused(kEmptyName);
    }
    if (folder.contains(QLatin1Char('\'')) || folder.contains(QLatin1Char('(')) || folder.contains(QLatin1Char(')'))) {
        return Result::refused(kBadChars);
    }
    if (CTextLimits::hasNul(folder)) {
        return Result::refused(
            QString::fromUtf8(CTextLimits::kNamed).arg(kFolderCaption, QString::fromUtf8(CTextLimits::kHasNul)));
    }
    if (CTextLimits::length(folder) > MaxFolderName) {
        return Result::refused(kTooLong.arg(MaxFolderName));
    }
    const QString column = CRightsService::columnOf(userCode);
    if (column.isEmpty()) {
        return Result::failed(kNoColumn.arg(userCode));
    }
    return Result::guarded([&]() -> Result {
        CDbTransaction tx(m_db);
        // two clients must not take the same highest code
        m_db.lockKeys({{CDbLockKey::HeaderSerial, QStringLiteral("syswspace")}}, QStringLiteral("new folder"));
        if (m_db.scalar(QStringLiteral("select exists(select 1 from syswspace where syswspace_mc = ?)"), {folder})
                .toBool()) {
            return Result::refused(kDuplicate);
        }
        const QVariant highest = m_db.scalar(
            QStringLiteral(
                "select max(syswspace_bh) from syswspace where syswspace_loc = ? and length(syswspace_bh) = 4"),
            {ReportTree});
        const int next = highest.isNull() ? FirstFolder : std::max(FirstFolder, highest.toString().toInt() + 1);
        if (next > LastFolder) {
            return Result::refused(kFull);
        }
        const QString code = QString::number(next);
        m_db.execute(QStringLiteral("insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_mx,\n"
                                    "  syswspace_js, syswspace_jdbz, %1) values (?, ?, ?, 0, 2, 1, 1)")
                         .arg(column),
                     {ReportTree, code, folder}, QStringLiteral("new folder"));
        tx.commit();
        return Result::done(code);
    });
}

CResult CWorkspaceService::deleteFolder(const QString &code)
{
    return CResult::guarded([&]() -> CResult {
        CDbTransaction tx(m_db);
        CRecordset row = m_db.query(QStringLiteral("select syswspace_mc, syswspace_js from syswspace\n"
                                                   " where syswspace_bh = ? and syswspace_loc = ? for update"),
                                    {code, ReportTree}, QStringLiteral("delete folder"));
        // the root and level 1 stay: publishing hangs every folder under them
        if (!row.next() || row.value(1).toInt() < 2) {
            return CResult::done();
        }
        const QString name = row.text(0);
        if (m_db.scalar(QStringLiteral("select exists(select 1 from zddbb1 where zddbb1_bbmc = ?)"), {name}).toBool()) {
            return CResult::refused(kIsReport);
        }
        if (m_db.scalar(QStringLiteral("select exists(select 1 from syswspace\n"
                                       " where starts_with(syswspace_bh, ?) and syswspace_js > ?)"),
                        {code, row.value(1).toInt()})
                .toBool()) {
            return CResult::refused(kHasChildren.arg(name));
        }
        const int deleted =
            m_db.execute(QStringLiteral("delete from syswspace where syswspace_bh = ? and syswspace_loc = ?"),
                         {code, ReportTree}, QStringLiteral("delete folder"));
        if (deleted != 1) {
            return CResult::failed(kNotOne.arg(name).arg(deleted));
        }
        tx.commit();
        return CResult::done(kDeleted);
    });
}
