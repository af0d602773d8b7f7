#include "CUserReports.h"

#include "CDatabase.h"
#include "CDbError.h"

CUserReports::Lookup CUserReports::serialOf(CDatabase *db, const QString &reportName)
{
    Lookup r;
    if (!db || !db->isOpen()) {
        r.message = QStringLiteral("没有打开的账套数据库连接。");
        return r;
    }
    try {
        // the name is bound: report names may hold "(" or quotes
        CRecordset rs = db->query(QStringLiteral("select zddbb1_lsbh from zddbb1 where zddbb1_bbmc = ? limit 1"),
                                  {reportName}, QStringLiteral("finding the user report"));
        if (!rs.next() || rs.value(0).isNull()) {
            r.outcome = Outcome::Missing;
            r.message = QStringLiteral("报表不存在!");
            return r;
        }
        bool ok = false;
        const double serial = rs.value(0).toDouble(&ok);
        if (!ok) {
            r.outcome = Outcome::Missing;
            r.message = QStringLiteral("报表不存在!");
            return r;
        }
        r.serial = static_cast<int>(serial);
    } catch (const CDbError &e) {
        r.message = e.userText();
        return r;
    }
    if (r.serial < 0 || r.serial >= MaxReports) {
        r.outcome = Outcome::OutOfRange;
        r.message = QStringLiteral("不能增加更多的报表,请与软件供应商联系!");
        return r;
    }
    r.outcome = Outcome::Found;
    return r;
}
