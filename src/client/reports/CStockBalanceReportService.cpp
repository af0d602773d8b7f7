#include "CStockBalanceReportService.h"

#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CReportRefresh.h"
#include "CSqlQuote.h"
#include "CStockClosing.h"

#include <QDate>
#include <QSet>
#include <QStringList>

const char *const CStockBalanceReportService::kNoPeriod = "请选择一个查询期间";
const char *const CStockBalanceReportService::kEmptyPeriod = "期间不能为空";
const char *const CStockBalanceReportService::kNoLevel = "请选择物料汇总级数";
const char *const CStockBalanceReportService::kNoGroup = "请至少选定一个汇总项";
const char *const CStockBalanceReportService::kNoWarehouse = "仓库「%1」不存在!";

namespace {
const QString kStep = QStringLiteral("summing the stock balances");

const char *const kWorkMem = "256MB";
const char *const kNoFigure = "「%1」的栏目无法汇总: 没有 %2 的数字";

// The working table in one statement, one row per line of the report with its figures as columns
// (ff_c<n>), so that the grid reads it as it stands. Figures are summed as whole millionths of
// the quantities and cents of the amounts (the closing stock keeps them so), exactly and fast, and
// turned back at the end; the keep rule compares them with the smallest amounts that round to
// something (tq, tj).
//   v: the counted movements after the closing balance the range starts from, up to the range's
//      last day (or the day before its first, when that comes later), each marked as before the
//      range's first day or not, and as up to its last day or not (a range that ends before it
//      starts has movements that are both before it and after its end; dates compared byte by
//      byte); the keys in byte order too, as only their equality matters, and sorted material
//      first, the key that tells most of them apart;
//   t: with the figures per document type, the movements summed per key, document type,
//      direction and the two marks, so that the range's lines are read once and what follows sums
//      a few rows per key (%10; %9: t, or v without them, which is then read once and not kept);
//   m: per key that moved, what moved before the range, into and out of it, and up to its end
//      (%17, kRangeSums or kBaseSums; %19 the balances j makes of them);
//   j: per key, the base's closing balance joined to what moved: the opening balance, the
//      receipts, the issues and the closing balance. A key that did not move (most of a book's
//      keys) has one balance, the opening and the closing one;
//   p, x: with the figures per document type, their sums per key, type and direction, kept as
//      their own kind, and per key those the dictionary names;
//   k: which figures of a key the keep rule keeps;
//   line: the category a material's line shows, rolled up to the level; a category without its
//      row shows no name, so all of them make one line;
//   r: per key its line, what its shown names make: a feature item without its row is one line
//      too. The category and the feature item are looked up only when the report sums by them
//      (%14 to %16); else every line has none;
//   qv_rank_<key>: with the grid's order known before, each ranked key's values ranked by what
//      their captions show, over the rows of its master table and the empty code (%11), joined to
//      the lines (%13) and made one number per line (qv_order_<keys>, %12), so that the grid sorts
//      on a whole number of its own rows; a code that has no master row has no rank. The lines
//      carry what the captions show of each ranked value with it (qv_show_<order>).
// Each kept key is written as a row of its line with its kept figures, marked (qv_own, %18) when
// the line is the key itself. A line may hold more keys only where one of them is not its own line (a
// summary item left out, a feature item without its row); kMerge sums those lines afterwards, so
// that the common report, where every key is its own line, is written once as it comes.
const char *const kBuild = R"(
with v as (
    select ff_ckbh collate "C" as ckbh, ff_wlbh collate "C" as wlbh, ff_mbbh collate "C" as mbbh,
           ff_pch collate "C" as pch, ff_pjlx collate "C" as pjlx, ff_flag as flag,
           ff_ywrq < :qsrq collate "C" as before, ff_ywrq <= :jsrq collate "C" as upto,
           (ff_fsl * 1000000)::bigint as f6, (ff_sl * 1000000)::bigint as q6, (ff_je * 100)::bigint as j2
      from v_ball
     where %1 and ff_ywrq > :base and ff_ywrq <= :last %2)%10,
m as (
    select ckbh, wlbh, mbbh, pch,%17
      from %9
     group by 2, 1, 3, 4)%4,
j as (
    select coalesce(s.ckbh, m.ckbh) as ckbh, coalesce(s.wlbh, m.wlbh) as wlbh, coalesce(s.mbbh, m.mbbh) as mbbh,
           coalesce(s.pch, m.pch) as pch,%19
           m.i_f as rk_f, m.i_q as rk_q, m.i_j as rk_j, m.o_f as ck_f, m.o_q as ck_q, m.o_j as ck_j,
           m.ckbh is not null as moved, s.fsl as s_f, s.sl as s_q, s.je as s_j
      from (select ckbh collate "C" as ckbh, wlbh collate "C" as wlbh, mbbh collate "C" as mbbh,
                   pch collate "C" as pch, fsl6, sl6, je2, fsl, sl, je
              from qv_stock_closing
             where ywrq = :base %3) s
      full join m on m.ckbh = s.ckbh and m.wlbh = s.wlbh and m.mbbh = s.mbbh and m.pch = s.pch),
k as (
    select j.*,
           abs(qc_q) >= :tq or abs(qc_j) >= :tj as qc, abs(rk_q) >= :tq or abs(rk_j) >= :tj as rk,
           abs(ck_q) >= :tq or abs(ck_j) >= :tj as ck, abs(qm_q) >= :tq or abs(qm_j) >= :tj as qm%5
      from j%6),
line as (
    select w.lswlzd_wlbh collate "C" as wlbh,
           coalesce((select b.lswllb_bh
                       from lswllb b
                      where b.lswllb_js = :level and starts_with(w.lswlzd_lbbh, b.lswllb_bh)
                        and char_length(w.lswlzd_lbbh) > char_length(b.lswllb_bh)
                      order by b.lswllb_bh
                      limit 1),
                    (select b.lswllb_bh from lswllb b where b.lswllb_bh = w.lswlzd_lbbh), '') collate "C" as lbbh
      from lswlzd w
     where cast(:c as boolean)),
r as (
    select case when cast(:w as boolean) then k.ckbh else '' end as ff_ckbh,
           %14 as ff_lbbh,
           case when cast(:m as boolean) then k.wlbh else '' end as ff_wlbh,
           case when cast(:f as boolean) then %15 else '' end as ff_mbbh,
           case when cast(:b as boolean) then k.pch else '' end as ff_pch,
           k.*
      from k%16
     where qc or rk or ck or qm%7)%11
select g.ff_ckbh collate "default" as ff_ckbh, g.ff_lbbh collate "default" as ff_lbbh,
       g.ff_wlbh collate "default" as ff_wlbh, g.ff_mbbh collate "default" as ff_mbbh,
       g.ff_pch collate "default" as ff_pch,
       %18 as qv_own%12%8
  from r g%13
)";

