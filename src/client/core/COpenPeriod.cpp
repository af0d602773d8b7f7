#include "COpenPeriod.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CLooseValue.h"
#include "CRecordset.h"

#include <QDate>
#include <QRegularExpression>

namespace {
const char *const kBadDate = "单据日期 \"%1\" 不是有效的日期(应为8位数字:年月日),操作被取消。";
const char *const kNoBookRow = "账套参数(LSZTXX)中没有本账套的记录,操作被取消。";
const char *const kBeforeOpening = "单据日期应该设定为开账前的日期。";
const char *const kOutsidePeriod = "当前日期不属于本会计期,操作被取消。";
} // namespace

CResult COpenPeriod::checkForm(const QString &date)
{
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    const QString d = date.trimmed();
    if (!eightDigits.match(d).hasMatch() || !QDate::fromString(d, QStringLiteral("yyyyMMdd")).isValid()) {
        return CResult::refused(QString::fromUtf8(kBadDate).arg(date));
    }
    return CResult::done();
}

CResult COpenPeriod::check(CDatabase &db, const QString &date)
{
    return checkPeriod(db, date, false);
}

CResult COpenPeriod::checkLocked(CDatabase &db, const QString &date)
{
    return checkPeriod(db, date, true);
}

void COpenPeriod::lockPeriod(CDatabase &db)
{
    // the same row lock as checkLocked's read: taking it again there costs nothing
    db.query(QStringLiteral("select 1 from lsztxx where lsztxx_bh = '01' for share"), {},
             QStringLiteral("locking the period"));
}

CResult COpenPeriod::checkPeriod(CDatabase &db, const QString &date, bool locked)
{
    const CResult form = checkForm(date);
    if (!form.ok) {
        return form;
    }
    const QString d = date.trimmed();
    try {
        CRecordset rs = db.query(
            QStringLiteral(
                "select l.lsztxx_cshzt,\n"
                "       exists(select 1 from sysmonth m\n"
                "              where m.sysmonth_qj = l.lsztxx_qsqj and ? >= m.sysmonth_begin),\n"
                "       exists(select 1 from sysmonth m\n"
                "              where m.sysmonth_qj = l.lsztxx_dqqj and ? between m.sysmonth_begin and m.sysmonth_end)\n"
                "from lsztxx l\n"
                "where l.lsztxx_bh = '01'") +
                (locked ? QStringLiteral("\nfor share of l") : QString()),
            {d, d}, QStringLiteral("checking the period"));
        if (!rs.next()) {
            return CResult::failed(QString::fromUtf8(kNoBookRow));
        }
        if (!CLooseValue::flagSet(rs.value(0))) {
            // not opened yet: documents of the opening balance lie before the start period
            return CLooseValue::flagSet(rs.value(1)) ? CResult::refused(QString::fromUtf8(kBeforeOpening))
                                                     : CResult::done();
        }
        return CLooseValue::flagSet(rs.value(2)) ? CResult::done()
                                                 : CResult::refused(QString::fromUtf8(kOutsidePeriod));
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}
