#include "CCostingService.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QtTest>

// The sample data of the demonstration book: its documents are audited in the open period, numbered
// and summed as the document service does it, name only master data that exists, and leave stock
// that a new user can issue at once.
class tst_DemoBook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void holdsWhatAUserStartsWith_data();
    void holdsWhatAUserStartsWith();
    void breaksNoRule_data();
    void breaksNoRule();
    void stockIsNeverNegative();
    void stockOnHandCanBeIssued();
    void costingRunsGiveNewCosts();

private:
    CTestBook m_book;
};

namespace {
// Every stock and order document of the book: header table, type, serial, number, date, flags,
// partner and the document a remainder was split from, with the number prefix of its type (null
// when the type has no such header table).
const char kDocuments[] = R"(
select t.iobdzd_mark as mark, d.*
  from (select 'kcrkd1' as h, kcrkd1_pjlx as pjlx, kcrkd1_lsbh as lsbh, kcrkd1_sjdh as sjdh, kcrkd1_ywrq as ywrq,
               kcrkd1_shbz as shbz, kcrkd1_shr as shr, kcrkd1_zdr as zdr, kcrkd1_dwbh as dwbh, kcrkd1_bmbh as bmbh,
               kcrkd1_jsrbh as jsrbh, kcrkd1_rkcbh as ckbh, kcrkd1_lybh as lybh
          from kcrkd1
        union all
        select 'kcckd1', kcckd1_pjlx, kcckd1_lsbh, kcckd1_sjdh, kcckd1_ywrq, kcckd1_shbz, kcckd1_shr, kcckd1_zdr,
               kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh, kcckd1_ckcbh, kcckd1_lybh
          from kcckd1
        union all
        select 'kcykd1', kcykd1_pjlx, kcykd1_lsbh, kcykd1_sjdh, kcykd1_ywrq, kcykd1_shbz, kcykd1_shr, kcykd1_zdr,
               kcykd1_dwbh, kcykd1_bmbh, kcykd1_jsrbh, kcykd1_ckcbh, null
          from kcykd1
        union all
        select 'kcyxd1', kcyxd1_pjlx, kcyxd1_lsbh, kcyxd1_sjdh, kcyxd1_ywrq, kcyxd1_shbz, kcyxd1_shr, kcyxd1_zdr,
               kcyxd1_dwbh, kcyxd1_bmbh, kcyxd1_jsrbh, kcyxd1_ckcbh, null
          from kcyxd1
        union all
        select 'cgdd1', cgdd1_pjlx, cgdd1_lsbh, cgdd1_sjdh, cgdd1_ywrq, cgdd1_shbz, cgdd1_shr, cgdd1_zdr, cgdd1_dwbh,
               cgdd1_bmbh, cgdd1_jsrbh, '', null
          from cgdd1
        union all
        select 'xsdd1', xsdd1_pjlx, xsdd1_lsbh, xsdd1_sjdh, xsdd1_ywrq, xsdd1_shbz, xsdd1_shr, xsdd1_zdr, xsdd1_dwbh,
               xsdd1_bmbh, xsdd1_jsrbh, '', null
          from xsdd1) d
  left join iobdzd t on t.iobdzd_bh = d.pjlx and lower(t.iobdzd_htable) = d.h
)";

// Every line of the stock and order documents with its quantities.
const char kLines[] = R"(
select kcrkd2_wlbh as wlbh, kcrkd2_mbbh as mbbh, kcrkd2_pch as pch, kcrkd2_sssl as sl, kcrkd2_fsssl as fsl
  from kcrkd2
union all select kcckd2_wlbh, kcckd2_mbbh, kcckd2_pch, kcckd2_sfsl, kcckd2_fsfsl from kcckd2
union all select kcykd2_wlbh, kcykd2_mbbh, kcykd2_pch, kcykd2_sl, kcykd2_fsl from kcykd2
union all select kcyxd2_wlbh, kcyxd2_mbbh, kcyxd2_pch, kcyxd2_sl, kcyxd2_fsl from kcyxd2
union all select cgdd2_wlbh, cgdd2_mbbh, cgdd2_pch, cgdd2_sl, cgdd2_fsl from cgdd2
union all select xsdd2_wlbh, xsdd2_mbbh, xsdd2_pch, xsdd2_sl, xsdd2_fsl from xsdd2
)";

QString documents()
{
    return QStringLiteral("(%1) doc").arg(QString::fromUtf8(kDocuments));
}

QString lines()
{
    return QStringLiteral("(%1) line").arg(QString::fromUtf8(kLines));
}
} // namespace

void tst_DemoBook::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_demobook_data"), true);
}

void tst_DemoBook::cleanupTestCase()
{
    m_book.drop();
}

