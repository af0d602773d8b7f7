#include "CUserReportPublishing.h"

#include "CDatabase.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"

#include <QSet>

const QString CUserReportPublishing::kLost = QStringLiteral("当前报表可能已丢失!请重新刷新列表");
const QString CUserReportPublishing::kAlreadyPublished = QStringLiteral("当前报表已发布!不需重复操作。");
const QString CUserReportPublishing::kAlreadyWithdrawn = QStringLiteral("当前报表已被取消发布!不需重复操作。");
const QString CUserReportPublishing::kUnusedVariable =
    QStringLiteral("验证出错,定义的变量 '%1' 必须全部在sql中使用到!变量名后面注意加空格。");
const QString CUserReportPublishing::kUndefinedWord = QStringLiteral("查询语句中的 '%1'未定义!");
const QString CUserReportPublishing::kSerialTooHigh =
    QStringLiteral("报表序号 %1 超过 99,发布后无法打开,不能发布!");
const QString CUserReportPublishing::kNoFolder = QStringLiteral("获取节点信息出错");
const QString CUserReportPublishing::kFolderFull = QStringLiteral("该文件夹下的报表已满!");
const QString CUserReportPublishing::kNameTaken = QStringLiteral("该名称已被系统功能或其他报表使用,不能发布!");
const QString CUserReportPublishing::kPublished = QStringLiteral("报表发布成功!");
const QString CUserReportPublishing::kSeenBy =
    QStringLiteral("现在可以在用户报表中看到它的用户: %1。\n其他用户需要在 系统设置→用户及权限管理 中授权后才能看到。");
const QString CUserReportPublishing::kSeenByNobody =
    QStringLiteral("现在还没有用户可以在用户报表中看到它:\n需要在 系统设置→用户及权限管理 中授权后才能看到。");
const QString CUserReportPublishing::kWithdrawn = QStringLiteral("报表撤销发布成功!");
const QString CUserReportPublishing::kWithdrawQuestion = QStringLiteral("确定要取消发布吗?");

namespace {
constexpr int kReportTree = 3;
const auto kPublishing = QStringLiteral("publishing the user report");
const auto kWithdrawing = QStringLiteral("withdrawing the user report");
const auto kVariableFault = QStringLiteral("variables");
} // namespace

CUserReportPublishing::CUserReportPublishing(CDatabase &db)
    : m_db(db)
{
}

bool CUserReportPublishing::isVariableFault(const CResult &result)
{
    return !result.ok && result.field == kVariableFault;
}

QStringList CUserReportPublishing::usedWords(const QString &sql)
{
    QStringList words;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = sql.indexOf(QLatin1Char('@'), from);
        if (at <= 0) {
            break;
        }
        const qsizetype blank = sql.indexOf(QLatin1Char(' '), at);
        if (blank >= 0) {
            words << sql.mid(at, blank - at);
        }
        from = at + 1;
    }
    return words;
}

CResult CUserReportPublishing::checkReport(int serial, bool lockRow, QString *name)
{
    CRecordset row = m_db.query(QStringLiteral("select zddbb1_bbmc, zddbb1_fbbz, zddbb1_sql from zddbb1\n"
                                               " where zddbb1_lsbh = ?")
                                    + (lockRow ? QStringLiteral(" for update") : QString()),
                                {serial}, kPublishing);
    if (!row.next()) {
        return CResult::refused(kLost);
    }
    if (row.value(1).toInt() == 1) {
        return CResult::refused(kAlreadyPublished);
    }
    if (serial > MaxSerial) {
        return CResult::refused(kSerialTooHigh.arg(serial));
    }
    *name = row.text(0);
    const QString sql = row.text(2);
    // every variable of the report stands in its query followed by a blank
    const QVariant unused = m_db.scalar(
        QStringLiteral("select b.zddbb2_blmc from zddbb2 b join zddbb1 a on a.zddbb1_lsbh = b.zddbb2_lsbh\n"
                       " where a.zddbb1_lsbh = ? and strpos(a.zddbb1_sql, b.zddbb2_blmc || ' ') = 0\n"
                       " order by b.zddbb2_flh limit 1"),
        {serial}, kPublishing);
    if (unused.isValid()) {
        return CResult::refused(kUnusedVariable.arg(unused.toString()), kVariableFault);
    }
    QSet<QString> defined;
    {
        CRecordset rs =
            m_db.query(QStringLiteral("select zddbb2_blmc from zddbb2 where zddbb2_lsbh = ?"), {serial}, kPublishing);
        while (rs.next()) {
            defined.insert(rs.text(0));
        }
    }
    for (const QString &word : usedWords(sql)) {
        if (!defined.contains(word)) {
            return CResult::refused(kUndefinedWord.arg(word), kVariableFault);
        }
    }
    return CResult::done();
}

CResult CUserReportPublishing::check(int serial)
{
    return CResult::guarded([&] {
        QString name;
        return checkReport(serial, false, &name);
    });
}

