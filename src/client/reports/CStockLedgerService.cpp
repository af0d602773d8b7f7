#include "CStockLedgerService.h"

#include "CDatabase.h"
#include "CReportRefresh.h"
#include "CStatementBuilder.h"
#include "CStockClosing.h"

const QString CStockLedgerService::kTitle = QStringLiteral("库存明细账");
const QString CStockLedgerService::kTableWord = QStringLiteral("sfmx");
const QString CStockLedgerService::kNoMaterial = QStringLiteral("请点击'跳转'指定一项物料");

namespace {
const QString kStep = QStringLiteral("building the stock ledger");

// The movements of the key after the newest closing balance before the start, up to the end (or
// the start, when it comes later), are read once; part 0 is the opening row (that closing balance
// and the movements before the start), 1 the movements, 2 the total row. lid (the line's id) and flag
// complete the order of the lines of one document. Type, partner and department stay NULL where
// there is none, so the grid's lookups join nothing to those rows. Date, number and type are
// compared as one key, byte by byte: the date has eight digits and chr(1) sorts below any
// character of a number, so the order is that of the three, and a long ledger's sort spends no
// time in the book's collation or in ties between separate keys. The last day is cast to the
// dates' own type, so that both ends of the range bound the headers' date indexes.
const char *const kLedger = R"(
with m as materialized (
    select nullif(ff_pjlx, '')::text as ff_pjlx, ff_lsbh, ff_sjdh::text as ff_sjdh, ff_ywrq::text as ff_ywrq,
           ff_zy::text as ff_zy, nullif(ff_dwbh, '')::text as ff_dwbh, nullif(ff_bmbh, '')::text as ff_bmbh,
           ff_wlbh::text as ff_wlbh,
           ff_mbbh::text as ff_mbbh, ff_pch::text as ff_pch, ff_flh, ff_id as ff_lid, ff_flag,
           ff_fsl, ff_sl, ff_je
      from v_ball
     where ff_ywrq > :base and ff_ywrq <= cast(greatest(:jsrq, :qsrq) as char(8)) %1),
c as (
    select coalesce(sum(fsl6), 0) * 0.000001 as fsl, coalesce(sum(sl6), 0) * 0.000001 as sl,
           coalesce(sum(je2), 0) * 0.01 as je
      from qv_stock_closing
     where ywrq = :base %2)
select ff_pjlx, ff_lsbh, ff_sjdh, ff_ywrq,
       case ff_part when 1 then substr(ff_ywrq, 1, 4) else '' end as ff_year,
       case ff_part when 1 then substr(ff_ywrq, 5, 2) else '' end as ff_month,
       case ff_part when 1 then substr(ff_ywrq, 7, 2) else '' end as ff_day,
       ff_zy, ff_dwbh, ff_bmbh, ff_wlbh, ff_mbbh, ff_pch, ff_fin, ff_in, ff_jin, ff_fout, ff_out, ff_jout,
       case when ff_part = 1 then sum(coalesce(ff_fin, 0) - coalesce(ff_fout, 0) + coalesce(ff_fend, 0)) over w
            else ff_fend end as ff_fend,
       case when ff_part = 1 then sum(coalesce(ff_in, 0) - coalesce(ff_out, 0) + coalesce(ff_end, 0)) over w
            else ff_end end as ff_end,
       case when ff_part = 1 then sum(coalesce(ff_jin, 0) - coalesce(ff_jout, 0) + coalesce(ff_jend, 0)) over w
            else ff_jend end as ff_jend,
       row_number() over w as ff_id
  from (select 0 as ff_part, null::text as ff_pjlx, null::int as ff_lsbh, ''::text as ff_sjdh,
               '00000000'::text as ff_ywrq, '期初结存'::text as ff_zy, null::text as ff_dwbh,
               null::text as ff_bmbh, ''::text as ff_wlbh, ''::text as ff_mbbh, ''::text as ff_pch,
               null::numeric as ff_fin, null::numeric as ff_in, null::numeric as ff_jin,
               null::numeric as ff_fout, null::numeric as ff_out, null::numeric as ff_jout,
               (coalesce(sum(ff_fsl * ff_flag), 0) + (select fsl from c))::numeric as ff_fend,
               (coalesce(sum(ff_sl * ff_flag), 0) + (select sl from c))::numeric as ff_end,
               (coalesce(sum(ff_je * ff_flag), 0) + (select je from c))::numeric as ff_jend,
               0 as ff_flh, 0 as ff_lid, 0 as ff_flag
          from m
         where ff_ywrq < :qsrq
        union all
        select 1, ff_pjlx, ff_lsbh, ff_sjdh, ff_ywrq, ff_zy, ff_dwbh, ff_bmbh, ff_wlbh, ff_mbbh, ff_pch,
               case ff_flag when 1 then ff_fsl else 0 end, case ff_flag when 1 then ff_sl else 0 end,
               case ff_flag when 1 then ff_je else 0 end,
               case ff_flag when -1 then ff_fsl else 0 end, case ff_flag when -1 then ff_sl else 0 end,
               case ff_flag when -1 then ff_je else 0 end,
               0, 0, 0, ff_flh, ff_lid, ff_flag
          from m
         where ff_ywrq >= :qsrq and ff_ywrq <= :jsrq
        union all
        select 2, null, null, '', '99999999', '本期合计', null, null, '', '', '',
               sum(case ff_flag when 1 then ff_fsl else 0 end), sum(case ff_flag when 1 then ff_sl else 0 end),
               sum(case ff_flag when 1 then ff_je else 0 end),
               sum(case ff_flag when -1 then ff_fsl else 0 end), sum(case ff_flag when -1 then ff_sl else 0 end),
               sum(case ff_flag when -1 then ff_je else 0 end),
               null, null, null, 0, 0, 0
          from m
         where ff_ywrq >= :qsrq and ff_ywrq <= :jsrq) a
window w as (order by ff_part, (ff_ywrq || ff_sjdh || chr(1) || coalesce(ff_pjlx, '')) collate "C", ff_lsbh,
                      ff_flh, ff_lid, ff_flag desc
             rows unbounded preceding))";

