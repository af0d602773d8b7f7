#include "CCostingService.h"

#include "CDatabase.h"
#include "CDbCursor.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CDecimal.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QHash>
#include <QStringList>

namespace {
const char *const kDone = "核算完成!";
const char *const kBusy = "其他用户正在进行核算,请稍后再试。";
const char *const kNoPeriod = "不能获取会计期信息,操作已取消,请尝试完善会计期信息!";

// The rows a stock sum counts.
const char *const kAudited = "ff_shbz = 1 and ff_qcbz = 0";

// Rows of the moving-average pass read per round trip.
const int kFetch = 20000;

// Issue-side lines with a new cost, per line table.
struct Costed
{
    QStringList ids;
    QStringList prices;
    QStringList amounts;
};

CDecimal decimalAt(const CRecordset &r, int column)
{
    return CDecimal::fromString(QString::fromLatin1(r.serverText(column)));
}
} // namespace

CCostingService::CCostingService(CDatabase &db)
    : m_db(db)
{
}

CResult CCostingService::costIssues()
{
    return run([this](const Period &p) {
        weightedAverage(p);
        movingAverage(p);
    });
}

CResult CCostingService::costWeightedAverage()
{
    return run([this](const Period &p) { weightedAverage(p); });
}

CResult CCostingService::costMovingAverage()
{
    return run([this](const Period &p) { movingAverage(p); });
}

CResult CCostingService::costReceipts()
{
    return run([this](const Period &p) {
        conversions(p);
        returns(p);
    });
}

CResult CCostingService::run(const std::function<void(const Period &)> &work)
{
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        if (!m_db.tryLockKeys({CDbLockKey::costing()}, QStringLiteral("taking the costing lock"))) {
            return CResult::refused(QString::fromUtf8(kBusy));
        }
        // a period close waits for the run, and the run for a close under way
        m_db.execute(QStringLiteral("lock table lsztxx in share mode"), {}, QStringLiteral("locking the book row"));
        // Costing methods are often changed just before a run: a planner that still counts no
        // material of a method loops over the period's movements once per material of it.
        m_db.execute(QStringLiteral("analyze lswlzd"), {}, QStringLiteral("preparing the run"));
        CRecordset r = m_db.query(QStringLiteral("select trim(m.sysmonth_begin), trim(m.sysmonth_end),\n"
                                                 "       z.lsztxx_djjd, z.lsztxx_sljd\n"
                                                 "  from lsztxx z\n"
                                                 "  left join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj\n"
                                                 " limit 1"),
                                  {}, QStringLiteral("reading the current period"));
        Period period;
        if (r.next()) {
            period.begin = r.text(0);
            period.end = r.text(1);
            period.priceDecimals = r.value(2).toInt();
            period.quantityDecimals = r.value(3).toInt();
        }
        if (period.begin.isEmpty() || period.end.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kNoPeriod));
        }
        work(period);
        tx.commit();
        return CResult::done(QString::fromUtf8(kDone));
    });
}