void tst_DemoBook::holdsWhatAUserStartsWith_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("atLeast");

    QTest::newRow("material categories") << "lswllb"
                                         << "lswllb_mx = 1" << 3;
    QTest::newRow("materials with a conversion factor") << "lswlzd"
                                                        << "lswlzd_zhxs <> 0" << 2;
    QTest::newRow("materials kept by batch") << "lswlzd"
                                             << "lswlzd_pcgl <> 0" << 1;
    QTest::newRow("materials with feature items") << "lswlzd"
                                                  << "lswlzd_mblb <> ''" << 1;
    QTest::newRow("feature items") << "lsmb"
                                   << "true" << 2;
    QTest::newRow("units") << "lsjldw"
                           << "true" << 3;
    QTest::newRow("suppliers") << "zwdwzd"
                               << "zwdwzd_xzbh = '01'" << 2;
    QTest::newRow("customers") << "zwdwzd"
                               << "zwdwzd_xzbh in ('02', '03')" << 2;
    QTest::newRow("warehouses") << "lsckzd"
                                << "true" << 2;
    QTest::newRow("departments") << "lsbmzd"
                                 << "true" << 2;
    QTest::newRow("employees") << "lszyzd"
                               << "true" << 2;
    QTest::newRow("purchase receipts") << "kcrkd1"
                                       << "kcrkd1_pjlx = 'A2'" << 1;
    QTest::newRow("sales issues") << "kcckd1"
                                  << "kcckd1_pjlx = 'B2'" << 1;
    QTest::newRow("purchase orders") << "cgdd1"
                                     << "cgdd1_pjlx = 'C1'" << 1;
    QTest::newRow("sales orders") << "xsdd1"
                                  << "xsdd1_pjlx = 'C2'" << 1;
    QTest::newRow("audited purchase invoices") << "cgfp1"
                                               << "cgfp1_pjlx = 'F1' and cgfp1_shbz = 1" << 1;
    QTest::newRow("remainders of a receipt invoiced in part") << "kcrkd1"
                                                              << "kcrkd1_lybh is not null" << 1;
    QTest::newRow("sales invoices to audit") << "xsfp1"
                                             << "xsfp1_pjlx = 'F3' and xsfp1_shbz = 0" << 1;
    // what the stock and current-account reports show at once
    QTest::newRow("audited transfers between warehouses") << "kcykd1"
                                                        << "kcykd1_pjlx = 'D1' and kcykd1_shbz = 1" << 2;
    QTest::newRow("audited draws of the shops") << "kcckd1"
                                                << "kcckd1_pjlx = 'B3' and kcckd1_shbz = 1 and kcckd1_bmbh <> ''" << 3;
    QTest::newRow("audited sales issues to three customers")
        << "kcckd1"
        << "kcckd1_pjlx = 'B2' and kcckd1_shbz = 1 and kcckd1_dwbh in ('K001', 'K002', 'K003') and "
           "(select count(distinct kcckd1_dwbh) from kcckd1 where kcckd1_pjlx = 'B2' and kcckd1_shbz = 1) >= 3"
        << 3;
    QTest::newRow("audited payables booked by hand") << "yfkd1"
                                                     << "yfkd1_sjdh like 'YF%' and yfkd1_shbz = 1" << 2;
    QTest::newRow("audited receipts from customers") << "skd1"
                                                     << "skd1_pjlx = 'W3' and skd1_shbz = 1 and skd1_je > 0" << 2;
    // what the write-offs list: 付款冲应付 of the steel supplier, and a processor's return and issue
    QTest::newRow("an audited payment beside the supplier's open payable")
        << "fkd1"
        << "fkd1_shbz = 1 and fkd1_whxje <> 0 and fkd1_dwbh = 'G001' and exists (select 1 from yfkd1 "
           "where yfkd1_sjdh = 'YF0000001' and yfkd1_dwbh = fkd1_dwbh and yfkd1_shbz = 1 and yfkd1_whxje <> 0)"
        << 1;
    QTest::newRow("an audited outsourcing issue with a line open")
        << "kcckd1"
        << "kcckd1_pjlx = 'B6' and kcckd1_shbz = 1 and exists (select 1 from kcckd2 "
           "where kcckd2_lsbh = kcckd1_lsbh and kcckd2_hxsl <> kcckd2_sfsl)"
        << 1;
    QTest::newRow("an audited return of that processor not written off")
        << "kcrkd1"
        << "kcrkd1_pjlx = 'A7' and kcrkd1_shbz = 1 and kcrkd1_hxbz = 0 and kcrkd1_dwbh in "
           "(select kcckd1_dwbh from kcckd1 where kcckd1_pjlx = 'B6' and kcckd1_shbz = 1)"
        << 1;
}

void tst_DemoBook::holdsWhatAUserStartsWith()
{
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(int, atLeast);
    QVERIFY(m_book.db().scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, condition)).toInt() >=
            atLeast);
}