// The lines of more than one key, each summed into one row: the lines of the keys that are not
// their own line, with the rows of any key that is (%1: the table, %2: the figure columns, %3:
// their sums). A kept figure of a key is its value, one that is not kept is 0, so a line's figure
// is the sum of its keys'. It runs only where the lines hold such keys.
const char *const kMerge = R"(
with n as (
    select distinct ff_ckbh, ff_lbbh, ff_wlbh, ff_mbbh, ff_pch
      from %1
     where not qv_own),
d as (
    delete from %1 t
     using n
     where t.ff_ckbh = n.ff_ckbh and t.ff_lbbh = n.ff_lbbh and t.ff_wlbh = n.ff_wlbh and t.ff_mbbh = n.ff_mbbh
       and t.ff_pch = n.ff_pch
    returning t.*)
insert into %1 (ff_ckbh, ff_lbbh, ff_wlbh, ff_mbbh, ff_pch, qv_own%2)
select ff_ckbh, ff_lbbh, ff_wlbh, ff_mbbh, ff_pch, false%3
  from d
 group by ff_ckbh, ff_lbbh, ff_wlbh, ff_mbbh, ff_pch
)";

// m's sums of a range: what moved before it, into and out of it, and up to its end.
const char *const kRangeSums = R"(
           coalesce(sum(f6 * flag) filter (where before), 0)::bigint as b_f,
           coalesce(sum(q6 * flag) filter (where before), 0)::bigint as b_q,
           coalesce(sum(j2 * flag) filter (where before), 0)::bigint as b_j,
           sum(f6) filter (where not before and upto and flag = 1)::bigint as i_f,
           sum(q6) filter (where not before and upto and flag = 1)::bigint as i_q,
           sum(j2) filter (where not before and upto and flag = 1)::bigint as i_j,
           sum(f6) filter (where not before and upto and flag = -1)::bigint as o_f,
           sum(q6) filter (where not before and upto and flag = -1)::bigint as o_q,
           sum(j2) filter (where not before and upto and flag = -1)::bigint as o_j,
           coalesce(sum(f6 * flag) filter (where upto), 0)::bigint as e_f,
           coalesce(sum(q6 * flag) filter (where upto), 0)::bigint as e_q,
           coalesce(sum(j2 * flag) filter (where upto), 0)::bigint as e_j)";

