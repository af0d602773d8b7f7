#include "CRightsService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"
#include "CTextLimits.h"

#include <QRegularExpression>
#include <QSet>

namespace {
const QString kUniqueViolation = QStringLiteral("23505");
const QString kDuplicateColumn = QStringLiteral("42701");
const QString kLockNotAvailable = QStringLiteral("55P03");

// A user's rights column is dropped with the user: a statement that names it finds no column.
// Only for statements naming that column; elsewhere a missing column is no user's doing.
bool userColumnGone(const CDbError &e)
{
    return e.sqlState() == QLatin1String("42703");
}

// Columns every table has: a user named after one would get no column of its own.
bool isSystemColumn(const QString &lowerName)
{
    static const QSet<QString> names = {QStringLiteral("tableoid"), QStringLiteral("xmin"), QStringLiteral("cmin"),
                                        QStringLiteral("xmax"),     QStringLiteral("cmax"), QStringLiteral("ctid")};
    return names.contains(lowerName);
}
} // namespace

const QString &CRightsService::emptyText()
{
    static const QString s = QStringLiteral("编号或姓名不能为空");
    return s;
}
const QString &CRightsService::tooLongText()
{
    static const QString s = QStringLiteral("用户编号长度不要超过10");
    return s;
}
const QString &CRightsService::badCodeText()
{
    static const QString s = QStringLiteral("用户编号必须以字母开头,且不能是保留字或系统列名");
    return s;
}
const QString &CRightsService::duplicateText()
{
    static const QString s = QStringLiteral("用户编号已存在!");
    return s;
}
const QString &CRightsService::addedText()
{
    static const QString s = QStringLiteral("新增成功,请对该用户重新授权。");
    return s;
}
const QString &CRightsService::saveErrorText()
{
    static const QString s = QStringLiteral("保存时错误!请检查记录规范性。");
    return s;
}
const QString &CRightsService::busyText()
{
    static const QString s = QStringLiteral("权限表正被其他用户使用,请稍后再试。");
    return s;
}
const QString &CRightsService::superUserText()
{
    static const QString s = QStringLiteral("超级用户不得删除!");
    return s;
}
const QString &CRightsService::nodeGoneText()
{
    static const QString s = QStringLiteral("该节点已不存在!");
    return s;
}

const QString &CRightsService::userGoneText()
{
    static const QString s = QStringLiteral("该用户已不存在!");
    return s;
}

QString CRightsService::userListSql()
{
    return QStringLiteral("select sysyhzd_bh as \"用户编号\", sysyhzd_mc as \"姓名\"\n"
                          "  from sysyhzd\n"
                          " order by sysyhzd_bh");
}

CResultOf<QList<CRightsService::Function>> CRightsService::functions()
{
    return CResultOf<QList<Function>>::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select syswspace_id, syswspace_bh, syswspace_mc, syswspace_js\n"
                                                  "  from syswspace\n"
                                                  " order by syswspace_bh"),
                                   {}, QStringLiteral("reading the functions"));
        QList<Function> rows;
        rows.reserve(qMax(0, rs.size()));
        while (rs.next()) {
            rows.append({rs.value(0).toInt(), rs.text(1), rs.text(2), rs.value(3).toInt()});
        }
        return CResultOf<QList<Function>>::done(rows);
    });
}

QString CRightsService::columnOf(const QString &userCode)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (userCode.size() > MaxCodeLength || !plain.match(userCode).hasMatch() || !CSqlQuote::isIdentifier(userCode) ||
        isSystemColumn(userCode.toLower())) {
        return {};
    }
    return userCode.toLower();
}

QString CRightsService::checkUserCode(const QString &code)
{
    if (code.size() > MaxCodeLength) {
        return tooLongText();
    }
    if (columnOf(code).isEmpty()) {
        return badCodeText();
    }
    const QVariant taken = m_db.scalar(QStringLiteral("select 1 from sysyhzd where lower(sysyhzd_bh) = lower(?)"),
                                       {code}, QStringLiteral("checking a user code"));
    return taken.isValid() ? duplicateText() : QString();
}

void CRightsService::limitLockWait()
{
    // the ALTER waits for every session that has read syswspace in an open transaction, and every
    // rights check of every client would queue behind it
    m_db.execute(QStringLiteral("set local lock_timeout = '%1s'").arg(LockTimeoutSeconds), {},
                 QStringLiteral("limiting the lock wait"));
}

CResult CRightsService::fromError(const CDbError &e) const
{
    if (e.sqlState() == kLockNotAvailable) {
        return CResult::failed(busyText());
    }
    return CResult::failed(saveErrorText() + QLatin1Char('\n') + e.userText());
}

