#include "CStockBalanceLock.h"

#include "CDatabase.h"
#include "CRecordset.h"

CStockBalanceLock::CStockBalanceLock(CDatabase &db)
    : m_db(db)
{
}

void CStockBalanceLock::lock(const QString &keys, const QVariantList &values)
{
    // The trigger writes its rows ordered by the key's texts in the book's collation, and so does
    // this insert; "do update ... where false" locks a row that is there without writing it.
    CRecordset rs =
        m_db.query(QStringLiteral("insert into qv_stock_balance as b (wlbh, mbbh, pch, ckbh, sl, fsl, bs)\n"
                                  "select distinct k.wlbh, k.mbbh, k.pch, k.ckbh, 0, 0, 0\n"
                                  "  from (%1) as k (wlbh, mbbh, pch, ckbh)\n"
                                  " where k.ckbh is not null\n"
                                  " order by 1, 2, 3, 4\n"
                                  "    on conflict (wlbh, mbbh, pch, ckbh) do update set bs = b.bs where false\n"
                                  "returning wlbh, mbbh, pch, ckbh")
                       .arg(keys),
                   values, QStringLiteral("locking the stock balance"));
    while (rs.next()) {
        for (int i = 0; i < 4; ++i) {
            m_made[i] << rs.text(i);
        }
    }
}

void CStockBalanceLock::lockMergeBack(const QList<int> &receipts)
{
    if (receipts.isEmpty()) {
        return;
    }
    const QString docs = CDatabase::intArray(receipts);
    lock(QStringLiteral("select l.kcrkd2_wlbh, l.kcrkd2_mbbh, l.kcrkd2_pch, w.ckbh\n"
                        "  from kcrkd1 h\n"
                        "  join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh\n"
                        " cross join lateral (select h.kcrkd1_rkcbh\n"
                        "                     union\n"
                        "                     select r.kcrkd1_rkcbh from kcrkd1 r\n"
                        "                      where r.kcrkd1_lybh = h.kcrkd1_lsbh) as w (ckbh)\n"
                        " where h.kcrkd1_lsbh = any(?::int[])\n"
                        "union all\n"
                        "select l.kcrkd2_wlbh, l.kcrkd2_mbbh, l.kcrkd2_pch, w.ckbh\n"
                        "  from kcrkd1 h\n"
                        "  join kcrkd1 r on r.kcrkd1_lybh = h.kcrkd1_lsbh\n"
                        "  join kcrkd2 l on l.kcrkd2_lsbh = r.kcrkd1_lsbh\n"
                        " cross join lateral (values (r.kcrkd1_rkcbh), (h.kcrkd1_rkcbh)) as w (ckbh)\n"
                        " where h.kcrkd1_lsbh = any(?::int[])\n"
                        "   and (r.kcrkd1_pjlx = 'A6'\n"
                        "        or (r.kcrkd1_shbz <> 0 and r.kcrkd1_qcbz = 0)\n"
                        "           is distinct from (h.kcrkd1_shbz <> 0 and h.kcrkd1_qcbz = 0)\n"
                        "        or r.kcrkd1_rkcbh is distinct from h.kcrkd1_rkcbh)"),
         {docs, docs});
}

void CStockBalanceLock::lockReceipts(const QList<int> &receipts)
{
    if (receipts.isEmpty()) {
        return;
    }
    lock(QStringLiteral("select l.kcrkd2_wlbh, l.kcrkd2_mbbh, l.kcrkd2_pch, h.kcrkd1_rkcbh\n"
                        "  from kcrkd1 h\n"
                        "  join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh\n"
                        " where h.kcrkd1_lsbh = any(?::int[])"),
         {CDatabase::intArray(receipts)});
}

void CStockBalanceLock::release()
{
    if (m_made[0].isEmpty()) {
        return;
    }
    m_db.execute(
        QStringLiteral("delete from qv_stock_balance b\n"
                       "using unnest(?::text[], ?::text[], ?::text[], ?::text[]) as k (wlbh, mbbh, pch, ckbh)\n"
                       "where b.wlbh = k.wlbh and b.mbbh = k.mbbh and b.pch = k.pch and b.ckbh = k.ckbh\n"
                       "  and b.bs = 0"),
        {CDatabase::textArray(m_made[0]), CDatabase::textArray(m_made[1]), CDatabase::textArray(m_made[2]),
         CDatabase::textArray(m_made[3])},
        QStringLiteral("locking the stock balance"));
    for (QStringList &keys : m_made) {
        keys.clear();
    }
}
