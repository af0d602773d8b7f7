#include "CBalanceReportService.h"

#include "CDatabase.h"
#include "CReportRefresh.h"

#include <QStringList>

const char *const CBalanceReportService::kStartAfterEnd = "起始日期不能晚于截止日期!";

namespace {
QString sqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// The document types of a side. money: the two money documents of the account; goods: the stock
// document that is owed until its invoice; other: the further goods documents; raised/settled:
// what adds to the account and what pays it.
struct Types
{
    const char *money;
    const char *goods;
    const char *other;
    const char *raised;
    const char *settled;
    const char *natures; // partner natures
    const char *sign;    // in front of a signed sum: the side's sense of ff_flag
};

Types typesOf(CBalanceReportService::Side side)
{
    if (side == CBalanceReportService::Side::Supplier) {
        return {"'W1','W2'", "'A2'", "'A5'", "'W2'", "'W1'", "'01'", ""};
    }
    return {"'W3','W4'", "'B2'", "'B5'", "'W4'", "'W3'", "'02','03'", "-"};
}

// Appends one branch of a union with its own bound values.
void addBranch(CSqlStatement &s, const QString &sql, const QVariantList &values)
{
    if (!s.sql.isEmpty()) {
        s.sql += QStringLiteral("\nunion all\n");
    }
    s.sql += sql;
    s.values += values;
}
} // namespace

QString CBalanceReportService::summaryTitle(Side side)
{
    return side == Side::Supplier ? QStringLiteral("供应商往来余额汇总表") : QStringLiteral("客户往来余额汇总表");
}

QString CBalanceReportService::ledgerTitle(Side side)
{
    return side == Side::Supplier ? QStringLiteral("供应商往来余额明细账") : QStringLiteral("客户往来余额明细账");
}

QString CBalanceReportService::partnerCaption(Side side)
{
    return side == Side::Supplier ? QStringLiteral("供应商名称") : QStringLiteral("客户名称");
}

CSqlStatement CBalanceReportService::bucketSelect(Side side, const QDate &start, const QDate &end)
{
    const Types t = typesOf(side);
    const QString from = sqlDate(start);
    const QString to = sqlDate(end);
    const QString base = QStringLiteral(
                             " and ff_shbz = 1 and ff_dwbh in (select zwdwzd_dwbh from zwdwzd where zwdwzd_xzbh in (%1))")
                             .arg(QLatin1String(t.natures));
    const QString before = QStringLiteral(" and ff_ywrq < ?") + base;
    const QString period = QStringLiteral(" and ff_ywrq >= ? and ff_ywrq <= ?") + base;
    const QString upToEnd = QStringLiteral(" and ff_ywrq <= ?") + base;
    // a stock document is in transit at a date until an invoice matched it after that date
    const QString inTransit =
        QStringLiteral(" and (ff_gjbz = 0 or (ff_gjbz = 1 and coalesce(ff_gjrq, '') <> '' and ff_gjrq > ?))");
    const QString sign = QLatin1String(t.sign);
    auto signedSum = [&](const QString &bucket, const QString &where) {
        return QStringLiteral("select ff_dwbh, '%1'::varchar(2) as ff_bs, %2sum(ff_je * ff_flag) as ff_je\n"
                              "  from v_ballzl where %3 group by ff_dwbh")
            .arg(bucket, sign, where);
    };
    auto plainSum = [&](const QString &bucket, const char *types, const QString &where) {
        return QStringLiteral("select ff_dwbh, '%1'::varchar(2) as ff_bs, sum(ff_je) as ff_je\n"
                              "  from v_ballzl where ff_pjlx in (%2)%3 group by ff_dwbh")
            .arg(bucket, QLatin1String(types), where);
    };
    const QString money = QStringLiteral("ff_pjlx in (%1)").arg(QLatin1String(t.money));
    const QString goods = QStringLiteral("ff_pjlx in (%1)").arg(QLatin1String(t.goods));
    const QString all = side == Side::Supplier
        ? QStringLiteral("(ff_pjlx in ('W1','W2') or (ff_pjlx = 'A2' and ff_gjbz = 0))")
        : QStringLiteral("ff_pjlx in ('W1','W2','W3','W4')");

    CSqlStatement s;
    addBranch(s, signedSum(QStringLiteral("A1"), money + before), {from});
    addBranch(s, signedSum(QStringLiteral("A2"), goods + inTransit + before), {from, from});
    addBranch(s, plainSum(QStringLiteral("A3"), t.goods, period), {from, to});
    addBranch(s, plainSum(QStringLiteral("A4"), t.other, period), {from, to});
    addBranch(s, plainSum(QStringLiteral("A5"), t.raised, period), {from, to});
    addBranch(s, plainSum(QStringLiteral("A6"), t.settled, period), {from, to});
    addBranch(s, signedSum(QStringLiteral("A7"), money + upToEnd), {to});
    addBranch(s, signedSum(QStringLiteral("A8"), goods + inTransit + upToEnd), {to, to});
    addBranch(s, signedSum(QStringLiteral("A9"), all + upToEnd), {to});
    return s;
}

