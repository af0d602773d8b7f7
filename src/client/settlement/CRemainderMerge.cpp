#include "CRemainderMerge.h"

#include "CDatabase.h"
#include "CDbLockKey.h"
#include "CRecordset.h"
#include "CRowCopy.h"
#include "CStockBalanceLock.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {
const char kAdjustmentType[] = "A6";

// The positions of a longest strictly rising run of keys (not necessarily adjacent).
std::vector<bool> risingKeys(const QList<int> &keys)
{
    const qsizetype n = keys.size();
    std::vector<qsizetype> tails;         // tails[k]: position ending the best run of length k + 1
    std::vector<qsizetype> before(n, -1); // the position before each in its run
    for (qsizetype i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), i,
                                         [&](qsizetype t, qsizetype x) { return keys.at(t) < keys.at(x); });
        if (at != tails.begin()) {
            before[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> kept(n, false);
    for (qsizetype i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[i]) {
        kept[i] = true;
    }
    return kept;
}
} // namespace

CRemainderMerge::CRemainderMerge(CDatabase &db, CRowCopy &copy)
    : m_db(db)
    , m_copy(copy)
{
}

void CRemainderMerge::merge(int invoice, const QList<int> &receipts)
{
    const QString docs = CDatabase::intArray(receipts);
    QList<int> remainders, sources;
    int lastKept = 0; // the lines the audit wrote anew came after every line the remainders hold
    CRecordset rs =
        // grouped, so that the highest key is read from the remainder's lines, not searched for from the
        // top of the whole table's keys
        m_db.query(QStringLiteral("select h.kcrkd1_lsbh, h.kcrkd1_lybh, t.top\n"
                                  "from kcrkd1 h\n"
                                  "left join lateral (select max(l.kcrkd2_id) as top from kcrkd2 l\n"
                                  "                    where l.kcrkd2_lsbh = h.kcrkd1_lsbh group by l.kcrkd2_lsbh) t on true\n"
                                  "where h.kcrkd1_lybh = any(?::int[]) and h.kcrkd1_pjlx <> ?"),
                   {docs, QString::fromLatin1(kAdjustmentType)}, QStringLiteral("reading the remainders"));
    while (rs.next()) {
        remainders << rs.value(0).toInt();
        sources << rs.value(1).toInt();
        lastKept = std::max(lastKept, rs.value(2).toInt());
    }
    // the remainders' lines with the receipt they were made from (r.doc)
    const QString remainderLines =
        QStringLiteral("kcrkd2 c join unnest(?::int[], ?::int[]) as r(rem, doc) on c.kcrkd2_lsbh = r.rem");
    const QVariantList pairs{CDatabase::intArray(remainders), CDatabase::intArray(sources)};
    // A line takes back what its remainder holds and, holding again what it held before the audit,
    // the prices and amounts it had then, read once and gone: the invoice may have priced it anew,
    // and its part and the rest were cut from its own amount. A line the audit kept nothing of (an
    // invoice audited before they were kept), or whose remainder lost a part meanwhile, adds the
    // remainder's amounts to its own. Driven by the receipts' lines, which
    // the audit left few, each looking up the remainder's line of its number by its key (the offset
    // keeps the material out of that lookup: searched by material, each line costs a walk of the
    // material index).
    m_db.execute(
        QStringLiteral("with kept as (delete from qv_invoiced_receipt_line where fplsbh = ?\n"
                       "              returning lsbh, flh, sssl, fsssl, dj, hsdj, je, hsje)\n"
                       "update kcrkd2 k\n"
                       "set kcrkd2_sssl = case when s.q is null then k.kcrkd2_sssl\n"
                       "                       else coalesce(k.kcrkd2_sssl, 0) + s.q end,\n"
                       "    kcrkd2_fsssl = case when s.q is null then k.kcrkd2_fsssl\n"
                       "                        else coalesce(k.kcrkd2_fsssl, 0) + s.fq end,\n"
                       "    kcrkd2_dj = case when s.kept then s.dj else k.kcrkd2_dj end,\n"
                       "    kcrkd2_hsdj = case when s.kept then s.hsdj else k.kcrkd2_hsdj end,\n"
                       "    kcrkd2_je = case when s.kept then s.je else coalesce(k.kcrkd2_je, 0) + s.rje end,\n"
                       "    kcrkd2_hsje = case when s.kept then s.hsje else coalesce(k.kcrkd2_hsje, 0) + s.rhsje end\n"
                       "from (select o.kcrkd2_id as id, m.q, m.fq, coalesce(m.je, 0) as rje,\n"
                       "             coalesce(m.hsje, 0) as rhsje,\n"
                       "             b.lsbh is not null\n"
                       "               and coalesce(o.kcrkd2_sssl, 0) + coalesce(m.q, 0) = coalesce(b.sssl, 0)\n"
                       "               and coalesce(o.kcrkd2_fsssl, 0) + coalesce(m.fq, 0) = coalesce(b.fsssl, 0) as kept,\n"
                       "             b.dj, b.hsdj, b.je, b.hsje\n"
                       "        from kcrkd2 o\n"
                       "        left join kept b on b.lsbh = o.kcrkd2_lsbh and b.flh = o.kcrkd2_flh\n"
                       "        left join (select o2.kcrkd2_id as id, sum(coalesce(c.kcrkd2_sssl, 0)) as q,\n"
                       "                          sum(coalesce(c.kcrkd2_fsssl, 0)) as fq,\n"
                       "                          sum(coalesce(c.kcrkd2_je, 0)) as je,\n"
                       "                          sum(coalesce(c.kcrkd2_hsje, 0)) as hsje\n"
                       "                     from unnest(?::int[], ?::int[]) as r(rem, doc)\n"
                       "                     join kcrkd2 o2 on o2.kcrkd2_lsbh = r.doc\n"
                       "                     cross join lateral (select c.* from kcrkd2 c\n"
                       "                                          where c.kcrkd2_lsbh = r.rem\n"
                       "                                            and c.kcrkd2_flh = o2.kcrkd2_flh\n"
                       "                                         offset 0) c\n"
                       "                    where c.kcrkd2_wlbh = o2.kcrkd2_wlbh and c.kcrkd2_mbbh = o2.kcrkd2_mbbh\n"
                       "                      and c.kcrkd2_pch = o2.kcrkd2_pch\n"
                       "                    group by 1) m on m.id = o.kcrkd2_id\n"
                       "       where o.kcrkd2_lsbh = any(?::int[])\n"
                       "         and (b.lsbh is not null or m.id is not null)) s\n"
                       "where k.kcrkd2_id = s.id"),
        QVariantList{invoice} + pairs + QVariantList{docs}, QStringLiteral("merging the remainders"));
    if (remainders.isEmpty()) {
        return;
    }
    // the lines that come back whole keep what they are worth in the remainder: their own amounts
    m_db.execute(
        QStringLiteral(
            "update kcrkd2 k\n"
            "set kcrkd2_lsbh = m.doc, kcrkd2_flh = case when m.keep then m.flh else m.top + m.rn end\n"
            "from (select x.id, x.doc, x.flh, x.keep, x.top,\n"
            "             row_number() over (partition by x.doc, x.keep order by x.lsbh, x.flh, x.id) as rn\n"
            "        from (select c.kcrkd2_id as id, r.doc as doc, c.kcrkd2_flh as flh,\n"
            "                     c.kcrkd2_lsbh as lsbh,\n"
            "                     o.kcrkd2_id is null\n"
            "                       and row_number() over (partition by r.doc, c.kcrkd2_flh\n"
            "                                              order by c.kcrkd2_lsbh, c.kcrkd2_id) = 1 as keep,\n"
            "                     greatest(coalesce(t.top, 0), max(c.kcrkd2_flh) over (partition by r.doc)) as top\n"
            "                from %1\n"
            "                left join kcrkd2 o on o.kcrkd2_lsbh = r.doc and o.kcrkd2_flh = c.kcrkd2_flh\n"
            "                left join (select kcrkd2_lsbh as doc, max(kcrkd2_flh) as top from kcrkd2\n"
            "                            where kcrkd2_lsbh = any(?::int[]) group by 1) t on t.doc = r.doc\n"
            "               where o.kcrkd2_id is null or o.kcrkd2_wlbh <> c.kcrkd2_wlbh\n"
            "                  or o.kcrkd2_mbbh <> c.kcrkd2_mbbh or o.kcrkd2_pch <> c.kcrkd2_pch) x) m\n"
            "where k.kcrkd2_lsbh = any(?::int[]) and k.kcrkd2_id = m.id")
            .arg(remainderLines),
        pairs + QVariantList{docs, CDatabase::intArray(remainders)}, QStringLiteral("merging the remainders"));
    // what stays in the remainders was added to the receipts' lines above; gone now, its keys are
    // free for the lines that take theirs back
    m_db.execute(QStringLiteral("delete from kcrkd2 where kcrkd2_lsbh = any(?::int[])"),
                 {CDatabase::intArray(remainders)}, QStringLiteral("merging the remainders"));
    restoreEntryOrder(receipts, lastKept);
}