CResult CRightsService::addUser(const QString &code, const QString &name)
{
    const QString userCode = code.trimmed();
    const QString userName = name.trimmed();
    if (userCode.isEmpty()) {
        return CResult::refused(emptyText(), QString::fromLatin1(CodeField));
    }
    if (userName.isEmpty()) {
        return CResult::refused(emptyText(), QString::fromLatin1(NameField));
    }
    try {
        const QString refusal = checkUserCode(userCode);
        if (!refusal.isEmpty()) {
            return CResult::refused(refusal, QString::fromLatin1(CodeField));
        }
        const QString badName = CTextLimits::fault(
            m_db, QStringLiteral("sysyhzd"),
            {{QStringLiteral("姓名"), QStringLiteral("sysyhzd_mc"), userName}});
        if (!badName.isEmpty()) {
            return CResult::refused(badName, QString::fromLatin1(NameField));
        }
        CDbTransaction tx(m_db);
        limitLockWait();
        m_db.execute(QStringLiteral("insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values (?, ?)"), {userCode, userName},
                     QStringLiteral("adding a user"));
        m_db.execute(
            QStringLiteral("alter table syswspace add column %1 smallint not null default 0").arg(columnOf(userCode)),
            {}, QStringLiteral("adding a user's rights column"));
        tx.commit();
        return CResult::done(addedText());
    } catch (const CDbError &e) {
        // another administrator took the code (in any case) since it was checked
        if (e.sqlState() == kUniqueViolation || e.sqlState() == kDuplicateColumn) {
            return CResult::refused(duplicateText(), QString::fromLatin1(CodeField));
        }
        return fromError(e);
    }
}

CResult CRightsService::deleteUser(const QString &code)
{
    if (code == QLatin1String(SuperUser)) {
        return CResult::refused(superUserText());
    }
    const QString column = columnOf(code);
    if (column.isEmpty()) {
        return CResult::failed(saveErrorText() + QLatin1Char('\n') + badCodeText());
    }
    try {
        CDbTransaction tx(m_db);
        limitLockWait();
        const int deleted = m_db.execute(QStringLiteral("delete from sysyhzd where sysyhzd_bh = ?"), {code},
                                         QStringLiteral("deleting a user"));
        if (deleted != 1) {
            return CResult::failed(saveErrorText() + QLatin1Char('\n') + QStringLiteral("用户 %1 不存在。").arg(code));
        }
        m_db.execute(QStringLiteral("alter table syswspace drop column %1").arg(column), {},
                     QStringLiteral("dropping a user's rights column"));
        tx.commit();
        return CResult::done();
    } catch (const CDbError &e) {
        return fromError(e);
    }
}

CResultOf<QHash<int, bool>> CRightsService::marks(const QString &userCode)
{
    const QString column = columnOf(userCode);
    if (column.isEmpty()) {
        return CResultOf<QHash<int, bool>>::failed(badCodeText());
    }
    try {
        CRecordset rs = m_db.query(QStringLiteral("select syswspace_id, %1 from syswspace").arg(column), {},
                                   QStringLiteral("reading a user's rights"));
        QHash<int, bool> marks;
        marks.reserve(qMax(0, rs.size()));
        while (rs.next()) {
            marks.insert(rs.value(0).toInt(), !rs.isNull(1) && rs.value(1).toInt() != 0);
        }
        return CResultOf<QHash<int, bool>>::done(marks);
    } catch (const CDbError &e) {
        if (userColumnGone(e)) {
            return CResultOf<QHash<int, bool>>::refused(userGoneText());
        }
        return CResultOf<QHash<int, bool>>::failed(e.userText());
    }
}

CResult CRightsService::grant(const QString &userCode, int nodeId, bool granted)
{
    const QString column = columnOf(userCode);
    if (column.isEmpty()) {
        return CResult::failed(badCodeText());
    }
    try {
        CDbTransaction tx(m_db);
        limitLockWait();
        // one read under a row lock: a node deleted meanwhile must never leave an empty code for
        // the cascade, which would then reach every row
        CRecordset rs = m_db.query(QStringLiteral("select syswspace_bh, syswspace_js\n"
                                                  "  from syswspace\n"
                                                  " where syswspace_id = ?\n"
                                                  "   for update"),
                                   {nodeId}, QStringLiteral("reading the node"));
        if (!rs.next() || rs.text(0).isEmpty()) {
            return CResult::refused(nodeGoneText());
        }
        const QString code = rs.text(0);
        const int level = rs.value(1).toInt();
        m_db.execute(QStringLiteral("update syswspace\n"
                                    "   set %1 = ?\n"
                                    " where syswspace_bh = ?\n"
                                    "    or (starts_with(syswspace_bh, ?) and syswspace_js > ?)")
                         .arg(column),
                     {granted ? 1 : 0, code, code, level}, QStringLiteral("granting a right"));
        tx.commit();
        return CResult::done();
    } catch (const CDbError &e) {
        if (e.sqlState() == kLockNotAvailable) {
            return CResult::failed(busyText());
        }
        if (userColumnGone(e)) {
            return CResult::refused(userGoneText());
        }
        return CResult::failed(e.userText());
    }
}