CSqlStatement CBalanceReportService::ledgerSelect(Side side, const QString &partnerName, const QDate &start,
                                                  const QDate &end, bool inTransit)
{
    const QString from = sqlDate(start);
    const QString to = sqlDate(end);
    // the types that raise the balance in the side's sense, and those that lower it
    QString up = side == Side::Supplier ? QStringLiteral("ff_pjlx in ('W2','W3')") : QStringLiteral("ff_pjlx in ('W1','W4')");
    QString down = side == Side::Supplier ? QStringLiteral("ff_pjlx in ('W1','W4')") : QStringLiteral("ff_pjlx in ('W2','W3')");
    QString listed = QStringLiteral("ff_pjlx in ('W1','W2','W3','W4')");
    if (inTransit) {
        const QString receipt = QStringLiteral(" or (ff_pjlx = 'A2' and ff_gjbz = 0)");
        const QString issue = QStringLiteral(" or (ff_pjlx = 'B2' and ff_gjbz = 0)");
        up = QStringLiteral("(%1%2)").arg(up, side == Side::Supplier ? receipt : issue);
        down = QStringLiteral("(%1%2)").arg(down, side == Side::Supplier ? issue : receipt);
        listed = QStringLiteral("(%1%2%3)").arg(listed, receipt, issue);
    }
    const QString partner =
        QStringLiteral(" and ff_shbz = 1 and ff_dwbh = (select zwdwzd_dwbh from zwdwzd where zwdwzd_dwmc = ?) and ") + listed;
    const QString sign = side == Side::Supplier ? QString() : QStringLiteral("-");
    // the opening and totals lines have no type: a blank code would meet the type list's blank rows.
    // A partner without earlier business opens at 0; the totals line closes with the last balance
    // (its running sum less its own totals).
    CSqlStatement s;
    s.sql = QStringLiteral(
                "select ff_pjlx, ff_ywrq, ff_year, ff_month, ff_day, ff_zy, ff_dwbh, ff_lsbh, ff_sjdh, ff_in, ff_out,\n"
                "       case when ff_ywrq = '99999999'\n"
                "            then sum(coalesce(ff_in, 0) - coalesce(ff_out, 0) + coalesce(ff_end, 0)) over w\n"
                "                 - coalesce(ff_in, 0) + coalesce(ff_out, 0)\n"
                "            when ff_ywrq >= ? and ff_ywrq <= ?\n"
                "            then sum(coalesce(ff_in, 0) - coalesce(ff_out, 0) + coalesce(ff_end, 0)) over w\n"
                "            else ff_end end as ff_end,\n"
                "       row_number() over w as ff_id\n"
                "  from (select null::varchar(4) as ff_pjlx, '00000000'::char(8) as ff_ywrq, ''::text as ff_year,\n"
                "               ''::text as ff_month, ''::text as ff_day, '期初余额'::varchar(200) as ff_zy,\n"
                "               ''::varchar(40) as ff_dwbh, null::int as ff_lsbh, ''::varchar(20) as ff_sjdh,\n"
                "               null::numeric as ff_in, null::numeric as ff_out,\n"
                "               coalesce(%1sum(ff_je * ff_flag), 0) as ff_end\n"
                "          from v_ballzl where ff_ywrq < ?%2\n"
                "        union all\n"
                "        select ff_pjlx, ff_ywrq, substr(ff_ywrq, 1, 4), substr(ff_ywrq, 5, 2), substr(ff_ywrq, 7, 2),\n"
                "               ff_zy, ff_dwbh, ff_lsbh, ff_sjdh,\n"
                "               case when %3 then ff_je else 0 end, case when %4 then ff_je else 0 end, 0::numeric\n"
                "          from v_ballzl where ff_ywrq >= ? and ff_ywrq <= ?%2\n"
                "        union all\n"
                "        select null, '99999999', '', '', '', '本期合计', '', null::int, '',\n"
                "               sum(case when %3 then ff_je else 0 end), sum(case when %4 then ff_je else 0 end),\n"
                "               null::numeric\n"
                "          from v_ballzl where ff_ywrq >= ? and ff_ywrq <= ?%2) a\n"
                "window w as (order by ff_ywrq, ff_sjdh, ff_pjlx, ff_lsbh rows unbounded preceding)")
                .arg(sign, partner, up, down);
    s.values = {from, to, from, partnerName, from, to, partnerName, from, to, partnerName};
    return s;
}

