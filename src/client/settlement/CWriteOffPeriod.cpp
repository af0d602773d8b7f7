#include "CWriteOffPeriod.h"

#include "CControlBinding.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "COpenPeriod.h"
#include "CRecordset.h"

namespace {
const char *const kWriteOffOutside = "核销日期 %1 不在当前会计期间 %2年第%3期(%4 至 %5)内,操作被取消。";
const char *const kCancelOutside = "该核销的核销日期 %1 不在当前会计期间 %2年第%3期(%4 至 %5)内,不能取消核销。";
} // namespace

CResult CWriteOffPeriod::check(CDatabase &db, const QString &date, Action action, bool locked)
{
    const CResult r = locked ? COpenPeriod::checkLocked(db, date) : COpenPeriod::check(db, date);
    if (r.ok || r.failure || !COpenPeriod::checkForm(date).ok) {
        return r;
    }
    try {
        // read after the check, in the caller's transaction: the period the check compared with
        CRecordset rs = db.query(QStringLiteral("select l.lsztxx_dqnd, l.lsztxx_dqqj, m.sysmonth_begin, m.sysmonth_end\n"
                                                "from lsztxx l\n"
                                                "join sysmonth m on m.sysmonth_qj = l.lsztxx_dqqj\n"
                                                "where l.lsztxx_bh = '01' and l.lsztxx_cshzt <> 0"),
                                 {}, QStringLiteral("reading the open period"));
        if (!rs.next()) {
            // not opened yet: the rule of the opening documents, as COpenPeriod words it
            return r;
        }
        const char *text = action == Action::WriteOff ? kWriteOffOutside : kCancelOutside;
        const auto shown = [](const QString &day) { return CControlBinding::dottedDate(QVariant(day)); };
        return CResult::refused(QString::fromUtf8(text).arg(shown(date), rs.text(0), rs.text(1),
                                                            shown(rs.text(2)), shown(rs.text(3))),
                                r.field);
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}
