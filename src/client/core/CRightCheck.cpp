#include "CRightCheck.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CLooseValue.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

const char *const CRightCheck::kRefused = "抱歉,您需要通过管理员授权。";
const char *const CRightCheck::kUserGone = "抱歉,当前用户已被删除,不能再进行任何操作。请重新登录。";

namespace {
const char *const kStep = "checking a right";
const QLatin1String kUndefinedColumn("42703");
} // namespace

CResult CRightCheck::ask(const QString &userCode, const std::function<bool(const QString &column)> &read)
{
    if (userCode == QLatin1String("admin")) {
        return CResult::done();
    }
    // the user's code names a column: anything that is not a plain name is never written into SQL
    if (!CSqlQuote::isIdentifier(userCode)) {
        return CResult::refused(QString::fromUtf8(kRefused));
    }
    try {
        if (read(userCode.toLower())) {
            return CResult::done();
        }
    } catch (const CDbError &e) {
        // a user deleted while logged on has lost the rights column: the server would name it
        if (e.sqlState() == kUndefinedColumn) {
            return CResult::refused(QString::fromUtf8(kUserGone));
        }
        // the server's message says what went wrong; a refusal would wrongly blame the rights
        return CResult::failed(e.userText());
    }
    return CResult::refused(QString::fromUtf8(kRefused));
}

CResult CRightCheck::function(const QString &userCode, const QString &key)
{
    return ask(userCode, [&](const QString &column) {
        CRecordset rs =
            m_db.query(QStringLiteral("select syswspace_bh, %1 from syswspace where syswspace_mc = ? limit 1").arg(column),
                       {key}, QString::fromLatin1(kStep));
        if (!rs.next() || rs.text(0).trimmed().isEmpty()) {
            return true; // a function nobody registered is open to all
        }
        return CLooseValue::flagSet(rs.value(1));
    });
}

CResult CRightCheck::userReport(const QString &userCode, const QString &reportName)
{
    return ask(userCode, [&](const QString &column) {
        return m_db
            .scalar(QStringLiteral("select exists(select 1 from syswspace\n"
                                   " where syswspace_loc = 3 and starts_with(syswspace_bh, '30')\n"
                                   "   and syswspace_mx <> 0 and syswspace_mc = ? and coalesce(%1, 0) <> 0)")
                        .arg(column),
                    {reportName}, QString::fromLatin1(kStep))
            .toBool();
    });
}