void CCostingService::weightedAverage(const Period &period)
{
    // Transfers in, returns from processing, the produced side of conversions and hand-made
    // amount adjustments are no purchases: they stay out of the average. Each line table is
    // written by one UPDATE of the statement (a data-modifying WITH runs whether read or not);
    // lines already at their cost are left alone.
    const QString sql = QStringLiteral(
        "with receipts as (\n"
        "    select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, ff_sl, ff_je\n"
        "      from v_ball\n"
        "     where %1 and ff_flag = 1 and ff_ywrq >= ? and ff_ywrq <= ?\n"
        "       and ff_wlbh in (select lswlzd_wlbh from lswlzd where lswlzd_hsfsbh = '02')\n"
        "       and ff_pjlx not in ('D1', 'A7', 'D4') and not (ff_pjlx = 'A6' and ff_jzbz = 0)\n"
        "), sums as (\n"
        "    select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, sum(ff_sl * ff_flag) as sl, sum(ff_je * ff_flag) as je\n"
        "      from v_ball\n"
        "     where %1 and ff_ywrq < ? and ff_wlbh in (select ff_wlbh from receipts)\n"
        "     group by ff_wlbh, ff_ckbh, ff_mbbh, ff_pch\n"
        "    union all\n"
        "    select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, sum(ff_sl), sum(ff_je)\n"
        "      from receipts\n"
        "     group by ff_wlbh, ff_ckbh, ff_mbbh, ff_pch\n"
        "), prices as materialized (\n"
        "    select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, coalesce(round(sum(je) / nullif(sum(sl), 0), ?::int), 0) as dj\n"
        "      from sums\n"
        "     group by ff_wlbh, ff_ckbh, ff_mbbh, ff_pch\n"
        "), issues as (\n"
        "    update kcckd2 l\n"
        "       set kcckd2_dj = p.dj, kcckd2_je = round(coalesce(l.kcckd2_sfsl, 0) * p.dj, 2)\n"
        "      from kcckd1 h, prices p\n"
        "     where h.kcckd1_lsbh = l.kcckd2_lsbh and h.kcckd1_ywrq >= ? and h.kcckd1_ywrq <= ?\n"
        "       and l.kcckd2_wlbh = p.ff_wlbh and h.kcckd1_ckcbh = p.ff_ckbh\n"
        "       and l.kcckd2_mbbh = p.ff_mbbh and l.kcckd2_pch = p.ff_pch\n"
        "       and (l.kcckd2_dj is distinct from p.dj\n"
        "            or l.kcckd2_je is distinct from round(coalesce(l.kcckd2_sfsl, 0) * p.dj, 2))\n"
        "), transfers as (\n"
        "    update kcykd2 l\n"
        "       set kcykd2_dj = p.dj, kcykd2_je = round(coalesce(l.kcykd2_sl, 0) * p.dj, 2)\n"
        "      from kcykd1 h, prices p\n"
        "     where h.kcykd1_lsbh = l.kcykd2_lsbh and h.kcykd1_ywrq >= ? and h.kcykd1_ywrq <= ?\n"
        "       and l.kcykd2_wlbh = p.ff_wlbh and h.kcykd1_ckcbh = p.ff_ckbh\n"
        "       and l.kcykd2_mbbh = p.ff_mbbh and l.kcykd2_pch = p.ff_pch\n"
        "       and (l.kcykd2_dj is distinct from p.dj\n"
        "            or l.kcykd2_je is distinct from round(coalesce(l.kcykd2_sl, 0) * p.dj, 2))\n"
        ")\n"
        "update kcyxd2 l\n"
        "   set kcyxd2_dj = p.dj, kcyxd2_je = round(coalesce(l.kcyxd2_sl, 0) * p.dj, 2)\n"
        "  from kcyxd1 h, prices p\n"
        " where h.kcyxd1_lsbh = l.kcyxd2_lsbh and h.kcyxd1_ywrq >= ? and h.kcyxd1_ywrq <= ?\n"
        "   and l.kcyxd2_flzt = -1\n"
        "   and l.kcyxd2_wlbh = p.ff_wlbh and h.kcyxd1_ckcbh = p.ff_ckbh\n"
        "   and l.kcyxd2_mbbh = p.ff_mbbh and l.kcyxd2_pch = p.ff_pch\n"
        "   and (l.kcyxd2_dj is distinct from p.dj\n"
        "        or l.kcyxd2_je is distinct from round(coalesce(l.kcyxd2_sl, 0) * p.dj, 2))")
                            .arg(QString::fromLatin1(kAudited));
    const QString &b = period.begin;
    const QString &e = period.end;
    m_db.execute(sql, {b, e, b, period.priceDecimals, b, e, b, e, b, e},
                 QStringLiteral("costing by the weighted average"));
}