// A receipt's lines whose keys do not rise with their numbers are written again under keys that do:
// the lines that were there before the audit (keys up to lastKept) stay, or where they do not rise
// themselves, the longest rising run of keys; the others take free keys between their neighbours,
// which the audit's rewrite or the merge freed, in one insert for all receipts. A receipt without
// enough of them is written again whole.
void CRemainderMerge::restoreEntryOrder(const QList<int> &receipts, int lastKept)
{
    QHash<int, QList<int>> keysOf; // per receipt, its lines' keys in line number order
    QList<int> order;
    CRecordset rs = m_db.query(QStringLiteral("select kcrkd2_lsbh, kcrkd2_id from kcrkd2\n"
                                              "where kcrkd2_lsbh = any(?::int[])\n"
                                              "order by kcrkd2_lsbh, kcrkd2_flh, kcrkd2_id"),
                               {CDatabase::intArray(receipts)}, QStringLiteral("ordering the lines"));
    while (rs.next()) {
        const int doc = rs.value(0).toInt();
        if (!keysOf.contains(doc)) {
            order << doc;
        }
        keysOf[doc] << rs.value(1).toInt();
    }
    // the runs of lines off the rising keys, each between two kept keys (hi 0: none after it)
    struct Gap
    {
        int doc;
        int lo;
        int hi;
        QList<int> lines;
    };
    QList<Gap> gaps;
    for (int doc : std::as_const(order)) {
        const QList<int> &keys = keysOf[doc];
        if (std::is_sorted(keys.cbegin(), keys.cend(), std::less_equal<int>())) {
            continue;
        }
        // the lines as they were before the audit keep their keys where those still rise; the others
        // run on the longest rising keys
        std::vector<bool> kept(keys.size());
        QList<int> before;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            kept[i] = keys.at(i) <= lastKept;
            if (kept[i]) {
                before << keys.at(i);
            }
        }
        if (!std::is_sorted(before.cbegin(), before.cend(), std::less_equal<int>())) {
            kept = risingKeys(keys);
        }
        int lo = 0;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (kept[i]) {
                lo = keys.at(i);
                continue;
            }
            if (gaps.isEmpty() || gaps.last().doc != doc || gaps.last().lo != lo) {
                qsizetype j = i + 1;
                while (j < keys.size() && !kept[j]) {
                    ++j;
                }
                gaps.append({doc, lo, j < keys.size() ? keys.at(j) : 0, {}});
            }
            gaps.last().lines << keys.at(i);
        }
    }
    if (gaps.isEmpty()) {
        return;
    }
    // keys below the next are given out here only, one unaudit at a time
    m_db.lockKeys({CDbLockKey{CDbLockKey::HeaderSerial, QStringLiteral("kcrkd2")}},
                  QStringLiteral("ordering the lines"));
    QList<int> gapNos, los, his, wants;
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        gapNos << int(g);
        los << gaps.at(g).lo;
        his << gaps.at(g).hi;
        wants << int(gaps.at(g).lines.size());
    }
    // The keys a run lost lie between its neighbours, next to the kept line after it when lines of
    // other documents came in between: that end is searched, not a long run of other keys; a run
    // at the end takes lost keys after the last kept line, and new keys for the rest. No key past the
    // highest in use is taken, as the next ones are still to be given out.
    QHash<int, QList<int>> freeKeys; // per run, nearest first
    CRecordset fs = m_db.query(
        // the keys in use in a run's window are read as one range of the key index, not looked up
        // one by one
        QStringLiteral("select g.n, f.x\n"
                       "from unnest(?::int[], ?::int[], ?::int[], ?::int[]) as g (n, lo, hi, want)\n"
                       "cross join lateral (\n"
                       "    select case when g.hi > 0 then greatest(g.lo + 1, g.hi - g.want - 200)\n"
                       "                else g.lo + 1 end as first,\n"
                       "           case when g.hi > 0 then g.hi - 1\n"
                       "                else least(g.lo + g.want + 200, (select max(kcrkd2_id) from kcrkd2)) end\n"
                       "             as last) w\n"
                       "cross join lateral (\n"
                       "    select c.x\n"
                       "      from (select generate_series(w.first, w.last)\n"
                       "            except\n"
                       "            select t.kcrkd2_id from kcrkd2 t where t.kcrkd2_id between w.first and w.last)\n"
                       "           as c (x)\n"
                       "     order by case when g.hi > 0 then -c.x else c.x end\n"
                       "     limit g.want + 16) f"),
        {CDatabase::intArray(gapNos), CDatabase::intArray(los), CDatabase::intArray(his), CDatabase::intArray(wants)},
        QStringLiteral("ordering the lines"));
    while (fs.next()) {
        freeKeys[fs.value(0).toInt()] << fs.value(1).toInt();
    }
    // the runs of two receipts whose lines came in turns may share free keys: each is given once
    QHash<int, QList<int>> given; // per run, ascending
    QSet<int> taken;
    QList<int> whole;
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        QList<int> &mine = given[int(g)];
        for (int key : freeKeys.value(int(g))) {
            if (mine.size() < gaps.at(g).lines.size() && !taken.contains(key)) {
                mine << key;
                taken.insert(key);
            }
        }
        std::sort(mine.begin(), mine.end());
        if (gaps.at(g).hi != 0 && mine.size() < gaps.at(g).lines.size() && !whole.contains(gaps.at(g).doc)) {
            whole << gaps.at(g).doc;
        }
    }
    QList<int> moved, keys; // key 0: the next one
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        if (whole.contains(gaps.at(g).doc)) {
            continue;
        }
        const QList<int> &mine = given[int(g)];
        for (qsizetype i = 0; i < gaps.at(g).lines.size(); ++i) {
            moved << gaps.at(g).lines.at(i);
            keys << (i < mine.size() ? mine.at(i) : 0);
        }
    }
    // the unaudit took the balance rows of the receipts' own lines; a line that came back from a
    // remainder and is written again here takes its row now
    CStockBalanceLock balance(m_db);
    QList<int> returned;
    for (int id : std::as_const(moved)) {
        if (id <= lastKept) {
            returned << id;
        }
    }
    if (!returned.isEmpty()) {
        balance.lock(QStringLiteral("select l.kcrkd2_wlbh, l.kcrkd2_mbbh, l.kcrkd2_pch, h.kcrkd1_rkcbh\n"
                                    "  from kcrkd2 l join kcrkd1 h on h.kcrkd1_lsbh = l.kcrkd2_lsbh\n"
                                    " where l.kcrkd2_id = any(?::int[])"),
                     {CDatabase::intArray(returned)});
    }
    if (!moved.isEmpty()) {
        // in line order, so that the next keys rise with the numbers too
        m_copy.copy(QStringLiteral("kcrkd2"), {},
                    QStringLiteral("from (select t.*, m.key as qv_key\n"
                                   "        from kcrkd2 t join unnest(?::int[], ?::int[]) as m (id, key)\n"
                                   "          on t.kcrkd2_id = m.id\n"
                                   "       order by t.kcrkd2_lsbh, t.kcrkd2_flh, t.kcrkd2_id) k"),
                    {CDatabase::intArray(moved), CDatabase::intArray(keys)}, QStringLiteral("ordering the lines"),
                    QStringLiteral("kcrkd2_id"),
                    QStringLiteral("coalesce(nullif(k.qv_key, 0), nextval(pg_get_serial_sequence('kcrkd2', "
                                   "'kcrkd2_id'))::int)"));
        m_db.execute(QStringLiteral("delete from kcrkd2 where kcrkd2_id = any(?::int[])"), {CDatabase::intArray(moved)},
                     QStringLiteral("ordering the lines"));
    }
    if (!whole.isEmpty()) {
        balance.lockReceipts(whole);
        rewrite(whole);
    }
    balance.release();
}