void tst_DemoBook::breaksNoRule_data()
{
    QTest::addColumn<QString>("offenders"); // a query that lists what breaks the rule

    const QString docs = documents();
    QTest::newRow("a document of an unknown type, or numbered without its type's prefix and seven digits")
        << QStringLiteral("select * from %1 where mark is null or sjdh is null "
                          "or sjdh !~ ('^' || mark || '[0-9]{7}$') and lybh is null")
               .arg(docs);
    QTest::newRow("numbers of a prefix with gaps")
        << QStringLiteral("select mark from %1 where lybh is null group by mark "
                          "having max(substring(sjdh from 3)::int) <> count(*)")
               .arg(docs);
    QTest::newRow("a remainder not numbered, dated and typed after the document it was split from")
        << QStringLiteral("select * from %1 join kcrkd1 r on r.kcrkd1_lsbh = doc.lybh where doc.h = 'kcrkd1' "
                          "and (doc.sjdh <> r.kcrkd1_sjdh || 'C' or doc.ywrq <> r.kcrkd1_ywrq "
                          "or doc.pjlx <> r.kcrkd1_pjlx or doc.dwbh <> r.kcrkd1_dwbh) "
                          "union all select * from %1 left join kcrkd1 r on r.kcrkd1_lsbh = doc.lybh "
                          "where doc.lybh is not null and (doc.h <> 'kcrkd1' or r.kcrkd1_lsbh is null)")
               .arg(docs);
    QTest::newRow("serials of a header table with gaps")
        << QStringLiteral("select h from %1 group by h having max(lsbh) <> count(*) or min(lsbh) <> 1").arg(docs);
    QTest::newRow("a document not audited, or without its auditor and maker")
        << QStringLiteral("select * from %1 where shbz <> 1 or shr = '' or zdr = '' "
                          "or shr not in (select sysyhzd_mc from sysyhzd) or zdr not in (select sysyhzd_mc from "
                          "sysyhzd)")
               .arg(docs);
    QTest::newRow("a document outside the open period")
        << QStringLiteral("select * from %1 where not exists (select 1 from lsztxx z join sysmonth m on "
                          "m.sysmonth_qj = z.lsztxx_dqqj where doc.ywrq between m.sysmonth_begin and m.sysmonth_end)")
               .arg(docs);
    QTest::newRow("a purchase document whose partner is no supplier")
        << QStringLiteral("select * from %1 where pjlx in ('A2', 'C1') and dwbh not in "
                          "(select zwdwzd_dwbh from zwdwzd where zwdwzd_xzbh = '01')")
               .arg(docs);
    QTest::newRow("a sales document whose partner is no customer")
        << QStringLiteral("select * from %1 where pjlx in ('B2', 'C2') and dwbh not in "
                          "(select zwdwzd_dwbh from zwdwzd where zwdwzd_xzbh in ('02', '03'))")
               .arg(docs);
    QTest::newRow("a document naming an unknown department, employee or warehouse")
        << QStringLiteral("select * from %1 where bmbh not in (select lsbmzd_bh from lsbmzd) "
                          "or jsrbh not in (select lszyzd_bh from lszyzd) "
                          "or (h like 'kc%%' and ckbh not in (select lsckzd_bh from lsckzd))")
               .arg(docs);
    // the header amounts as audit sets them
    QTest::newRow("a purchase receipt whose amount is not its lines' rounded sum")
        << QStringLiteral("select * from kcrkd1 where kcrkd1_pjlx = 'A2' and kcrkd1_je is distinct from "
                          "(select round(sum(kcrkd2_hsje), 2) from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)");
    QTest::newRow("a sales issue whose amount is not its lines' rounded sum")
        << QStringLiteral("select * from kcckd1 where kcckd1_pjlx = 'B2' and kcckd1_je is distinct from "
                          "(select round(sum(kcckd2_xshsje), 2) from kcckd2 where kcckd2_lsbh = kcckd1_lsbh)");
    QTest::newRow("an audited stock document without its header amount")
        << QStringLiteral("select 'kcrkd1', kcrkd1_sjdh from kcrkd1 where kcrkd1_shbz = 1 and kcrkd1_je is null "
                          "union all select 'kcckd1', kcckd1_sjdh from kcckd1 where kcckd1_shbz = 1 and kcckd1_je is null "
                          "union all select 'kcykd1', kcykd1_sjdh from kcykd1 where kcykd1_shbz = 1 and kcykd1_je is null "
                          "union all select 'kcyxd1', kcyxd1_sjdh from kcyxd1 where kcyxd1_shbz = 1 and kcyxd1_je is null");
    QTest::newRow("an issue, transfer or conversion whose amount is not its lines' sum at cost") << QStringLiteral(
        "select kcckd1_sjdh from kcckd1 where kcckd1_pjlx <> 'B2' and kcckd1_je is distinct from "
        "(select round(sum(kcckd2_je), 2) from kcckd2 where kcckd2_lsbh = kcckd1_lsbh) "
        "union all select kcykd1_sjdh from kcykd1 where kcykd1_je is distinct from "
        "(select round(sum(kcykd2_je), 2) from kcykd2 where kcykd2_lsbh = kcykd1_lsbh) "
        "union all select kcyxd1_sjdh from kcyxd1 where kcyxd1_je is distinct from "
        "(select round(sum(kcyxd2_je), 2) from kcyxd2 where kcyxd2_lsbh = kcyxd1_lsbh and kcyxd2_flzt = 1)");
    // the one document left to audit is the sales invoice; closing names it
    QTest::newRow("a money document or invoice left unaudited, other than the sales invoice to audit")
        << QStringLiteral("select 'fkd1', fkd1_sjdh from fkd1 where fkd1_shbz = 0 "
                          "union all select 'yfkd1', yfkd1_sjdh from yfkd1 where yfkd1_shbz = 0 "
                          "union all select 'skd1', skd1_sjdh from skd1 where skd1_shbz = 0 "
                          "union all select 'yskd1', yskd1_sjdh from yskd1 where yskd1_shbz = 0 "
                          "union all select 'cgfp1', cgfp1_sjdh from cgfp1 where cgfp1_shbz = 0 "
                          "union all select 'xsfp1', xsfp1_sjdh from xsfp1 where xsfp1_shbz = 0 "
                          "and xsfp1_sjdh <> 'XF0000001'");
    QTest::newRow("an audited money document whose amount is not its lines' sum")
        << QStringLiteral("select 'skd1', skd1_sjdh from skd1 where skd1_shbz = 1 and skd1_je <> "
                          "(select coalesce(sum(skd2_je), 0) from skd2 where skd2_lsbh = skd1_lsbh) "
                          "union all select 'yfkd1', yfkd1_sjdh from yfkd1 where yfkd1_shbz = 1 and yfkd1_sjdh like 'YF%' "
                          "and yfkd1_je <> (select coalesce(sum(yfkd2_je), 0) from yfkd2 where yfkd2_lsbh = yfkd1_lsbh)");
    QTest::newRow("a purchase order whose amount is not its lines' rounded sum")
        << QStringLiteral("select * from cgdd1 where cgdd1_je is distinct from (select round(sum(cgdd2_hsje), 2) "
                          "from cgdd2 where cgdd2_lsbh = cgdd1_lsbh)");
    QTest::newRow("a sales order whose amount is not its lines' rounded sum")
        << QStringLiteral("select * from xsdd1 where xsdd1_je is distinct from (select round(sum(xsdd2_xshsje), 2) "
                          "from xsdd2 where xsdd2_lsbh = xsdd1_lsbh)");
    // the grid formulas: amount = quantity x price, price with tax = price x (1 + rate/100)
    QTest::newRow("a line whose amounts do not follow quantity, price and tax rate") << QStringLiteral(
        "select 'kcrkd2', kcrkd2_id from kcrkd2 where kcrkd2_je <> round(kcrkd2_sssl * kcrkd2_dj, 2) "
        "or kcrkd2_hsdj <> round(kcrkd2_dj * (1 + kcrkd2_slv / 100), 6) "
        "or kcrkd2_hsje <> round(kcrkd2_sssl * kcrkd2_hsdj, 2) "
        "union all select 'kcckd2', kcckd2_id from kcckd2 "
        "where kcckd2_xsje <> round(kcckd2_sfsl * kcckd2_xsdj, 2) "
        "or kcckd2_xshsdj <> round(kcckd2_xsdj * (1 + kcckd2_slv / 100), 6) "
        "or kcckd2_xshsje <> round(kcckd2_sfsl * kcckd2_xshsdj, 2) "
        "or kcckd2_je <> round(kcckd2_sfsl * kcckd2_dj, 2) "
        "union all select 'cgdd2', cgdd2_id from cgdd2 where cgdd2_je <> round(cgdd2_sl * cgdd2_dj, 2) "
        "or cgdd2_hsdj <> round(cgdd2_dj * (1 + cgdd2_slv / 100), 6) "
        "or cgdd2_hsje <> round(cgdd2_sl * cgdd2_hsdj, 2) "
        "union all select 'xsdd2', xsdd2_id from xsdd2 "
        "where xsdd2_xsje <> round(xsdd2_sl * xsdd2_xsdj, 2) "
        "or xsdd2_xshsdj <> round(xsdd2_xsdj * (1 + xsdd2_slv / 100), 6) "
        "or xsdd2_xshsje <> round(xsdd2_sl * xsdd2_xshsdj, 2)");
    // the invoices: numbered by type, their audited ones settled as the audit leaves them, the
    // others ready to be audited
    QTest::newRow("an invoice of an unknown type, or numbered without its type's prefix and seven digits")
        << QStringLiteral("select * from (select cgfp1_pjlx as pjlx, cgfp1_sjdh as sjdh from cgfp1 "
                          "union all select xsfp1_pjlx, xsfp1_sjdh from xsfp1) i "
                          "left join iobdzd t on t.iobdzd_bh = i.pjlx "
                          "where t.iobdzd_mark is null or i.sjdh !~ ('^' || t.iobdzd_mark || '[0-9]{7}$')");
    QTest::newRow("an invoice line whose amounts do not follow quantity, price and tax rate") << QStringLiteral(
        "select 'cgfp2', cgfp2_id from cgfp2 where cgfp2_je <> round(cgfp2_sssl * cgfp2_dj, 2) "
        "or cgfp2_hsdj <> round(cgfp2_dj * (1 + cgfp2_slv / 100), 6) "
        "or cgfp2_hsje <> round(cgfp2_sssl * cgfp2_hsdj, 2) "
        "union all select 'xsfp2', xsfp2_id from xsfp2 "
        "where xsfp2_xsje <> round(xsfp2_sfsl * xsfp2_xsdj, 2) "
        "or xsfp2_xshsdj <> round(xsfp2_xsdj * (1 + xsfp2_slv / 100), 6) "
        "or xsfp2_xshsje <> round(xsfp2_sfsl * xsfp2_xshsdj, 2)");
    QTest::newRow("an audited purchase invoice whose amount is not its lines' rounded sum")
        << QStringLiteral("select * from cgfp1 where cgfp1_shbz = 1 and cgfp1_je <> coalesce("
                          "(select round(sum(cgfp2_hsje), 2) from cgfp2 where cgfp2_lsbh = cgfp1_lsbh), 0)");
    QTest::newRow("an audited purchase invoice without its open payable")
        << QStringLiteral("select * from cgfp1 i where i.cgfp1_shbz = 1 and not exists (select 1 from yfkd1 y "
                          "where y.yfkd1_lsbh = i.cgfp1_lsbh and y.yfkd1_sjdh = i.cgfp1_sjdh "
                          "and y.yfkd1_pjlx = 'W2' and y.yfkd1_dwbh = i.cgfp1_dwbh and y.yfkd1_ywrq = i.cgfp1_ywrq "
                          "and y.yfkd1_je = i.cgfp1_je and y.yfkd1_whxje = i.cgfp1_je and y.yfkd1_hxje = 0 "
                          "and y.yfkd1_shbz = 1 and y.yfkd1_jzbz = 1)");
    QTest::newRow("an audited purchase invoice line its matched receipt line does not hold")
        << QStringLiteral("select * from cgfp2 l join cgfp1 i on i.cgfp1_lsbh = l.cgfp2_lsbh and i.cgfp1_shbz = 1 "
                          "where not exists (select 1 from kcrkd1 h join kcrkd2 r on r.kcrkd2_lsbh = h.kcrkd1_lsbh "
                          "where h.kcrkd1_lsbh = l.cgfp2_czlsbh and r.kcrkd2_flh = l.cgfp2_czflh "
                          "and h.kcrkd1_pjlx = 'A2' and h.kcrkd1_shbz = 1 and h.kcrkd1_gjbz = 1 "
                          "and h.kcrkd1_fph = i.cgfp1_sjdh and h.kcrkd1_gjrq = i.cgfp1_ywrq "
                          "and h.kcrkd1_dwbh = i.cgfp1_dwbh and r.kcrkd2_wlbh = l.cgfp2_wlbh "
                          "and r.kcrkd2_mbbh = l.cgfp2_mbbh and r.kcrkd2_pch = l.cgfp2_pch "
                          "and r.kcrkd2_sssl = l.cgfp2_sssl and r.kcrkd2_fsssl = l.cgfp2_fsssl "
                          "and r.kcrkd2_dj = l.cgfp2_dj and r.kcrkd2_hsdj = l.cgfp2_hsdj "
                          "and r.kcrkd2_je = l.cgfp2_je and r.kcrkd2_hsje = l.cgfp2_hsje)");
    QTest::newRow("a matched receipt holding a line no invoice settles")
        << QStringLiteral("select * from kcrkd2 r join kcrkd1 h on h.kcrkd1_lsbh = r.kcrkd2_lsbh "
                          "where h.kcrkd1_gjbz = 1 and not exists (select 1 from cgfp2 l "
                          "where l.cgfp2_czlsbh = r.kcrkd2_lsbh and l.cgfp2_czflh = r.kcrkd2_flh)");
    QTest::newRow("a sales invoice to audit whose line is no open line of its customer's audited issue")
        << QStringLiteral("select * from xsfp2 l join xsfp1 i on i.xsfp1_lsbh = l.xsfp2_lsbh and i.xsfp1_shbz = 0 "
                          "where not exists (select 1 from kcckd1 h join kcckd2 r on r.kcckd2_lsbh = h.kcckd1_lsbh "
                          "where h.kcckd1_lsbh = l.xsfp2_czlsbh and r.kcckd2_flh = l.xsfp2_czflh "
                          "and h.kcckd1_pjlx = 'B2' and h.kcckd1_shbz = 1 and h.kcckd1_gjbz = 0 "
                          "and h.kcckd1_hzbz = i.xsfp1_hzbz and h.kcckd1_dwbh = i.xsfp1_dwbh "
                          "and r.kcckd2_wlbh = l.xsfp2_wlbh and r.kcckd2_mbbh = l.xsfp2_mbbh "
                          "and r.kcckd2_pch = l.xsfp2_pch and abs(l.xsfp2_sfsl) <= abs(r.kcckd2_sfsl) "
                          "and abs(l.xsfp2_fsfsl) <= abs(r.kcckd2_fsfsl)) "
                          "or i.xsfp1_ywrq < (select kcckd1_ywrq from kcckd1 where kcckd1_lsbh = l.xsfp2_czlsbh)");
    QTest::newRow("an invoice outside the open period")
        << QStringLiteral("select * from (select cgfp1_ywrq as ywrq from cgfp1 union all select xsfp1_ywrq from xsfp1) "
                          "i where not exists (select 1 from lsztxx z join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj "
                          "where i.ywrq between m.sysmonth_begin and m.sysmonth_end)");
    // the form shows lines by their key: that order is the entry order 1, 2, 3 ...
    QTest::newRow("lines whose keys are not in entry order") << QStringLiteral(
        "select 'kcrkd2', kcrkd2_lsbh from kcrkd2 group by 2 "
        "having array_agg(kcrkd2_flh order by kcrkd2_id) <> array_agg(kcrkd2_flh order by kcrkd2_flh) "
        "or max(kcrkd2_flh) <> count(*) "
        "union all select 'kcckd2', kcckd2_lsbh from kcckd2 group by 2 "
        "having array_agg(kcckd2_flh order by kcckd2_id) <> array_agg(kcckd2_flh order by kcckd2_flh) "
        "or max(kcckd2_flh) <> count(*) "
        "union all select 'cgdd2', cgdd2_lsbh from cgdd2 group by 2 "
        "having array_agg(cgdd2_flh order by cgdd2_id) <> array_agg(cgdd2_flh order by cgdd2_flh) "
        "or max(cgdd2_flh) <> count(*) "
        "union all select 'xsdd2', xsdd2_lsbh from xsdd2 group by 2 "
        "having array_agg(xsdd2_flh order by xsdd2_id) <> array_agg(xsdd2_flh order by xsdd2_flh) "
        "or max(xsdd2_flh) <> count(*)");
    QTest::newRow("a line of an unknown or disabled material")
        << QStringLiteral("select * from %1 where wlbh not in (select lswlzd_wlbh from lswlzd where lswlzd_yxbz = 1)")
               .arg(lines());
    QTest::newRow("a line whose feature item is missing or not of its material's table")
        << QStringLiteral("select * from %1 join lswlzd m on m.lswlzd_wlbh = line.wlbh "
                          "where (m.lswlzd_mblb = '') <> (line.mbbh = '') or (line.mbbh <> '' and not exists "
                          "(select 1 from lsmb where lsmb_mbbh = line.mbbh and lsmb_lbbh = m.lswlzd_mblb))")
               .arg(lines());
    QTest::newRow("a line whose batch is missing or not kept")
        << QStringLiteral("select * from %1 join lswlzd m on m.lswlzd_wlbh = line.wlbh "
                          "where (m.lswlzd_pcgl = 0) <> (line.pch = '')")
               .arg(lines());
    QTest::newRow("a line whose auxiliary quantity does not follow the factor")
        << QStringLiteral("select * from %1 join lswlzd m on m.lswlzd_wlbh = line.wlbh "
                          "where line.fsl <> line.sl * m.lswlzd_zhxs")
               .arg(lines());
    QTest::newRow("a material in an unknown or non-detail category")
        << QStringLiteral("select * from lswlzd where lswlzd_lbbh not in (select lswllb_bh from lswllb where "
                          "lswllb_mx = 1)");
    QTest::newRow("a material with an unknown unit or feature table")
        << QStringLiteral("select * from lswlzd where lswlzd_dwbh not in (select lsjldw_bh from lsjldw) "
                          "or (lswlzd_dwbhf <> '' and lswlzd_dwbhf not in (select lsjldw_bh from lsjldw)) "
                          "or (lswlzd_zhxs <> 0 and lswlzd_dwbhf = '') "
                          "or (lswlzd_mblb <> '' and not exists (select 1 from lsmb where lsmb_lbbh = lswlzd_mblb))");
    QTest::newRow("a category, department or partner class under no parent")
        << QStringLiteral("select lswllb_bh from lswllb where lswllb_js > 1 and left(lswllb_bh, -2) not in "
                          "(select lswllb_bh from lswllb where lswllb_mx = 0) "
                          "union all select lsbmzd_bh from lsbmzd where lsbmzd_js > 1 and left(lsbmzd_bh, -2) not in "
                          "(select lsbmzd_bh from lsbmzd where lsbmzd_mx = 0) "
                          "union all select zwdwzd_dwbh from zwdwzd where zwdwzd_lbbh not in "
                          "(select zwdwlb_bh from zwdwlb where zwdwlb_mx = 1)");
    // the write-offs' amounts and quantities as their records leave them
    QTest::newRow("a money document whose settled and open amounts do not follow its write-offs")
        << QStringLiteral("select * from (select 'W1' as pjlx, fkd1_lsbh as lsbh, fkd1_je as je, fkd1_hxje as hxje, "
                          "fkd1_whxje as whxje, fkd1_shbz as shbz from fkd1 "
                          "union all select 'W2', yfkd1_lsbh, yfkd1_je, yfkd1_hxje, yfkd1_whxje, yfkd1_shbz from yfkd1 "
                          "union all select 'W3', skd1_lsbh, skd1_je, skd1_hxje, skd1_whxje, skd1_shbz from skd1 "
                          "union all select 'W4', yskd1_lsbh, yskd1_je, yskd1_hxje, yskd1_whxje, yskd1_shbz from yskd1) m "
                          "where m.hxje <> coalesce((select sum(wlhxd2_bchxje) from wlhxd2 where wlhxd2_pjlx = m.pjlx "
                          "and wlhxd2_pjlsbh = m.lsbh), 0) or (m.shbz = 1 and m.whxje <> m.je - m.hxje)");
    QTest::newRow("an audited payment whose amount is not its lines' sum")
        << QStringLiteral("select * from fkd1 where fkd1_shbz = 1 and fkd1_je <> "
                          "(select coalesce(sum(fkd2_je), 0) from fkd2 where fkd2_lsbh = fkd1_lsbh)");
    QTest::newRow("an outsourcing document written off without its write-off, or of an unknown partner")
        << QStringLiteral("select 'kcrkd1', kcrkd1_lsbh from kcrkd1 where kcrkd1_pjlx = 'A7' and ((kcrkd1_hxbz <> 0) "
                          "<> exists (select 1 from wwhxd2 where wwhxd2_groupno = 1 and wwhxd2_pjlsbh = kcrkd1_lsbh) "
                          "or kcrkd1_dwbh not in (select zwdwzd_dwbh from zwdwzd)) "
                          "union all select 'kcckd2', kcckd2_lsbh from kcckd2 join kcckd1 on kcckd1_lsbh = kcckd2_lsbh "
                          "where kcckd1_pjlx = 'B6' and (kcckd2_hxsl <> coalesce((select sum(wwhxd2_bchxsl) "
                          "from wwhxd2 where wwhxd2_groupno = 2 and wwhxd2_pjlsbh = kcckd2_lsbh "
                          "and wwhxd2_pjflh = kcckd2_flh), 0) or kcckd1_dwbh not in (select zwdwzd_dwbh from zwdwzd))");
    QTest::newRow("an employee of an unknown department")
        << QStringLiteral("select * from lszyzd where lszyzd_bmbh not in (select lsbmzd_bh from lsbmzd)");
}

