#include "CCostingService.h"

#include "CDatabase.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CMovingAverage.h"
#include "CRecordset.h"

namespace {
const char *const kDone = "核算完成!";
const char *const kBusy = "其他用户正在进行核算,请稍后再试。";
const char *const kNoPeriod = "不能获取会计期信息,操作已取消,请尝试完善会计期信息!";
const char *const kLocking = "正在锁定账套,读取当前会计期";
const char *const kWeightedStep = "全月加权平均: 正在计算出库成本";
const char *const kMovingStep = "移动平均: 正在计算出库成本";
const char *const kConversionStep = "正在计算形态转换单成本";
const char *const kReturnStep = "正在计算委外回收单成本";
const char *const kCommitStep = "正在保存核算结果";

// The rows a stock sum counts.
const char *const kAudited = "ff_shbz = 1 and ff_qcbz = 0";
} // namespace

CCostingService::CCostingService(CDatabase &db, CProgress &progress)
    : m_db(db)
    , m_progress(progress)
{
}

void CCostingService::step(const char *text)
{
    m_progress.report(QString::fromUtf8(text));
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
        step(kLocking);
        CDbTransaction tx(m_db);
        // a period close waits for the run, and the run for a close under way; the period comes
        // before every other lock, as in each writer a close waits for
        m_db.execute(QStringLiteral("lock table lsztxx in share mode"), {}, QStringLiteral("locking the book row"));
        if (!m_db.tryLockKeys({CDbLockKey::costing()}, QStringLiteral("taking the costing lock"))) {
            return CResult::refused(QString::fromUtf8(kBusy));
        }
        // The run rewrites lines of every audited document of the period and then headers; an audit
        // or write-off takes a header and then its lines. Each of them takes the period's row for
        // share first: the run holds that row against them, so they wait for it (and it for them)
        // before either has locked a document, instead of meeting halfway in a deadlock. A save's
        // weaker lock on the row passes: it writes unaudited documents only.
        m_db.query(QStringLiteral("select 1 from lsztxx for no key update"), {}, QStringLiteral("locking the book row"));
        // Costing methods are often changed just before a run: a planner that still counts no
        // material of a method loops over the period's movements once per material of it.
        m_db.execute(QStringLiteral("analyze lswlzd"), {}, QStringLiteral("preparing the run"));
        // a run sorts and hashes the period's rows: in memory
        m_db.execute(QStringLiteral("set local work_mem = '256MB'"), {}, QStringLiteral("preparing the run"));
        // The run's statements are planned once each: compiling them costs more than it saves. And
        // the period's lines meet their prices by hashing: a planner that cannot tell how few prices
        // there are would sort half a million lines on four texts to merge them.
        m_db.execute(QStringLiteral("set local jit = off"), {}, QStringLiteral("preparing the run"));
        m_db.execute(QStringLiteral("set local enable_mergejoin = off"), {}, QStringLiteral("preparing the run"));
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
        step(kCommitStep);
        tx.commit();
        return CResult::done(QString::fromUtf8(kDone));
    });
}

void CCostingService::weightedAverage(const Period &period)
{
    step(kWeightedStep);
    // Transfers in, returns from processing, the produced side of conversions and hand-made
    // amount adjustments are no purchases: they stay out of the average. The issue-side lines of
    // the period are read once and priced by their key; each line table then takes the lines whose
    // cost changes, by line id, in one UPDATE of the statement (a data-modifying WITH runs whether
    // read or not). The lines are gathered before they meet the prices: joined in one step, the
    // planner pairs every price with every header of the period before it reaches the lines. Keys
    // meet byte by byte, as equality in the book's collation is, so no sort of them needs ICU. The
    // changed lines go in the order of their ids, so each table is rewritten page after page.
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
        "), lines as materialized (\n"
        "    select 1 as tab, l.kcckd2_id as id, h.kcckd1_ckcbh collate \"C\" as ckbh, l.kcckd2_wlbh collate \"C\" as wlbh,\n"
        "           l.kcckd2_mbbh collate \"C\" as mbbh, l.kcckd2_pch collate \"C\" as pch, coalesce(l.kcckd2_sfsl, 0) as sl,\n"
        "           l.kcckd2_dj as dj, l.kcckd2_je as je\n"
        "      from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh\n"
        "     where h.kcckd1_ywrq >= ? and h.kcckd1_ywrq <= ? and l.kcckd2_wlbh in (select ff_wlbh from prices)\n"
        "    union all\n"
        "    select 2, l.kcykd2_id, h.kcykd1_ckcbh, l.kcykd2_wlbh, l.kcykd2_mbbh, l.kcykd2_pch,\n"
        "           coalesce(l.kcykd2_sl, 0), l.kcykd2_dj, l.kcykd2_je\n"
        "      from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh\n"
        "     where h.kcykd1_ywrq >= ? and h.kcykd1_ywrq <= ? and l.kcykd2_wlbh in (select ff_wlbh from prices)\n"
        "    union all\n"
        "    select 3, l.kcyxd2_id, h.kcyxd1_ckcbh, l.kcyxd2_wlbh, l.kcyxd2_mbbh, l.kcyxd2_pch,\n"
        "           coalesce(l.kcyxd2_sl, 0), l.kcyxd2_dj, l.kcyxd2_je\n"
        "      from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh\n"
        "     where h.kcyxd1_ywrq >= ? and h.kcyxd1_ywrq <= ? and l.kcyxd2_flzt = -1\n"
        "       and l.kcyxd2_wlbh in (select ff_wlbh from prices)\n"
        "), costs as materialized (\n"
        "    select x.tab, x.id, p.dj, round(x.sl * p.dj, 2) as je\n"
        "      from lines x\n"
        "      join prices p on p.ff_wlbh collate \"C\" = x.wlbh and p.ff_ckbh collate \"C\" = x.ckbh\n"
        "       and p.ff_mbbh collate \"C\" = x.mbbh and p.ff_pch collate \"C\" = x.pch\n"
        "     where x.dj is distinct from p.dj or x.je is distinct from round(x.sl * p.dj, 2)\n"
        "     order by x.tab, x.id\n"
        "), issues as (\n"
        "    update kcckd2 l set kcckd2_dj = c.dj, kcckd2_je = c.je from costs c where c.tab = 1 and l.kcckd2_id = c.id\n"
        "), transfers as (\n"
        "    update kcykd2 l set kcykd2_dj = c.dj, kcykd2_je = c.je from costs c where c.tab = 2 and l.kcykd2_id = c.id\n"
        ")\n"
        "update kcyxd2 l set kcyxd2_dj = c.dj, kcyxd2_je = c.je from costs c where c.tab = 3 and l.kcyxd2_id = c.id")
                            .arg(QString::fromLatin1(kAudited));
    const QString &b = period.begin;
    const QString &e = period.end;
    m_db.execute(sql, {b, e, b, period.priceDecimals, b, e, b, e, b, e},
                 QStringLiteral("costing by the weighted average"));
}

void CCostingService::movingAverage(const Period &period)
{
    step(kMovingStep);
    CMovingAverage(m_db, m_progress).run({period.begin, period.end, period.priceDecimals, period.quantityDecimals});
}

void CCostingService::conversions(const Period &period)
{
    step(kConversionStep);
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
    step(kReturnStep);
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