// Every line of the receipts written again in entry order (the line number pair is checked at
// commit).
void CRemainderMerge::rewrite(const QList<int> &receipts)
{
    QList<int> lastIds;
    CRecordset rs = m_db.query(QStringLiteral("select kcrkd2_lsbh, max(kcrkd2_id) from kcrkd2\n"
                                              "where kcrkd2_lsbh = any(?::int[]) group by 1 order by 1"),
                               {CDatabase::intArray(receipts)}, QStringLiteral("ordering the lines"));
    QList<int> docs;
    while (rs.next()) {
        docs << rs.value(0).toInt();
        lastIds << rs.value(1).toInt();
    }
    m_copy.copy(QStringLiteral("kcrkd2"), {},
                QStringLiteral("from kcrkd2 k where k.kcrkd2_lsbh = any(?::int[])\n"
                               "order by k.kcrkd2_lsbh, k.kcrkd2_flh, k.kcrkd2_id"),
                {CDatabase::intArray(docs)}, QStringLiteral("ordering the lines"));
    m_db.execute(QStringLiteral("delete from kcrkd2 k\n"
                                "using unnest(?::int[], ?::int[]) as d(doc, last)\n"
                                "where k.kcrkd2_lsbh = d.doc and k.kcrkd2_id <= d.last"),
                 {CDatabase::intArray(docs), CDatabase::intArray(lastIds)}, QStringLiteral("ordering the lines"));
}
