#include "CBookSession.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDecimal.h"
#include "CLooseValue.h"

namespace {
const char *const kNoRow = "账套参数(LSZTXX)中没有本账套的记录,请与管理员联系。";
} // namespace

void CBookSession::load(CDatabase &db)
{
    CRecordset rs =
        db.query(QStringLiteral("select lsztxx_gsmc, lsztxx_gsdz, lsztxx_lxfs, lsztxx_qsnd, lsztxx_qsqj,\n"
                                "       lsztxx_dqnd, lsztxx_dqqj, lsztxx_yxfkc, lsztxx_mrsl, lsztxx_cshzt,\n"
                                "       lsztxx_fsjd, lsztxx_sljd, lsztxx_djjd, lsztxx_mrhs\n"
                                "from lsztxx\n"
                                "where lsztxx_bh = '01'"),
                 {}, QStringLiteral("reading the book parameters"));
    // with no row every decimal count would be 0 and quantities would round away
    if (!rs.next()) {
        throw CDbError(QString::fromUtf8(kNoRow), {}, QStringLiteral("reading the book parameters"));
    }
    const int startYear = CLooseValue::leadingInt(rs.value(3));
    const int startPeriod = CLooseValue::leadingInt(rs.value(4));
    const int curYear = CLooseValue::leadingInt(rs.value(5));
    const int curPeriod = CLooseValue::leadingInt(rs.value(6));
    bool rateOk = false;
    const CDecimal rate = CDecimal::fromVariant(rs.value(8), &rateOk);

    // everything is read: from here on nothing throws, so no field is left half-refreshed
    m_strCompanyName = rs.text(0);
    m_strCompanyAddress = rs.text(1);
    m_strContact = rs.text(2);
    m_strStartYear = rs.value(3).isNull() ? QString() : QString::number(startYear);
    m_strStartPeriod = rs.value(4).isNull() ? QString() : QString::number(startPeriod);
    m_strCurYear = rs.value(5).isNull() ? QString() : QString::number(curYear);
    m_strCurPeriod = rs.value(6).isNull() ? QString() : QString::number(curPeriod);
    m_bAllowNegativeStock = CLooseValue::flagSet(rs.value(7));
    m_strCurYearPeriod = QString::asprintf("%04d%02d", curYear, curPeriod);
    m_strStartYearPeriod = QString::asprintf("%04d%02d", startYear, startPeriod);
    m_strDefaultTaxRate = rateOk && !rs.value(8).isNull() ? rate.toString() : QString();
    m_dDefaultTaxRate = rateOk ? rate : CDecimal();
    m_bBookOpened = CLooseValue::flagSet(rs.value(9));
    m_nAuxQtyDecimals = CLooseValue::leadingInt(rs.value(10));
    m_nQtyDecimals = CLooseValue::leadingInt(rs.value(11));
    m_nPriceDecimals = CLooseValue::leadingInt(rs.value(12));
    m_nDefaultRows = CLooseValue::leadingInt(rs.value(13));
}
