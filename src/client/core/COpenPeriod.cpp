#include "COpenPeriod.h"

#include "CControlBinding.h"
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
const char *const kDocumentOutside = "单据日期 %1 不在当前会计期间 %2内。";
const char *const kPeriodText = "%1年第%2期(%3 至 %4)";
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

void COpenPeriod::lockPeriodForSave(CDatabase &db)
{
    db.query(QStringLiteral("select 1 from lsztxx where lsztxx_bh = '01' for key share"), {},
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

QString COpenPeriod::Current::text() const
{
    return QString::fromUtf8(kPeriodText)
        .arg(year, period, CControlBinding::dottedDate(QVariant(begin)), CControlBinding::dottedDate(QVariant(end)));
}

bool COpenPeriod::current(CDatabase &db, Current *out)
{
    CRecordset rs = db.query(QStringLiteral("select l.lsztxx_dqnd, l.lsztxx_dqqj, m.sysmonth_begin, m.sysmonth_end,\n"
                                            "       (select min(sysmonth_begin) from sysmonth),\n"
                                            "       l.lsztxx_dqnd > l.lsztxx_qsnd\n"
                                            "from lsztxx l\n"
                                            "join sysmonth m on m.sysmonth_qj = l.lsztxx_dqqj\n"
                                            "where l.lsztxx_bh = '01' and l.lsztxx_cshzt <> 0"),
                             {}, QStringLiteral("reading the open period"));
    if (!rs.next()) {
        return false;
    }
    out->year = rs.text(0).trimmed();
    out->period = rs.text(1).trimmed();
    out->begin = rs.text(2).trimmed();
    out->end = rs.text(3).trimmed();
    out->yearBegin = rs.text(4).trimmed();
    out->yearClosed = rs.value(5).toBool();
    return true;
}

CResult COpenPeriod::checkDocument(CDatabase &db, const QString &date, bool locked)
{
    const CResult r = checkPeriod(db, date, locked);
    if (r.ok || r.failure || !checkForm(date).ok) {
        return r;
    }
    try {
        // read after the check, in the caller's transaction: the period the check compared with
        Current c;
        if (!current(db, &c)) {
            return r; // not opened yet: the rule of the opening documents says it all
        }
        return CResult::refused(
            r.message + QString::fromUtf8(kDocumentOutside)
                            .arg(CControlBinding::dottedDate(QVariant(date.trimmed())), c.text()),
            r.field);
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}
