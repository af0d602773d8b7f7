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

void CStockBalanceLock::lockDocuments(const QString &stockHead, const QList<int> &serials)
{
    if (serials.isEmpty()) {
        return;
    }
    const bool receipts = stockHead == QLatin1String("kcrkd1");
    const QString h = receipts ? QStringLiteral("kcrkd1") : QStringLiteral("kcckd1");
    const QString l = receipts ? QStringLiteral("kcrkd2") : QStringLiteral("kcckd2");
    const QString warehouse = receipts ? QStringLiteral("rkcbh") : QStringLiteral("ckcbh");
    QStringList texts;
    for (int s : serials) {
        texts << QString::number(s);
    }
    const QString docs = CDatabase::textArray(texts);
    lock(QStringLiteral("select l.%2_wlbh, l.%2_mbbh, l.%2_pch, w.ckbh\n"
                        "  from %1 h\n"
                        "  join %2 l on l.%2_lsbh = h.%1_lsbh\n"
                        "  left join %1 s on s.%1_lsbh = h.%1_lybh and s.%1_lsbh = any(?::int[])\n"
                        " cross join lateral (values (h.%1_%3), (s.%1_%3)) as w (ckbh)\n"
                        " where h.%1_lsbh = any(?::int[])")
             .arg(h, l, warehouse),
         {docs, docs});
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