void tst_DemoBook::breaksNoRule()
{
    QFETCH(QString, offenders);
    CRecordset rs = m_book.db().query(offenders);
    QStringList found;
    while (rs.next()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            row << rs.text(i);
        }
        found << row.join(QLatin1Char('/'));
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(", "))));
}

void tst_DemoBook::stockIsNeverNegative()
{
    CDatabase &db = m_book.db();
    // as the book's guard holds it: per warehouse, material, feature item and batch
    CRecordset rs = db.query(QStringLiteral("select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch from v_ball where ff_shbz = 1 "
                                            "group by 1, 2, 3, 4 "
                                            "having sum(ff_sl * ff_flag) < 0 or sum(ff_fsl * ff_flag) < 0"));
    QStringList negative;
    while (rs.next()) {
        negative << QStringLiteral("%1/%2/%3/%4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
    }
    QVERIFY2(negative.isEmpty(), qPrintable(negative.join(QLatin1String(", "))));
    QVERIFY(db.scalar(QStringLiteral("select count(*) from v_ball where ff_shbz = 1 and ff_flag = -1")).toInt() > 0);
}

// A new sales issue of everything on hand in each warehouse, per material, feature item and batch,
// passes the negative-stock guard and the audit hook; one unit more of each does not.
void tst_DemoBook::stockOnHandCanBeIssued()
{
    CDatabase &db = m_book.db();
    QStringList warehouses;
    {
        CRecordset rs = db.query(QStringLiteral("select distinct ff_ckbh from v_ball where ff_shbz = 1 order by 1"));
        while (rs.next()) {
            warehouses << rs.text(0);
        }
    }
    QVERIFY(warehouses.size() >= 2);
    for (int extra : {0, 1}) {
        int issued = 0;
        QString refused;
        db.begin();
        try {
            for (int i = 0; i < warehouses.size(); ++i) {
                const int serial = 1000 + i;
                db.execute(QStringLiteral("insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, "
                                          "kcckd1_dwbh, kcckd1_ckcbh, kcckd1_zdr, kcckd1_shbz, kcckd1_shr) "
                                          "values (?, ?, 'B2', ?, 'K002', ?, '销售员', 1, '仓库管理员')"),
                           {serial, QStringLiteral("XC9%1").arg(serial, 6, 10, QLatin1Char('0')),
                            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), warehouses.at(i)});
                issued += db.execute(
                    QStringLiteral("insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_mbbh, "
                                   "kcckd2_pch, kcckd2_sfsl, kcckd2_fsfsl) "
                                   "select ?, row_number() over (), ff_wlbh, ff_mbbh, ff_pch, "
                                   "sum(ff_sl * ff_flag) + ?, sum(ff_fsl * ff_flag) from v_ball "
                                   "where ff_shbz = 1 and ff_ckbh = ? "
                                   "group by ff_wlbh, ff_mbbh, ff_pch having sum(ff_sl * ff_flag) > 0"),
                    {serial, extra, warehouses.at(i)});
                db.execute(QStringLiteral("select qv_check_negative_stock('B2', ?)"), {serial});
                db.execute(QStringLiteral("select prd_djsh('B2', ?, 1)"), {serial});
            }
        } catch (const CDbError &e) {
            refused = e.userText();
        }
        db.rollback();
        QVERIFY(issued >= (extra == 0 ? 10 : 1));
        QCOMPARE(refused, extra == 0 ? QString() : QStringLiteral("当前出现负库存，操作将被取消"));
    }
}