CResultOf<QString> CUserReportPublishing::publish(int serial, const QString &folderCode, const QString &publisher)
{
    using Result = CResultOf<QString>;
    return Result::guarded([&]() -> Result {
        CDbTransaction tx(m_db);
        // the folders' lock: the highest child code is read and taken by one publisher at a time
        m_db.lockKeys({{CDbLockKey::HeaderSerial, QStringLiteral("syswspace")}}, kPublishing);
        QString name;
        if (const CResult r = checkReport(serial, true, &name); !r.ok) {
            return Result::refused(r.message, r.field);
        }
        const QVariant level =
            m_db.scalar(QStringLiteral("select syswspace_js from syswspace\n"
                                       " where syswspace_bh = ? and syswspace_loc = ? and syswspace_jdbz = 1"),
                        {folderCode, kReportTree}, kPublishing);
        if (!level.isValid()) {
            return Result::refused(kNoFolder);
        }
        if (m_db.scalar(QStringLiteral("select exists(select 1 from syswspace where syswspace_mc = ?)"), {name})
                .toBool()) {
            return Result::refused(kNameTaken);
        }
        const QVariant highest = m_db.scalar(
            QStringLiteral("select max(syswspace_bh) from syswspace\n"
                           " where syswspace_loc = ? and starts_with(syswspace_bh, ?)\n"
                           "   and char_length(syswspace_bh) = char_length(?) + 2"),
            {kReportTree, folderCode, folderCode}, kPublishing);
        const int last = highest.isNull() ? 0 : highest.toString().right(2).toInt();
        if (last >= 99) {
            return Result::refused(kFolderFull);
        }
        const QString code = folderCode + QStringLiteral("%1").arg(last + 1, 2, 10, QLatin1Char('0'));
        // the right columns keep their defaults: nobody sees the leaf until it is granted
        m_db.execute(QStringLiteral("insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_js,\n"
                                    "  syswspace_mx) values (?, ?, ?, ?, 1)"),
                     {kReportTree, code, name, level.toInt() + 1}, kPublishing);
        if (m_db.execute(QStringLiteral("update zddbb1 set zddbb1_fbbz = 1 where zddbb1_lsbh = ? and zddbb1_fbbz = 0"),
                         {serial}, kPublishing) != 1) {
            return Result::refused(kAlreadyPublished);
        }
        const QString seenBy = grantPublisher(code, publisher);
        tx.commit();
        return Result::done(code, kPublished + QLatin1Char('\n') + (seenBy.isEmpty() ? kSeenByNobody : kSeenBy.arg(seenBy)));
    });
}

QString CUserReportPublishing::grantPublisher(const QString &code, const QString &publisher)
{
    // the publisher's code names the rights column; a code that is no plain name has none
    const QString column = publisher.trimmed().toLower();
    if (column.isEmpty() || !CSqlQuote::isIdentifier(column)) {
        return QString();
    }
    const bool held = m_db.scalar(QStringLiteral("select exists(select 1 from information_schema.columns\n"
                                                 " where table_schema = current_schema() and table_name = 'syswspace'\n"
                                                 "   and column_name = ?)"),
                                  {column}, kPublishing)
                          .toBool();
    if (!held) {
        return QString();
    }
    m_db.execute(QStringLiteral("update syswspace set %1 = 1 where syswspace_loc = ? and syswspace_bh = ?")
                     .arg(CSqlQuote::identifier(column)),
                 {kReportTree, code}, kPublishing);
    const QVariant name = m_db.scalar(QStringLiteral("select sysyhzd_mc from sysyhzd where lower(sysyhzd_bh) = ?"),
                                      {column}, kPublishing);
    const QString shown = name.toString().trimmed();
    return shown.isEmpty() ? publisher.trimmed() : shown;
}

CResult CUserReportPublishing::withdraw(int serial)
{
    return CResult::guarded([&]() -> CResult {
        CDbTransaction tx(m_db);
        CRecordset row = m_db.query(
            QStringLiteral("select zddbb1_bbmc, zddbb1_fbbz from zddbb1 where zddbb1_lsbh = ? for update"), {serial},
            kWithdrawing);
        if (!row.next()) {
            return CResult::refused(kLost);
        }
        if (row.value(1).toInt() == 0) {
            return CResult::refused(kAlreadyWithdrawn);
        }
        const QString name = row.text(0);
        // only the report's leaves: a folder or a function of the same name stays
        m_db.execute(QStringLiteral("delete from syswspace where syswspace_mc = ? and syswspace_loc = ?\n"
                                    "   and syswspace_mx = 1"),
                     {name, kReportTree}, kWithdrawing);
        if (m_db.execute(QStringLiteral("update zddbb1 set zddbb1_fbbz = 0 where zddbb1_lsbh = ? and zddbb1_fbbz = 1"),
                         {serial}, kWithdrawing) != 1) {
            return CResult::refused(kAlreadyWithdrawn);
        }
        tx.commit();
        return CResult::done(kWithdrawn);
    });
}