void CCostingService::movingAverage(const Period &period)
{
    // One opening row per key (everything audited before the period), then the period's rows in
    // the order the costs follow: key, day, the day's receipts before its issues. Transfers in,
    // returns from processing, the produced side of conversions, hand-made amount adjustments
    // and red issues (which keep their price) stay out. Key and day are sorted as one text (no
    // code holds the separator), which a million rows sort faster than five.
    const QString sql = QStringLiteral(
        "with items as (select lswlzd_wlbh from lswlzd where lswlzd_hsfsbh = '01')\n"
        "select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, ywrq, flag, sl, je, dj, id, tbl from (\n"
        "    select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, '00000000'::text as ywrq, 1 as flag,\n"
        "           round(sum(ff_sl * ff_flag), ?::int) as sl, round(sum(ff_je * ff_flag), 2) as je,\n"
        "           null::numeric as dj, 0 as id, ''::text as tbl, 0 as lsbh, 0 as flh\n"
        "      from v_ball\n"
        "     where %1 and ff_ywrq < ? and ff_wlbh in (select lswlzd_wlbh from items)\n"
        "     group by ff_ckbh, ff_wlbh, ff_mbbh, ff_pch\n"
        "    union all\n"
        "    select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, ff_ywrq::text, ff_flag, ff_sl, ff_je, ff_dj, ff_id,\n"
        "           lower(coalesce(iobdzd_ftable, '')), ff_lsbh, coalesce(ff_flh, 0)\n"
        "      from v_ball\n"
        "      left join iobdzd on iobdzd_bh = ff_pjlx and iobdzd_bh <> ''\n"
        "     where %1 and ff_ywrq >= ? and ff_ywrq <= ? and ff_wlbh in (select lswlzd_wlbh from items)\n"
        "       and ff_pjlx <> 'A7'\n"
        "       and not (ff_flag = 1 and (ff_pjlx in ('D1', 'D4') or (ff_pjlx = 'A6' and ff_jzbz = 0)))\n"
        "       and not (ff_flag = -1 and ff_hzbz = 1)\n"
        ") m\n"
        "order by (ff_wlbh || chr(31) || ff_ckbh || chr(31) || ff_mbbh || chr(31) || ff_pch || chr(31) || ywrq)\n"
        "         collate \"C\", flag desc, lsbh, flh")
                            .arg(QString::fromLatin1(kAudited));

    QHash<QString, Costed> costed;
    {
        CDbCursor cursor(m_db, sql, {period.quantityDecimals, period.begin, period.begin, period.end},
                         QStringLiteral("reading the movements of the period"));
        QByteArray key;      // warehouse, material, feature and batch of the rows being summed
        CDecimal quantity;   // their balance so far
        CDecimal amount;
        bool counted = false; // a row of the key came before
        QString priceDay;     // the day whose issues take price
        CDecimal price;
        bool priced = false;
        while (!cursor.atEnd()) {
            CRecordset r = cursor.fetch(kFetch);
            while (r.next()) {
                QByteArray rowKey;
                for (int c = 0; c < 4; ++c) {
                    rowKey += r.serverText(c).toByteArray();
                    rowKey += '\x1f';
                }
                if (rowKey != key) {
                    key = rowKey;
                    quantity = CDecimal();
                    amount = CDecimal();
                    counted = false;
                    priceDay.clear();
                }
                const QString day = r.text(4);
                const int flag = r.value(5).toInt();
                const CDecimal sl = decimalAt(r, 6);
                CDecimal je = decimalAt(r, 7);
                if (flag == -1) {
                    if (day != priceDay) {
                        // the balance before the day plus the day's receipts, read before its
                        // first issue: the day's issues all take one price
                        priceDay = day;
                        priced = counted;
                        price = quantity.isZero() ? CDecimal() : amount.divided(quantity, period.priceDecimals);
                    }
                    if (priced) {
                        const CDecimal newAmount = (sl * price).rounded(2);
                        const bool sameAmount = newAmount == je;
                        const bool samePrice = !r.isNull(8) && decimalAt(r, 8) == price;
                        je = newAmount;
                        if (!samePrice || !sameAmount) {
                            Costed &c = costed[r.text(10)];
                            c.ids << r.text(9);
                            c.prices << price.toString();
                            c.amounts << newAmount.toString();
                        }
                    }
                }
                quantity += sl * CDecimal(flag);
                amount += je * CDecimal(flag);
                counted = true;
            }
        }
        cursor.close();
    }

    for (auto it = costed.cbegin(); it != costed.cend(); ++it) {
        const QString table = CSqlQuote::identifier(it.key());
        const QString id = CSqlQuote::identifier(it.key() + QStringLiteral("_id"));
        const QString dj = CSqlQuote::identifier(it.key() + QStringLiteral("_dj"));
        const QString je = CSqlQuote::identifier(it.key() + QStringLiteral("_je"));
        // the lines come in key order; taken in the order they were saved, their pages are visited once
        m_db.execute(QStringLiteral("update %1 l\n"
                                    "   set %3 = u.dj, %4 = u.je\n"
                                    "  from (select * from unnest(?::int[], ?::numeric[], ?::numeric[]) as x(id, dj, je)\n"
                                    "         order by id) u\n"
                                    " where l.%2 = u.id and (l.%3 is distinct from u.dj or l.%4 is distinct from u.je)")
                         .arg(table, id, dj, je),
                     {CDatabase::textArray(it.value().ids), CDatabase::textArray(it.value().prices),
                      CDatabase::textArray(it.value().amounts)},
                     QStringLiteral("writing the moving-average costs"));
    }
}

