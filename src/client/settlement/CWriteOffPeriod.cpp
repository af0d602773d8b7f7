#include "CWriteOffPeriod.h"

#include "CControlBinding.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "COpenPeriod.h"

namespace {
const char *const kWriteOffOutside = "核销日期 %1 不在当前会计期间 %2内,操作被取消。";
const char *const kCancelOutside = "该核销的核销日期 %1 不在当前会计期间 %2内,不能取消核销。";
} // namespace

CResult CWriteOffPeriod::check(CDatabase &db, const QString &date, Action action, bool locked)
{
    const CResult r = locked ? COpenPeriod::checkLocked(db, date) : COpenPeriod::check(db, date);
    if (r.ok || r.failure || !COpenPeriod::checkForm(date).ok) {
        return r;
    }
    try {
        // read after the check, in the caller's transaction: the period the check compared with
        COpenPeriod::Current c;
        if (!COpenPeriod::current(db, &c)) {
            // not opened yet: the rule of the opening documents, as COpenPeriod words it
            return r;
        }
        const char *text = action == Action::WriteOff ? kWriteOffOutside : kCancelOutside;
        return CResult::refused(
            QString::fromUtf8(text).arg(CControlBinding::dottedDate(QVariant(date)), c.text()), r.field);
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}