// j's opening and closing balances from them: the base's plus what moved before the range, and
// plus what moved up to its end.
const char *const kRangeBalances = R"(
           coalesce(s.fsl6, 0) + coalesce(m.b_f, 0) as qc_f, coalesce(s.sl6, 0) + coalesce(m.b_q, 0) as qc_q,
           coalesce(s.je2, 0) + coalesce(m.b_j, 0) as qc_j,
           coalesce(s.fsl6, 0) + coalesce(m.e_f, 0) as qm_f, coalesce(s.sl6, 0) + coalesce(m.e_q, 0) as qm_q,
           coalesce(s.je2, 0) + coalesce(m.e_j, 0) as qm_j,)";

// The same for a range that starts the day after its base and ends where it reads (every dated
// movement): nothing moved before it, so its opening balance is the base's, and its closing one
// the base's plus what came in less what went out (a movement is one or the other). Six sums in
// place of twelve, and the keys that moved (hashed against the base's) are six numbers wide.
const char *const kBaseSums = R"(
           sum(f6) filter (where flag = 1)::bigint as i_f,
           sum(q6) filter (where flag = 1)::bigint as i_q,
           sum(j2) filter (where flag = 1)::bigint as i_j,
           sum(f6) filter (where flag = -1)::bigint as o_f,
           sum(q6) filter (where flag = -1)::bigint as o_q,
           sum(j2) filter (where flag = -1)::bigint as o_j)";

const char *const kBaseBalances = R"(
           coalesce(s.fsl6, 0) as qc_f, coalesce(s.sl6, 0) as qc_q, coalesce(s.je2, 0) as qc_j,
           coalesce(s.fsl6, 0) + coalesce(m.i_f, 0) - coalesce(m.o_f, 0) as qm_f,
           coalesce(s.sl6, 0) + coalesce(m.i_q, 0) - coalesce(m.o_q, 0) as qm_q,
           coalesce(s.je2, 0) + coalesce(m.i_j, 0) - coalesce(m.o_j, 0) as qm_j,)";

const char *const kTypeSums = R"(,
t as (
    select ckbh, wlbh, mbbh, pch, pjlx, flag, before, upto, sum(f6)::bigint as f6, sum(q6)::bigint as q6,
           sum(j2)::bigint as j2
      from v
     group by 2, 1, 3, 4, 5, 6, 7, 8))";

// The figures per document type, when the report has them: per key the range's sums of each
// type and direction the dictionary names (x1, x2, ... bound to its kinds), kept as their own;
// inside the range t holds one row per key, type and direction already.
const char *const kPerType = R"(,
p as (
    select ckbh, wlbh, mbbh, pch, case flag when 1 then 'rk' else 'ck' end || pjlx as kind,
           f6 as f, q6 as q, j2 as j, abs(q6) >= :tq or abs(j2) >= :tj as kept
      from t
     where not before and upto),
x as (
    select ckbh, wlbh, mbbh, pch%1
      from p
     where kept
     group by 2, 1, 3, 4))";

// The sums of the working table of a figure: qc, rk, ck, qm, or a document type's kind (x<n>).
struct Figure
{
    QString kind;
    QChar unit; // f auxiliary quantity, q quantity, j amount
};

// The grid's lines sort by the captions that are no figures, in the dictionary's order. Each of
// them shows one key of the working table (a warehouse its name or code, a material its code, name
// and model ...); where those of one key stand together, the lines sort the same by a rank per
// key: the key's values ranked once by what their captions show, in the book's collation. Sorting
// a month's lines on whole numbers costs a fraction of comparing their captions. None: the
// captions do not fall so, and the outer select sorts by them.
struct RankedKey
{
    QString column;    // of the working table
    QStringList shown; // what its captions show, in their order
    QList<int> orders; // the dictionary orders of those captions
};

// The master table of a key of the working table and its code column; a batch has none.
struct Master
{
    const char *column;
    const char *table;
    const char *code;
};
const Master kMasters[] = {{"ff_ckbh", "lsckzd", "lsckzd_bh"},
                           {"ff_lbbh", "lswllb", "lswllb_bh"},
                           {"ff_wlbh", "lswlzd", "lswlzd_wlbh"},
                           {"ff_mbbh", "lsmb", "lsmb_mbbh"}};

const Master *masterOf(const QString &column)
{
    for (const Master &m : kMasters) {
        if (column == QLatin1String(m.column)) {
            return &m;
        }
    }
    return nullptr;
}