// 出库核算 and then 入库核算 on a copy of the book: the draw and the transfer of the bearings take
// the moving average of the opening lot and the dearer second one, the washers the month's
// weighted average, the repainted reducers keep their cost, and the shafts written off against
// the round bar take the bar's cost.
void tst_DemoBook::costingRunsGiveNewCosts()
{
    CTestBook copy;
    copy.create(QStringLiteral("tst_demobook_costing"), true);
    CDatabase &db = copy.db();
    const auto costs = [&db]() {
        return db
            .scalar(QStringLiteral(
                "select string_agg(c, ' ' order by c) from (\n"
                "select h.kcckd1_sjdh || ':' || l.kcckd2_wlbh || '=' || l.kcckd2_dj::numeric(18,4) || '/' || "
                "l.kcckd2_je as c\n"
                "  from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh\n"
                " where h.kcckd1_sjdh in ('LL0000001', 'WC0000002')\n"
                "union all\n"
                "select h.kcykd1_sjdh || ':' || l.kcykd2_wlbh || '=' || l.kcykd2_dj::numeric(18,4) || '/' || "
                "l.kcykd2_je\n"
                "  from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh\n"
                " where h.kcykd1_sjdh = 'DB0000001'\n"
                "union all\n"
                "select h.kcyxd1_sjdh || ':' || l.kcyxd2_mbbh || '=' || l.kcyxd2_dj::numeric(18,4) || '/' || "
                "l.kcyxd2_je\n"
                "  from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh\n"
                "union all\n"
                "select h.kcrkd1_sjdh || ':' || l.kcrkd2_clcb || '/' || l.kcrkd2_je || '/' || h.kcrkd1_je\n"
                "  from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh\n"
                " where h.kcrkd1_sjdh = 'WH0000002') s"))
            .toString();
    };
    QCOMPARE(costs(), QStringLiteral("DB0000001:0103001=6.8000/204.00 LL0000001:0102003=0.0350/105.00 "
                                     "LL0000001:0103001=6.8000/340.00 WC0000002:0101002=64.7200/1294.40 "
                                     "WH0000002:0.00/250.00/282.50 XZ0000001:0101=1180.0000/2360.00 "
                                     "XZ0000001:0102=1180.0000/2360.00"));
    CCostingService service(db);
    const CResult issues = service.costIssues();
    QVERIFY2(issues.ok, qPrintable(issues.message));
    QCOMPARE(costs(), QStringLiteral("DB0000001:0103001=7.0000/210.00 LL0000001:0102003=0.0370/111.00 "
                                     "LL0000001:0103001=7.0000/350.00 WC0000002:0101002=64.7200/1294.40 "
                                     "WH0000002:0.00/250.00/282.50 XZ0000001:0101=1180.0000/2360.00 "
                                     "XZ0000001:0102=1180.0000/2360.00"));
    const CResult receipts = service.costReceipts();
    QVERIFY2(receipts.ok, qPrintable(receipts.message));
    QCOMPARE(costs(), QStringLiteral("DB0000001:0103001=7.0000/210.00 LL0000001:0102003=0.0370/111.00 "
                                     "LL0000001:0103001=7.0000/350.00 WC0000002:0101002=64.7200/1294.40 "
                                     "WH0000002:1294.40/1294.40/0.00 XZ0000001:0101=1180.0000/2360.00 "
                                     "XZ0000001:0102=1180.0000/2360.00"));
}

QTEST_GUILESS_MAIN(tst_DemoBook)
#include "tst_DemoBook.moc"
