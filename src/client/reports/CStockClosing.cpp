#include "CStockClosing.h"

#include "CDatabase.h"

const char *const CStockClosing::kCounted = "ff_shbz = 1 and ff_qcbz = 0";

QString CStockClosing::decimalOf(const QString &whole, bool amount)
{
    const QString units = amount ? QStringLiteral("100") : QStringLiteral("1000000");
    const QString scale = amount ? QStringLiteral("0.01") : QStringLiteral("0.000001");
    return QStringLiteral("case when %1 % %2 = 0 then (%1 / %2)::numeric else %1 * %3 end").arg(whole, units, scale);
}

QString CStockClosing::base(CDatabase &db, const QString &before, const QString &upTo)
{
    return db
        .scalar(
            QStringLiteral("select coalesce(max(ywrq), '') from qv_stock_closing_date where ywrq < ? and ywrq <= ?"),
            {before, upTo}, QStringLiteral("finding the closing stock"))
        .toString();
}

CSqlStatement CStockClosing::stockAt(CDatabase &db, const QString &last)
{
    // The base is bound as a value, so the movements after it are found through the date indexes.
    // Only they are summed, as the closing stock keeps its figures (whole millionths and cents);
    // the closing balance is joined to their sums key by key.
    const QString from = base(db, QStringLiteral("99999999"), last);
    return {QStringLiteral(
                "select coalesce(s.wlbh, m.wlbh) as wlbh, coalesce(s.mbbh, m.mbbh) as mbbh,\n"
                "       coalesce(s.pch, m.pch) as pch, coalesce(s.ckbh, m.ckbh) as ckbh,\n"
                "       coalesce(s.fsl6, 0) + coalesce(m.f6, 0) as f6, coalesce(s.sl6, 0) + coalesce(m.q6, 0) as q6,\n"
                "       coalesce(s.je2, 0) + coalesce(m.j2, 0) as j2\n"
                "  from (select wlbh, mbbh, pch, ckbh, fsl6, sl6, je2\n"
                "          from qv_stock_closing\n"
                "         where ywrq = ?) s\n"
                "  full join (select ff_wlbh as wlbh, ff_mbbh as mbbh, ff_pch as pch, ff_ckbh as ckbh,\n"
                "                    sum((ff_fsl * 1000000)::bigint * ff_flag)::bigint as f6,\n"
                "                    sum((ff_sl * 1000000)::bigint * ff_flag)::bigint as q6,\n"
                "                    sum((ff_je * 100)::bigint * ff_flag)::bigint as j2\n"
                "               from v_ball\n"
                "              where %1 and ff_ywrq > ? and ff_ywrq <= ?\n"
                "              group by 1, 2, 3, 4) m\n"
                "    on m.wlbh = s.wlbh and m.mbbh = s.mbbh and m.pch = s.pch and m.ckbh = s.ckbh\n"
                " where coalesce(s.fsl6, 0) + coalesce(m.f6, 0) <> 0 or coalesce(s.sl6, 0) + coalesce(m.q6, 0) <> 0\n"
                "    or coalesce(s.je2, 0) + coalesce(m.j2, 0) <> 0")
                .arg(QString::fromLatin1(kCounted)),
            {from, from, last}};
}