QList<RankedKey> rankedKeys(CDatabase &db, const QString &title, const CStatementBuilder &builder)
{
    static const QStringList kKeys = {QStringLiteral("ff_ckbh"), QStringLiteral("ff_lbbh"), QStringLiteral("ff_wlbh"),
                                      QStringLiteral("ff_mbbh"), QStringLiteral("ff_pch")};
    QList<RankedKey> ranked;
    for (const CColumnDef &row : CColumnDictionary::shared().columns(db, title, CColumnDictionary::Part::Grid)) {
        if (!row.bucket.trimmed().isEmpty()) {
            continue;
        }
        const QString column = row.field.trimmed().toLower();
        const QString shown = builder.shownExpression(row);
        // the key itself, or a column of the lookup its own rows join
        if (!kKeys.contains(column) ||
            (row.joinLookup.trimmed().isEmpty() && shown.compare(column, Qt::CaseInsensitive) != 0)) {
            return {};
        }
        if (ranked.isEmpty() || ranked.last().column != column) {
            for (const RankedKey &key : std::as_const(ranked)) {
                if (key.column == column) {
                    return {};
                }
            }
            ranked << RankedKey{column, {}, {}};
        }
        ranked.last().shown << shown;
        ranked.last().orders << row.order;
    }
    return ranked;
}

// A kept figure turned back from whole millionths (cents) into a decimal, else 0. The opening and
// closing balance of a key that did not move is its base's, which the closing stock keeps as a
// decimal.
QString valueOf(const Figure &figure, int type)
{
    const QString kept = type > 0 ? QStringLiteral("g.x%1").arg(type) : QStringLiteral("g.") + figure.kind;
    QString value = CStockClosing::decimalOf(kept + QLatin1Char('_') + figure.unit, figure.unit == QLatin1Char('j'));
    if (type == 0 && (figure.kind == QLatin1String("qc") || figure.kind == QLatin1String("qm"))) {
        value = QStringLiteral("case when g.moved then %1 else g.s_%2 end").arg(value, figure.unit);
    }
    return QStringLiteral("case when %1 then %2 else 0 end").arg(kept, value);
}

// What a key's values are ranked by: its shown expressions up to the first that is the key itself.
// A key's values are distinct codes, and in the book's (deterministic) collation distinct texts
// never compare equal, so the expressions after the code never decide; without them the ranks need
// no lookup of names.
QStringList rankedBy(const RankedKey &key)
{
    QStringList by;
    for (const QString &shown : key.shown) {
        by << shown;
        if (shown.compare(key.column, Qt::CaseInsensitive) == 0) {
            break;
        }
    }
    return by;
}

// The lookups a key's ranks need: none when they are by the code alone.
QString rankLookups(CStatementBuilder &builder, const QString &title, const RankedKey &key)
{
    const QStringList by = rankedBy(key);
    if (by.size() == 1 && by.first().compare(key.column, Qt::CaseInsensitive) == 0) {
        return QString();
    }
    return builder.lookupJoins(title, key.column);
}
} // namespace

CResultOf<CStockBalanceReportService::Period> CStockBalanceReportService::period(CDatabase &db, int period)
{
    if (period <= 0) {
        return CResultOf<Period>::refused(QString::fromUtf8(kNoPeriod));
    }
    return CResultOf<Period>::guarded([&] {
        CRecordset rs = db.query(
            QStringLiteral("select sysmonth_begin, sysmonth_end from sysmonth where sysmonth_qj = ?"), {period}, kStep);
        Period p;
        if (rs.next()) {
            p.begin = rs.text(0).trimmed();
            p.end = rs.text(1).trimmed();
        }
        if (p.begin.isEmpty() || p.end.isEmpty()) {
            return CResultOf<Period>::refused(QString::fromUtf8(kEmptyPeriod));
        }
        return CResultOf<Period>::done(p);
    });
}

CResult CStockBalanceReportService::check(CDatabase &db, const Request &request)
{
    // the level only rolls the categories up: without them it is not needed
    if (request.byCategory && request.level <= 0) {
        return CResult::refused(QString::fromUtf8(kNoLevel));
    }
    const QString name = request.warehouseName.trimmed();
    if (name.isEmpty()) {
        return CResult::done();
    }
    return CResultOf<bool>::guarded([&] {
        // the printout names the warehouse, so an unknown one must not quietly mean all of them
        const bool known =
            db.scalar(QStringLiteral("select exists(select 1 from lsckzd where lsckzd_mc = ?)"), {name}, kStep)
                .toBool();
        return known ? CResultOf<bool>::done(true)
                     : CResultOf<bool>::refused(QString::fromUtf8(kNoWarehouse).arg(name));
    });
}