void CCostingService::conversions(const Period &period)
{
    m_db.execute(
        QStringLiteral(
            "with docs as (\n"
            "    select l.kcyxd2_lsbh as lsbh,\n"
            "           sum(case when l.kcyxd2_flzt = -1 then coalesce(l.kcyxd2_je, 0) else 0 end) as consumed,\n"
            "           sum(case when l.kcyxd2_flzt = 1 then coalesce(l.kcyxd2_sl, 0) else 0 end) as produced\n"
            "      from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh\n"
            "     where h.kcyxd1_ywrq >= ? and h.kcyxd1_ywrq <= ?\n"
            "     group by l.kcyxd2_lsbh\n"
            "), lines as (\n"
            "    select l.kcyxd2_id as id, d.lsbh, d.consumed, d.produced,\n"
            "           case when d.produced = 0 then 0 else d.consumed / d.produced end as u,\n"
            "           coalesce(l.kcyxd2_sl, 0) as sl,\n"
            "           row_number() over (partition by d.lsbh\n"
            "                              order by abs(coalesce(l.kcyxd2_sl, 0)) desc, l.kcyxd2_id) as rank\n"
            "      from docs d join kcyxd2 l on l.kcyxd2_lsbh = d.lsbh and l.kcyxd2_flzt = 1\n"
            "), amounts as (\n"
            "    select id, rank, consumed, produced, u, round(sl * u, 2) as je,\n"
            "           sum(round(sl * u, 2)) over (partition by lsbh) as allocated\n"
            "      from lines\n"
            "), costs as (\n"
            "    select id, round(u, ?::int) as dj,\n"
            "           je + case when rank = 1 and produced <> 0 then consumed - allocated else 0 end as je\n"
            "      from amounts\n"
            ")\n"
            "update kcyxd2 l\n"
            "   set kcyxd2_dj = c.dj, kcyxd2_je = c.je\n"
            "  from costs c\n"
            " where l.kcyxd2_id = c.id and (l.kcyxd2_dj is distinct from c.dj or l.kcyxd2_je is distinct from c.je)"),
        {period.begin, period.end, period.priceDecimals}, QStringLiteral("costing the form conversions"));
}

