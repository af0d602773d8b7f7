#include "CUserReports.h"

#include "CDatabase.h"
#include "CDbError.h"

namespace {
const auto kNoBook = QStringLiteral("没有打开的账套数据库连接。");
const auto kMissing = QStringLiteral("报表不存在!");
const auto kNoMore = QStringLiteral("不能增加更多的报表,请与软件供应商联系!");
} // namespace

CResultOf<int> CUserReports::serialOf(CDatabase *db, const QString &reportName)
{
    using Result = CResultOf<int>;
    if (!db || !db->isOpen()) {
        return Result::failed(kNoBook);
    }
    int serial = -1;
    try {
        // the name is bound: report names may hold "(" or quotes
        CRecordset rs = db->query(QStringLiteral("select zddbb1_lsbh from zddbb1 where zddbb1_bbmc = ? limit 1"),
                                  {reportName}, QStringLiteral("finding the user report"));
        if (!rs.next() || rs.value(0).isNull()) {
            return Result::refused(kMissing);
        }
        bool ok = false;
        const double value = rs.value(0).toDouble(&ok);
        if (!ok) {
            return Result::refused(kMissing);
        }
        serial = static_cast<int>(value);
    } catch (const CDbError &e) {
        return Result::failed(e.userText());
    }
    if (serial < 0 || serial >= MaxReports) {
        return Result::refused(kNoMore);
    }
    return Result::done(serial);
}