CResultOf<CSqlStatement> CStockBalanceReportService::build(CDatabase &db, const QString &table, const QString &title,
                                                           const Request &r,
                                                           const CStatementBuilder::Decimals &decimals)
{
    const CResult checked = check(db, r);
    if (!checked.ok) {
        return CResultOf<CSqlStatement>::refused(checked.message);
    }
    if (!(r.byWarehouse || r.byCategory || r.byMaterial || r.byFeature || r.byBatch)) {
        return CResultOf<CSqlStatement>::refused(QString::fromUtf8(kNoGroup));
    }
    // the keep rule rounds at the quantity decimals the book holds now
    const int d =
        db.scalar(QStringLiteral("select lsztxx_sljd from lsztxx order by lsztxx_bh limit 1"), {}, kStep).toInt();
    QString movedIn;
    QString heldIn;
    QVariantList store;
    const QString name = r.warehouseName.trimmed();
    if (!name.isEmpty()) {
        movedIn = QStringLiteral("and ff_ckbh = (select lsckzd_bh from lsckzd where lsckzd_mc = :store)");
        heldIn = QStringLiteral("and ckbh = (select lsckzd_bh from lsckzd where lsckzd_mc = :store)");
        store << name;
    }
    // The movements are read up to the range's end; a range that ends before it starts reads up to
    // the day before its start, for the opening balance.
    const QDate first = QDate::fromString(r.from, QStringLiteral("yyyyMMdd"));
    const QString dayBefore = first.isValid() ? first.addDays(-1).toString(QStringLiteral("yyyyMMdd")) : r.from;
    const QString last = r.from > r.to ? dayBefore : r.to;
    const QString base = CStockClosing::base(db, r.from, r.to);
    // a range that starts the day after its base reads nothing before it (a movement's date is a day)
    const bool fromBase = r.from <= r.to && first.isValid() && dayBefore == base;

    // the smallest whole millionths (cents) that round to something at d decimals, half away from zero
    const auto threshold = [d](int unitDecimals) {
        qint64 t = 5;
        for (int i = d + 1; i < unitDecimals; ++i) {
            t *= 10;
        }
        return d >= unitDecimals ? qint64(1) : t;
    };
    // The figures the dictionary's grid rows sum, each a column of the working table (ff_c<n>);
    // the kinds of document types only when the report shows them.
    CStatementBuilder builder(db, decimals);
    // a warehouse code without its master row is shown as its code, not as an empty cell
    builder.setCodeWithoutName({QStringLiteral("仓库")});

    // The keys that tell the grid's lines apart, in the order the grid sorts by (a key the report
    // does not sum by is the same on every line). Where each has a master table, their ranks are
    // taken from it while the lines are written; a batch has none, and the grid ranks them.
    const bool summed[] = {r.byWarehouse, r.byCategory, r.byMaterial, r.byFeature, r.byBatch};
    static const QStringList kItems = {QStringLiteral("ff_ckbh"), QStringLiteral("ff_lbbh"), QStringLiteral("ff_wlbh"),
                                       QStringLiteral("ff_mbbh"), QStringLiteral("ff_pch")};
    QList<RankedKey> ranked;
    bool mastered = true;
    for (const RankedKey &key : rankedKeys(db, title, builder)) {
        if (summed[kItems.indexOf(key.column)]) {
            ranked << key;
            mastered = mastered && masterOf(key.column);
        }
    }
    // Ranked from their master rows, the keys carry what their captions show into the lines too
    // (qv_show_<order>), taken from the rows they are ranked by: the grid then reads them as they
    // stand instead of looking every line's names up again.
    QSet<QString> carried;
    if (mastered) {
        for (const RankedKey &key : std::as_const(ranked)) {
            carried.insert(key.column);
        }
    }

    QStringList types;        // the kinds of document types, x1, x2, ... in this order
    QStringList shown;        // the grid's columns
    QStringList shownCarried; // the same, those of the carried keys as the lines carry them
    QStringList looked;       // the keys the report does not sum by
    QStringList noneShown;    // what their captions show of the empty code
    QString figureColumns;    // the working table's
    QString figureNames;      // their names, for the merge
    QString figureSums;       // their sums over a line's keys
    for (const CColumnDef &row : CColumnDictionary::shared().columns(db, title, CColumnDictionary::Part::Grid)) {
        const QString kind = row.bucket.trimmed();
        const QString caption = QStringLiteral(" as ") + CSqlQuote::quoted(row.caption.trimmed());
        if (kind.isEmpty()) {
            shown << builder.selectList(title, QStringLiteral(" and 表头=0 and 顺序=%1").arg(row.order), true, false);
            const QString key = row.field.trimmed().toLower();
            const QString expression = builder.shownExpression(row);
            if (!carried.contains(key)) {
                // a key the report does not sum by is the empty code on every line: what its
                // captions show is looked up once
                shownCarried << QStringLiteral("qv_none.qv_none_%1").arg(row.order) + caption;
                noneShown << QStringLiteral("%1 as qv_none_%2").arg(expression).arg(row.order);
                if (!looked.contains(key)) {
                    looked << key;
                }
            } else if (expression.compare(key, Qt::CaseInsensitive) != 0) {
                shownCarried << QStringLiteral("qv_show_%1").arg(row.order) + caption;
            } else {
                shownCarried << shown.last(); // a code is a column of the lines already
            }
            continue;
        }
        const QString field = row.field.trimmed().toLower();
        const QChar unit = field == QLatin1String("ff_fsl") ? QLatin1Char('f')
            : field == QLatin1String("ff_sl")               ? QLatin1Char('q')
            : field == QLatin1String("ff_je")               ? QLatin1Char('j')
                                                            : QChar();
        const bool total = kind == QLatin1String("qc") || kind == QLatin1String("rk") || kind == QLatin1String("ck") ||
            kind == QLatin1String("qm");
        const bool perType = !total && (kind.startsWith(QLatin1String("rk")) || kind.startsWith(QLatin1String("ck")));
        if (unit.isNull() || !(total || perType)) {
            throw CDbError(QString::fromUtf8(kNoFigure).arg(row.caption.trimmed(), kind), {}, kStep);
        }
        if (perType && !r.perType) {
            shown << QStringLiteral("0") + caption;
            shownCarried << shown.last();
            continue;
        }
        if (perType && !types.contains(kind)) {
            types << kind;
        }
        const QString c = QStringLiteral("ff_c%1").arg(shown.size() + 1);
        figureColumns += QStringLiteral(",\n       %1 as %2")
                             .arg(valueOf({kind, unit}, perType ? int(types.indexOf(kind)) + 1 : 0), c);
        figureNames += QStringLiteral(", ") + c;
        figureSums += QStringLiteral(", sum(%1)").arg(c);
        shown << c + caption;
        shownCarried << c + caption;
    }

    // the texts the figures per document type add to each part of the statement
    QString perKey;     // x: per key
    QString keyColumns; // k: the key's
    QString keyJoin;    // k: joined
    QString kept;       // r: a key is kept for them too
    QVariantList kinds;
    for (int n = 1; n <= types.size(); ++n) {
        const QString x = QStringLiteral("x%1").arg(n);
        perKey += QStringLiteral(",\n           bool_or(kind = :%1) as %1").arg(x);
        keyColumns += QStringLiteral(", x.%1").arg(x);
        kept += QStringLiteral(" or %1").arg(x);
        for (const QString &u : {QStringLiteral("f"), QStringLiteral("q"), QStringLiteral("j")}) {
            perKey += QStringLiteral(", sum(%2) filter (where kind = :%1) as %1_%2").arg(x, u);
            keyColumns += QStringLiteral(", x.%1_%2").arg(x, u);
        }
        kinds << types.at(n - 1);
    }
    if (!types.isEmpty()) {
        keyJoin = QStringLiteral("\n      left join x on x.ckbh = j.ckbh and x.wlbh = j.wlbh and x.mbbh = j.mbbh "
                                 "and x.pch = j.pch");
    }
    const QString typeParts = types.isEmpty() ? QString() : QString::fromUtf8(kPerType).arg(perKey);

    QString rankParts;    // the ranks over the master tables
    QString orderColumn;  // the line's order, one number, named after the keys it ranks
    QString orderOf;      // made of the ranks, with the carried texts
    QString order;        // the ranks as one number
    QString rankJoins;    // joined to the lines
    QString sizes;        // the largest number they make
    QString carriedNames; // the captions' texts the lines carry, for the merge
    QString carriedSame;  // the same for a line's keys
    if (mastered && !ranked.isEmpty()) {
        orderColumn = QStringLiteral("qv_order");
        for (const RankedKey &key : std::as_const(ranked)) {
            const Master *m = masterOf(key.column);
            const QString name = QStringLiteral("qv_rank_") + key.column;
            QString shows;
            for (qsizetype i = 0; i < key.shown.size(); ++i) {
                if (key.shown.at(i).compare(key.column, Qt::CaseInsensitive) == 0) {
                    continue;
                }
                const QString show = QStringLiteral("qv_show_%1").arg(key.orders.at(i));
                shows += QStringLiteral(", %1 as %2").arg(key.shown.at(i), show);
                orderOf += QStringLiteral(",\n       %1.%2").arg(name, show);
                carriedNames += QStringLiteral(", ") + show;
                carriedSame += QStringLiteral(", min(%1)").arg(show);
            }
            rankParts +=
                QStringLiteral(",\n%1 as (\n"
                               "    select x.%2 as qv_key, dense_rank() over (order by %3) as qv_rank,\n"
                               "           count(*) over () + 1 as qv_size%7\n"
                               "      from (select %4 as %2 from %5\n"
                               "            union all\n"
                               "            select '' where not exists (select 1 from %5 where %4 = '')) x%6)")
                    .arg(name, key.column, rankedBy(key).join(QLatin1Char(',')), QLatin1String(m->code),
                         QLatin1String(m->table),
                         // names carried need their lookups; a rank by the code alone none
                         shows.isEmpty() ? rankLookups(builder, title, key) : builder.lookupJoins(title, key.column),
                         shows);
            rankJoins += QStringLiteral("\n  left join %1 on %1.qv_key collate \"C\" = g.%2").arg(name, key.column);
            // the ranks as the digits of one number: a sort on one key reads nothing else of a line
            // (a key after the wide columns of a line costs a walk over them at each comparison)
            order = order.isEmpty() ? name + QStringLiteral(".qv_rank")
                                    : QStringLiteral("(%1) * %2.qv_size + %2.qv_rank").arg(order, name);
            sizes += (sizes.isEmpty() ? QString() : QStringLiteral(" * ")) + name + QStringLiteral(".qv_size::float8");
            orderColumn += QLatin1Char('_') + key.column.mid(3);
        }
        // ranks too many for one number order like a code without its master row
        orderOf += QStringLiteral(",\n       case when %1 < 9.0e18 then %2 end as %3").arg(sizes, order, orderColumn);
    }

    // A line is its key itself where each code it shows is the key's: a code summed by is (but a
    // feature item's, which is empty without its row).
    QStringList own{QStringLiteral("g.ff_mbbh = g.mbbh")};
    if (!r.byWarehouse) {
        own << QStringLiteral("g.ff_ckbh = g.ckbh");
    }
    if (!r.byMaterial) {
        own << QStringLiteral("g.ff_wlbh = g.wlbh");
    }
    if (!r.byBatch) {
        own << QStringLiteral("g.ff_pch = g.pch");
    }

    // named placeholders take their values in the order they first appear
    const QVariantList values = QVariantList{r.from, r.to, base, last} + store +
        QVariantList{threshold(6), threshold(2)} + kinds +
        QVariantList{r.level, r.byCategory, r.byWarehouse, r.byMaterial, r.byFeature, r.byBatch};
    const QString working = QString::fromUtf8(kBuild).arg(
        QString::fromLatin1(CStockClosing::kCounted), movedIn, heldIn, typeParts, keyColumns, keyJoin, kept,
        figureColumns, types.isEmpty() ? QStringLiteral("v") : QStringLiteral("t"),
        types.isEmpty() ? QString() : QString::fromUtf8(kTypeSums), rankParts, orderOf, rankJoins,
        r.byCategory ? QStringLiteral("coalesce(l.lbbh, '')") : QStringLiteral("''"),
        r.byFeature ? QStringLiteral("coalesce(i.lsmb_mbbh collate \"C\", '')") : QStringLiteral("''"),
        QString(r.byCategory ? QStringLiteral("\n      left join line l on l.wlbh = k.wlbh") : QString()) +
            (r.byFeature ? QStringLiteral("\n      left join lsmb i on i.lsmb_mbbh collate \"C\" = k.mbbh")
                         : QString()),
        QString::fromUtf8(fromBase ? kBaseSums : kRangeSums), own.join(QStringLiteral(" and ")),
        QString::fromUtf8(fromBase ? kBaseBalances : kRangeBalances));
    // The planner cannot foresee how many keys a range moves and would hash them in memory that
    // a year's keys overflow; sorted on byte-order keys, each sum stays in the statement's room,
    // which holds the sort of a year's million lines.
    db.execute(QStringLiteral("set local enable_hashagg = off"), {}, kStep);
    db.execute(QStringLiteral("set local work_mem = '%1'").arg(QString::fromLatin1(kWorkMem)), {}, kStep);
    // A range's movements are the lines of its headers, read through the lines' index: the planner
    // prices those reads as from disk and would rather scan every line of the book (and share the
    // scan among workers) where the book's pages are in memory. The ranks are hashed: merging them
    // sorts every line by its codes.
    CRecordset was = db.query(QStringLiteral("select current_setting('max_parallel_workers_per_gather'), "
                                             "current_setting('enable_seqscan'), current_setting('enable_mergejoin')"),
                              {}, kStep);
    was.next();
    const QVariantList planned{was.text(0), was.text(1), was.text(2)};
    db.execute(QStringLiteral("set local max_parallel_workers_per_gather = 0"), {}, kStep);
    db.execute(QStringLiteral("set local enable_seqscan = off"), {}, kStep);
    db.execute(QStringLiteral("set local enable_mergejoin = off"), {}, kStep);
    CReportRefresh::createTable(db, table, {working, values});
    db.execute(QStringLiteral("select set_config('max_parallel_workers_per_gather', ?, true), "
                              "set_config('enable_seqscan', ?, true), set_config('enable_mergejoin', ?, true)"),
               planned, kStep);
    const QString grid = QStringLiteral("pg_temp.") + CSqlQuote::identifier(table);
    const QString orderName = orderColumn.isEmpty() ? QString() : QStringLiteral(", ") + orderColumn;
    const QString orderSum = orderColumn.isEmpty() ? QString() : QStringLiteral(", min(%1)").arg(orderColumn);
    // one read of the lines tells whether some line holds more keys, and whether some has no order
    const QString unorderedLine =
        orderColumn.isEmpty() ? QStringLiteral("false") : orderColumn + QStringLiteral(" is null");
    CRecordset lines =
        db.query(QStringLiteral("select coalesce(bool_or(not qv_own), false), coalesce(bool_or(%2), false) from %1")
                     .arg(grid, unorderedLine),
                 {}, kStep);
    lines.next();
    const bool merged = lines.value(0).toBool();
    const bool unordered = lines.value(1).toBool();
    if (merged) {
        db.execute(QString::fromUtf8(kMerge).arg(grid, figureNames + orderName + carriedNames,
                                                 figureSums + orderSum + carriedSame),
                   {}, kStep);
    }
    db.execute(QStringLiteral("set local work_mem = '%1'").arg(QString::fromLatin1(CReportRefresh::kWorkMem)), {},
               kStep);
    db.execute(QStringLiteral("set local enable_hashagg = on"), {}, kStep);

    // one line per row of the working table: its codes are the names the grid shows, in the order
    // of the ranks of its keys
    QString sql =
        QStringLiteral("select %1\n  from %2%3").arg(shown.join(QLatin1Char(',')), grid, builder.lookupJoins(title));
    if (ranked.isEmpty()) {
        return CResultOf<CSqlStatement>::done({sql, {}});
    }
    if (!orderColumn.isEmpty() && !unordered) {
        // every code has its master row: the carried texts stand for the lookups of its key
        QString none;
        if (!looked.isEmpty()) {
            QStringList empty;
            QString joins;
            for (const QString &key : std::as_const(looked)) {
                empty << QStringLiteral("''::varchar as ") + key;
                joins += builder.lookupJoins(title, key);
            }
            none = QStringLiteral("\n cross join (select %1 from (select %2) x%3) qv_none")
                       .arg(noneShown.join(QStringLiteral(", ")), empty.join(QStringLiteral(", ")), joins);
        }
        CSqlStatement lines;
        lines.sql = QStringLiteral("select %1\n  from %2%3\n order by %2.%4")
                        .arg(shownCarried.join(QLatin1Char(',')), grid, none, orderColumn);
        // a grid sorts the order numbers of its lines itself
        lines.unordered = QStringLiteral("select %1, %2.%4\n  from %2%3")
                              .arg(shownCarried.join(QLatin1Char(',')), grid, none, orderColumn);
        lines.orderField = orderColumn;
        return CResultOf<CSqlStatement>::done(lines);
    }
    // Some code has no rank of its master table (no master row, or a batch): the keys the lines
    // hold are ranked here.
    QStringList ranks;
    QString rankedJoins;
    QString orderKey;
    for (const RankedKey &key : std::as_const(ranked)) {
        const QString name = QStringLiteral("qv_order%1").arg(ranks.size() + 1);
        ranks << QStringLiteral("%1 as (\n    select x.%2 as qv_key, dense_rank() over (order by %3) as qv_rank,\n"
                                "           count(*) over () + 1 as qv_size\n"
                                "      from (select distinct %2 from %4) x%5)")
                     .arg(name, key.column, rankedBy(key).join(QLatin1Char(',')), grid,
                          rankLookups(builder, title, key));
        rankedJoins += QStringLiteral("\n  left join %1 on %1.qv_key = %2.%3").arg(name, grid, key.column);
        // one number per line, the ranks as its digits: a sort on one key reads nothing else of a
        // line (a key after the wide columns of a line costs a walk over them at each comparison)
        orderKey = orderKey.isEmpty() ? name + QStringLiteral(".qv_rank")
                                      : QStringLiteral("(%1)::numeric * %2.qv_size + %2.qv_rank").arg(orderKey, name);
    }
    sql = QStringLiteral("with ") + ranks.join(QStringLiteral(",\n")) + QLatin1Char('\n') + sql + rankedJoins +
        QStringLiteral("\n order by ") + orderKey;
    return CResultOf<CSqlStatement>::done({sql, {}});
}

QString CStockBalanceReportService::orderBy(CDatabase &db, const QString &title)
{
    // the grid's statement sorts by the ranks of its keys itself
    if (!rankedKeys(db, title, CStatementBuilder(db, CStatementBuilder::Decimals{})).isEmpty()) {
        return QString();
    }
    QStringList keys;
    for (const CColumnDef &row : CColumnDictionary::shared().columns(db, title, CColumnDictionary::Part::Grid)) {
        if (row.bucket.trimmed().isEmpty()) {
            keys << QStringLiteral("q.") + CSqlQuote::quoted(row.caption.trimmed());
        }
    }
    return keys.join(QStringLiteral(", "));
}