void CCostingService::returns(const Period &period)
{
    const QString &b = period.begin;
    const QString &e = period.end;
    // a return stands in group 1 once per line: its lines are joined once
    m_db.execute(
        QStringLiteral(
            "with writeoffs as (\n"
            "    select w.wwhxd1_lsbh as lsbh,\n"
            "           coalesce(round(sum(i.kcckd2_je * x.wwhxd2_bchxsl / nullif(i.kcckd2_sfsl, 0)), 2), 0) as m\n"
            "      from wwhxd1 w\n"
            "      left join wwhxd2 x on x.wwhxd2_lsbh = w.wwhxd1_lsbh and x.wwhxd2_groupno = 2\n"
            "      left join kcckd2 i on i.kcckd2_lsbh = x.wwhxd2_pjlsbh and i.kcckd2_flh = x.wwhxd2_pjflh\n"
            "     where w.wwhxd1_hxrq >= ? and w.wwhxd1_hxrq <= ?\n"
            "     group by w.wwhxd1_lsbh\n"
            "), lines as (\n"
            "    select w.lsbh, w.m, l.kcrkd2_id as id, coalesce(l.kcrkd2_sssl, 0) as sl,\n"
            "           sum(coalesce(l.kcrkd2_sssl, 0)) over (partition by w.lsbh) as total,\n"
            "           row_number() over (partition by w.lsbh\n"
            "                              order by abs(coalesce(l.kcrkd2_sssl, 0)) desc, l.kcrkd2_id) as rank\n"
            "      from writeoffs w\n"
            "      join (select distinct wwhxd2_lsbh, wwhxd2_pjlsbh from wwhxd2 where wwhxd2_groupno = 1) r\n"
            "        on r.wwhxd2_lsbh = w.lsbh\n"
            "      join kcrkd2 l on l.kcrkd2_lsbh = r.wwhxd2_pjlsbh\n"
            "), shares as (\n"
            "    select lsbh, m, id, rank, total,\n"
            "           round(m * case when total = 0 then 0 else round(sl / total, 6) end, 2) as c\n"
            "      from lines\n"
            "), costs as (\n"
            "    select id, c + case when rank = 1 and total <> 0 then m - sum(c) over (partition by lsbh) else 0 end\n"
            "               as clcb\n"
            "      from shares\n"
            ")\n"
            "update kcrkd2 l\n"
            "   set kcrkd2_clcb = c.clcb, kcrkd2_je = c.clcb + coalesce(l.kcrkd2_jgcb, 0)\n"
            "  from costs c\n"
            " where l.kcrkd2_id = c.id\n"
            "   and (l.kcrkd2_clcb is distinct from c.clcb or l.kcrkd2_je is distinct from c.clcb + "
            "coalesce(l.kcrkd2_jgcb, 0))"),
        {b, e}, QStringLiteral("costing the returns from processing"));
    // every return of the period, written off or not: material plus processing cost; the header
    // carries the processing cost
    m_db.execute(QStringLiteral("update kcrkd2 l\n"
                                "   set kcrkd2_je = coalesce(l.kcrkd2_clcb, 0) + coalesce(l.kcrkd2_jgcb, 0)\n"
                                "  from kcrkd1 h\n"
                                " where h.kcrkd1_lsbh = l.kcrkd2_lsbh and h.kcrkd1_pjlx = 'A7'\n"
                                "   and h.kcrkd1_ywrq >= ? and h.kcrkd1_ywrq <= ?\n"
                                "   and l.kcrkd2_je is distinct from coalesce(l.kcrkd2_clcb, 0) + "
                                "coalesce(l.kcrkd2_jgcb, 0)"),
                 {b, e}, QStringLiteral("totalling the returns from processing"));
    m_db.execute(QStringLiteral("update kcrkd1 h\n"
                                "   set kcrkd1_je = s.je\n"
                                "  from (select l.kcrkd2_lsbh, round(sum(coalesce(l.kcrkd2_jgcb, 0)), 2) as je\n"
                                "          from kcrkd1 r join kcrkd2 l on l.kcrkd2_lsbh = r.kcrkd1_lsbh\n"
                                "         where r.kcrkd1_pjlx = 'A7' and r.kcrkd1_ywrq >= ? and r.kcrkd1_ywrq <= ?\n"
                                "         group by l.kcrkd2_lsbh) s\n"
                                " where h.kcrkd1_lsbh = s.kcrkd2_lsbh and h.kcrkd1_je is distinct from s.je"),
                 {b, e}, QStringLiteral("totalling the returns' processing cost"));
}