CResultOf<CSqlStatement> CBalanceReportService::buildSummary(CDatabase &db, const CStatementBuilder::Decimals &decimals,
                                                             Side side, const QDate &start, const QDate &end,
                                                             const QString &table)
{
    if (start > end) {
        return CResultOf<CSqlStatement>::refused(QString::fromUtf8(kStartAfterEnd));
    }
    CReportRefresh::createTable(db, table, bucketSelect(side, start, end));
    CReportRefresh::analyze(db, table);
    CStatementBuilder builder(db, decimals);
    const QString title = summaryTitle(side);
    const QString list = builder.selectList(title, QStringLiteral("and 表头=0"), true, false);
    const QString groups = builder.selectListByOrder(title, QStringLiteral("and 表头=0 and 标识=''"), true);
    QString sql = QStringLiteral("select %1 from %2%3").arg(list, table, builder.lookupJoins(title));
    if (!groups.isEmpty()) {
        sql += QStringLiteral(" group by ") + groups;
    }
    return CResultOf<CSqlStatement>::done({sql, {}});
}

CResultOf<CSqlStatement> CBalanceReportService::buildLedger(CDatabase &db, const CStatementBuilder::Decimals &decimals,
                                                            Side side, const QString &partnerName, const QDate &start,
                                                            const QDate &end, bool inTransit, const QString &table)
{
    if (partnerName.trimmed().isEmpty()) {
        return CResultOf<CSqlStatement>::refused(partnerCaption(side) + QStringLiteral("不能为空!"));
    }
    if (start > end) {
        return CResultOf<CSqlStatement>::refused(QString::fromUtf8(kStartAfterEnd));
    }
    // a name that matches nobody would give an empty ledger that reads as a partner without business
    if (!db.scalar(QStringLiteral("select 1 from zwdwzd where zwdwzd_dwmc = ? limit 1"), {partnerName.trimmed()},
                   QStringLiteral("finding the partner"))
             .isValid()) {
        return CResultOf<CSqlStatement>::refused(
            QStringLiteral("%1「%2」不存在!").arg(partnerCaption(side), partnerName.trimmed()));
    }
    CReportRefresh::createTable(db, table, ledgerSelect(side, partnerName.trimmed(), start, end, inTransit));
    CStatementBuilder builder(db, decimals);
    const QString title = ledgerTitle(side);
    const QString list = builder.selectList(title, QStringLiteral("and 表头=0"), true, false);
    return CResultOf<CSqlStatement>::done(
        {QStringLiteral("select %1 from %2%3 order by %2.ff_id").arg(list, table, builder.lookupJoins(title)), {}});
}