QString code(CDatabase &db, const QString &select, const QString &name)
{
    return db.scalar(select, {name}, kStep).toString();
}
} // namespace

CStockLedgerService::CStockLedgerService(CDatabase &db)
    : m_db(db)
{
}

QString CStockLedgerService::workingTable()
{
    return CReportRefresh::workingTable(kTableWord);
}

CResultOf<CSqlStatement> CStockLedgerService::build(const Key &key)
{
    const QString material = key.materialCode.trimmed();
    if (material.isEmpty()) {
        return CResultOf<CSqlStatement>::refused(kNoMaterial);
    }
    // named placeholders take their values in the order they first appear: the base, the two
    // dates, then the restrictions (on the movements' columns and, by the same names, the closing
    // balance's)
    const QString from = key.from.toString(QStringLiteral("yyyyMMdd"));
    QVariantList values{CStockClosing::base(m_db, from, QStringLiteral("99999999")),
                        key.to.toString(QStringLiteral("yyyyMMdd")), from};
    QString cond;
    QString held;
    auto restrict = [&](const QString &column, const QString &name, const QString &value) {
        values << value;
        cond += QStringLiteral(" and ff_%1 = :%2").arg(column, name);
        held += QStringLiteral(" and %1 = :%2").arg(column, name);
    };

    const QString warehouse = key.warehouseName.trimmed();
    if (!warehouse.isEmpty()) {
        // by name; a summary line of a warehouse code without its master row carries the code
        const QString bh = m_db
                               .scalar(QStringLiteral("select coalesce((select lsckzd_bh from lsckzd where lsckzd_mc = ?),\n"
                                                      "  (select ff_ckbh from v_ball where ff_ckbh = ?\n"
                                                      "      and not exists (select 1 from lsckzd where lsckzd_bh = ?)\n"
                                                      "    limit 1))"),
                                       {warehouse, warehouse, warehouse}, kStep)
                               .toString();
        if (bh.isEmpty()) {
            return CResultOf<CSqlStatement>::refused(QStringLiteral("仓库「%1」不存在!").arg(warehouse));
        }
        restrict(QStringLiteral("ckbh"), QStringLiteral("ckbh"), bh);
    }
    const QString feature = key.featureName.trimmed();
    if (!feature.isEmpty()) {
        const QString bh = code(m_db, QStringLiteral("select lsmb_mbbh from lsmb where lsmb_mbmc = ?"), feature);
        if (bh.isEmpty()) {
            return CResultOf<CSqlStatement>::refused(QStringLiteral("特征项「%1」不存在!").arg(feature));
        }
        restrict(QStringLiteral("mbbh"), QStringLiteral("mbbh"), bh);
    }
    if (!key.batch.trimmed().isEmpty()) {
        restrict(QStringLiteral("pch"), QStringLiteral("pch"), key.batch.trimmed());
    }
    restrict(QStringLiteral("wlbh"), QStringLiteral("wlbh"), material);
    cond += QStringLiteral(" and ") + QString::fromLatin1(CStockClosing::kCounted);

    const QString table = workingTable();
    CReportRefresh::createTable(m_db, table, {QString::fromUtf8(kLedger).arg(cond, held), values});

    CStatementBuilder builder(m_db, CStatementBuilder::Decimals{});
    const QString list = builder.selectList(kTitle, QStringLiteral(" and 表头=0"), true, false);
    const QString joins = builder.lookupJoins(kTitle);
    return CResultOf<CSqlStatement>::done(
        {QStringLiteral("select %1 from %2%3 order by ff_id").arg(list, table, joins), {}});
}

CResultOf<CSqlStatement> CStockLedgerService::refresh(const Key &key)
{
    return CReportRefresh(m_db).run([&](CDatabase &) { return build(key); });
}
