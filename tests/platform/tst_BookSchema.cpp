#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CTestBook.h"

#include <QtTest>

// The tables of a fresh book refuse what would break their readers, accept what the programs write,
// and fill in the defaults the programs rely on.
class tst_BookSchema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void badValuesAreRefused_data();
    void badValuesAreRefused();
    void typedValuesAreRefusedReadably_data();
    void typedValuesAreRefusedReadably();
    void programStatementsAreAccepted_data();
    void programStatementsAreAccepted();
    void newRowsGetTheirDefaults_data();
    void newRowsGetTheirDefaults();
    void dictionaryViewKeepsOneRowPerField();
    void defaultCalendarCoversTheYear_data();
    void defaultCalendarCoversTheYear();
    void initRefusesBadYears_data();
    void initRefusesBadYears();
    void categoryDescent_data();
    void categoryDescent();
    void readerReadsTheBookAlone();
    void laterObjectsFollowTheReaderRule();

private:
    QString fingerprint();
    CTestBook m_book;
};

namespace {
const char *const kTables[] = {"lsztxx", "sysmonth", "sysyhzd", "syswspace", "sys_tbcolumn",
                               "iobdzd", "iojcbdzd", "ioyygx",  "sysfma",    "reportlist"};
}

void tst_BookSchema::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookschema"));
}

void tst_BookSchema::cleanupTestCase()
{
    m_book.drop();
}

// The content of every table of the book, to see that a refused statement changed nothing.
QString tst_BookSchema::fingerprint()
{
    QString out;
    for (const char *table : kTables) {
        out +=
            m_book.db()
                .scalar(QStringLiteral("select md5(coalesce(string_agg(t::text, ',' order by t::text), '')) from %1 t")
                            .arg(QLatin1String(table)))
                .toString();
    }
    return out;
}

void tst_BookSchema::badValuesAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    const QString check = QStringLiteral("23514");
    const QString unique = QStringLiteral("23505");
    const QString notNull = QStringLiteral("23502");
    const QString raised = QStringLiteral("P0001");

    // the one parameter row
    QTest::newRow("second parameter row") << "insert into lsztxx (lsztxx_bh) values ('02')" << check;
    QTest::newRow("parameter row twice") << "insert into lsztxx (lsztxx_bh) values ('01')" << unique;
    QTest::newRow("parameter row deleted") << "delete from lsztxx" << raised;
    QTest::newRow("parameter table emptied") << "truncate lsztxx" << raised;
    QTest::newRow("period 13") << "update lsztxx set lsztxx_dqqj = 13" << check;
    QTest::newRow("period 0") << "update lsztxx set lsztxx_qsqj = 0" << check;
    QTest::newRow("current before start") << "update lsztxx set lsztxx_dqnd = lsztxx_qsnd - 1" << check;
    QTest::newRow("seven decimals") << "update lsztxx set lsztxx_sljd = 7" << check;
    QTest::newRow("negative decimals") << "update lsztxx set lsztxx_djjd = -1" << check;
    QTest::newRow("no entry rows") << "update lsztxx set lsztxx_mrhs = 0" << check;
    QTest::newRow("tax rate above 100 %") << "update lsztxx set lsztxx_mrsl = 100.5" << check;
    QTest::newRow("negative tax rate") << "update lsztxx set lsztxx_mrsl = -1" << check;
    QTest::newRow("flag 2") << "update lsztxx set lsztxx_yxfkc = 2" << check;
    QTest::newRow("company name NULL") << "update lsztxx set lsztxx_gsmc = null" << notNull;

    // the calendar
    QTest::newRow("period 13 in calendar") << "insert into sysmonth values (13, '20240101', '20240131')" << check;
    QTest::newRow("period twice") << "insert into sysmonth values (1, '20240101', '20240131')" << unique;
    QTest::newRow("seven-digit date") << "update sysmonth set sysmonth_begin = '2024011' where sysmonth_qj = 1"
                                      << check;
    QTest::newRow("30 February") << "update sysmonth set sysmonth_end = '20240230' where sysmonth_qj = 2" << check;
    QTest::newRow("date with dashes") << "update sysmonth set sysmonth_begin = '2024-1-1' where sysmonth_qj = 1"
                                      << check;
    QTest::newRow("period ends before it begins")
        << "update sysmonth set sysmonth_end = '19991231' where sysmonth_qj = 1" << check;

    // users: the code is an unquoted column name of syswspace
    QTest::newRow("admin in capitals") << "insert into sysyhzd values ('Admin', '另一个管理员', null)" << unique;
    QTest::newRow("reserved word as code") << "insert into sysyhzd values ('user', '用户', null)" << check;
    QTest::newRow("code starting with a digit") << "insert into sysyhzd values ('1abc', '用户', null)" << check;
    QTest::newRow("code with a hyphen") << "insert into sysyhzd values ('a-b', '用户', null)" << check;
    QTest::newRow("code of eleven characters")
        << "insert into sysyhzd values ('abcdefghijk', '用户', null)" << QStringLiteral("22001");
    QTest::newRow("user without name") << "insert into sysyhzd values ('u01', null, null)" << notNull;
    QTest::newRow("password over 31 bytes")
        << "insert into sysyhzd values ('u01', '用户', decode(repeat('41', 32), 'hex'))" << check;

    // functions and rights
    const QString ws = QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_loc) "
                                      "values ('%1', '%2', %3, %4)");
    QTest::newRow("odd code length") << ws.arg("301", "目录甲").arg(1).arg(3) << check;
    QTest::newRow("letters in code") << ws.arg("30ab", "目录甲").arg(2).arg(3) << check;
    QTest::newRow("level not code length / 2") << ws.arg("3010", "目录甲").arg(3).arg(3) << check;
    QTest::newRow("name twice") << ws.arg("3010", "采购入库单").arg(2).arg(3) << unique;
    QTest::newRow("code twice") << ws.arg("0002", "目录甲").arg(2).arg(1) << unique;
    QTest::newRow("name with apostrophe") << ws.arg("3010", "甲''乙").arg(2).arg(3) << check;
    QTest::newRow("name with parenthesis") << ws.arg("3010", "报表(1)").arg(2).arg(3) << check;
    QTest::newRow("empty name") << ws.arg("3010", "").arg(2).arg(3) << check;
    QTest::newRow("fourth tree") << ws.arg("3010", "目录甲").arg(2).arg(4) << check;
    QTest::newRow("row outside its tree") << ws.arg("1099", "目录甲").arg(2).arg(3) << check;
    QTest::newRow("function under no folder") << ws.arg("301001", "报表甲").arg(3).arg(3) << raised;
    QTest::newRow("group deleted under its functions") << "delete from syswspace where syswspace_bh = '0002'" << raised;
    QTest::newRow("leaf flag 2") << "update syswspace set syswspace_mx = 2 where syswspace_bh = '30'" << check;

    // the dictionary
    const QString col = QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头%1) "
                                       "values ('测试表', 'LSZTXX_GSMC', %2, %3, %4, 0%5)");
    QTest::newRow("unknown type") << col.arg("", "'名称'", "'X'", "1", "") << check;
    QTest::newRow("type in lower case") << col.arg("", "'名称'", "'nz'", "1", "") << check;
    QTest::newRow("caption twice") << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头) values ('账套信息', "
                                      "'LSZTXX_GSMC', '公司名称', 90, 1)"
                                   << unique;
    // header and lines are selected apart, and both carry 流水号 (the lines' hidden: one form prints
    // one column per caption)
    QTest::newRow("caption in header and lines")
        << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 显示) values ('账套信息', 'LSZTXX_GSMC', '公司名称', 90, 0)"
        << QStringLiteral("(accepted)");
    QTest::newRow("grid column twice") << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头) values "
                                          "('账套信息', 'LSZTXX_GSMC', '别名', 2, 1)"
                                       << unique;
    QTest::newRow("caption with double quote") << col.arg("", "'名\"称'", "'S'", "1", "") << check;
    QTest::newRow("caption over 63 bytes")
        << col.arg("", "'" + QString(22, QChar(0x540D)) + "'", "'S'", "1", "") << check;
    QTest::newRow("empty caption") << col.arg("", "''", "'S'", "1", "") << check;
    QTest::newRow("field name NULL")
        << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序) values ('测试表', null, '名称', 1)" << notNull;
    QTest::newRow("lookup field without lookup") << col.arg(", 切换", "'名称'", "'S'", "1", ", 1") << check;
    QTest::newRow("joined field without lookup") << col.arg(", glzd", "'名称'", "'S'", "1", ", 'Y'") << check;
    QTest::newRow("second key field") << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头, 主键) "
                                         "values ('账套信息', 'LSZTXX_GSMC', '第二主键', 90, 1, 1)"
                                      << unique;
    QTest::newRow("key field of the lines") << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头, 主键) "
                                               "values ('账套信息', 'LSZTXX_GSMC', '分录主键', 90, 0, 1)"
                                            << QStringLiteral("(accepted)");
    QTest::newRow("alignment 10") << col.arg(", 对齐", "'名称'", "'S'", "1", ", 10") << check;
    QTest::newRow("shown flag 2") << "update sys_tbcolumn set 显示 = 2 where 表名 = '账套信息'" << check;

    // lookups, document types, relations, formulas, print templates
    QTest::newRow("lookup code twice")
        << "insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, "
           "iojcbdzd_byzd) values (99, 'DWBZ', '往来户信息', 'ZWDWZD', 'ZWDWZD_DWBH', 'ZWDWZD_DWMC')"
        << unique;
    QTest::newRow("empty lookup code")
        << "insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, "
           "iojcbdzd_byzd) values (99, '', '往来户信息', 'ZWDWZD', 'ZWDWZD_DWBH', 'ZWDWZD_DWMC')"
        << check;
    QTest::newRow("number prefix twice")
        << "insert into iobdzd (iobdzd_mc, iobdzd_bh, iobdzd_mark) values ('测试单', 'Z1', 'CR')" << unique;
    QTest::newRow("document type without prefix")
        << "insert into iobdzd (iobdzd_mc, iobdzd_bh) values ('测试单', 'Z1')" << check;
    QTest::newRow("type code twice")
        << "insert into iobdzd (iobdzd_mc, iobdzd_bh, iobdzd_mark) values ('测试单', 'A2', 'ZZ')" << unique;
    QTest::newRow("direction 2") << "update iobdzd set iobdzd_ioflag = 2 where iobdzd_bh = 'A2'" << check;
    QTest::newRow("header table without key")
        << "insert into iobdzd (iobdzd_mc, iobdzd_htable) values ('测试单', 'KCRKD1')" << check;
    QTest::newRow("relation of unknown kind")
        << "insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx) "
           "values ('采购入库单', '采购订单', 'C1', 'XX')"
        << check;
    QTest::newRow("relation to unknown type")
        << "insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx) "
           "values ('采购入库单', '不存在的单', 'Z9', 'CZ')"
        << QStringLiteral("23503");
    QTest::newRow("formula without target")
        << "insert into sysfma (sysfma_mc, sysfma_cfx, sysfma_bh, sysfma_gs, sysfma_mdx) "
           "values ('采购入库单', 'KCRKD2_SSSL', 1, 'KCRKD2_SSSL*KCRKD2_DJ', '')"
        << check;
    QTest::newRow("template twice") << "insert into reportlist (reportlist_bbmc) values ('采购入库单')" << unique;

    // money documents: a caption printed twice, amounts never NULL, numbers unique where there are any
    QTest::newRow("shown caption in header and lines")
        << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头) values ('付款单', 'FKD2_ZY', '摘要', 7, 0)"
        << unique;
    QTest::newRow("money amount NULL")
        << "insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_whxje) values (1, 'W1', '20240510', null)"
        << notNull;
    QTest::newRow("money audit flag 2")
        << "insert into yfkd1 (yfkd1_lsbh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_shbz) values (1, 'W2', '20240510', 2)" << check;
    QTest::newRow("money number twice")
        << "insert into skd1 (skd1_lsbh, skd1_pjlx, skd1_ywrq, skd1_sjdh) values (1, 'W3', '20240510', 'SK0000001'), "
           "(2, 'W3', '20240510', 'SK0000001')"
        << unique;
    QTest::newRow("money documents without number")
        << "insert into yskd1 (yskd1_lsbh, yskd1_pjlx, yskd1_ywrq) values (1, 'W4', '20240510'), (2, 'W4', '20240510')"
        << QStringLiteral("(accepted)");
    QTest::newRow("money line of no document")
        << "insert into fkd2 (fkd2_lsbh, fkd2_zhbh, fkd2_je) values (99, '001', 5)" << QStringLiteral("23503");
}

void tst_BookSchema::badValuesAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    CDatabase &db = m_book.db();
    const QString before = fingerprint();
    db.begin();
    QString state = QStringLiteral("(accepted)");
    try {
        db.execute(sql);
    } catch (const CDbError &e) {
        state = e.sqlState();
    }
    db.rollback();
    QCOMPARE(state, sqlState);
    QCOMPARE(fingerprint(), before);
}

void tst_BookSchema::typedValuesAreRefusedReadably_data()
{
    // values users type on the options pages, in the rights editor and the folder dialog
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("quantity decimals") << "update  LSZTXX set  LSZTXX_SLJD='7' where 1=1"
                                       << "小数位数应在0到6之间";
    QTest::newRow("tax rate") << "update  LSZTXX set  LSZTXX_MRSL='113' where 1=1"
                              << "默认税率应在0到100之间";
    QTest::newRow("entry rows") << "update  LSZTXX set  LSZTXX_MRHS='0' where 1=1"
                                << "单据分录行数应在1到999之间";
    QTest::newRow("current period") << "update LSZTXX set LSZTXX_DQQJ='13'"
                                    << "会计期间应在1到12之间";
    QTest::newRow("current before start")
        << "update LSZTXX set LSZTXX_QSND='2024',LSZTXX_QSQJ='05',LSZTXX_DQND='2024',LSZTXX_DQQJ='04'"
        << "当前会计期间不能早于起始会计期间";
    QTest::newRow("user code with hyphen") << "insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('cg-01', '采购员')"
                                           << "用户编号 cg-01 无效";
    QTest::newRow("user code a keyword") << "insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('select', '采购员')"
                                         << "用户编号 select 无效";
    QTest::newRow("folder name with parenthesis")
        << "insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_mx, syswspace_js, "
           "syswspace_jdbz, admin) values (3, '3010', '报表(旧)', 0, 2, 1, 1)"
        << "名称 报表(旧) 无效";
}

void tst_BookSchema::typedValuesAreRefusedReadably()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    const QString before = fingerprint();
    db.begin();
    QString got;
    try {
        db.execute(sql);
    } catch (const CDbError &e) {
        got = e.userText();
    }
    db.rollback();
    QVERIFY2(got.startsWith(message), qPrintable(got));
    QCOMPARE(fingerprint(), before);
}

void tst_BookSchema::programStatementsAreAccepted_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // the statements as the programs send them (string literals for numbers included)
    QTest::newRow("new folder of the user-report tree")
        << "insert into "
           "SYSWSPACE(SYSWSPACE_LOC,SYSWSPACE_BH,SYSWSPACE_MC,SYSWSPACE_MX,SYSWSPACE_JS,SYSWSPACE_JDBZ,admin)"
           "values\t\t('3','3010','月度报表',0,2,1,1 )"
        << "select syswspace_js || '/' || syswspace_mx || '/' || syswspace_btn || '/' || syswspace_jdbz "
           "from syswspace where syswspace_mc = '月度报表'"
        << "2/0/0/1";
    QTest::newRow("new user's rights column") << "alter table syswspace add column u01 smallint not null default 0"
                                              << "select count(*) from syswspace where u01 is distinct from 0"
                                              << "0";
    QTest::newRow("new user")
        << "insert into SYSYHZD (SYSYHZD_BH, SYSYHZD_MC) values ('Cg_01', '采购员')"
        << "select sysyhzd_mc || coalesce(sysyhzd_psw::text, '(none)') from sysyhzd where lower(sysyhzd_bh) = 'cg_01'"
        << "采购员(none)";
    QTest::newRow("server sets year and period")
        << "update LSZTXX set LSZTXX_QSND='2024',LSZTXX_QSQJ='03',LSZTXX_DQND='2025',LSZTXX_DQQJ='01'"
        << "select lsztxx_qsnd || '.' || lsztxx_qsqj || '-' || lsztxx_dqnd || '.' || lsztxx_dqqj from lsztxx"
        << "2024.3-2025.1";
    QTest::newRow("options page save")
        << "update  LSZTXX set  LSZTXX_FSJD='3',LSZTXX_SLJD='0',LSZTXX_DJJD='6',LSZTXX_MRSL='17',"
           "LSZTXX_MRHS='20',LSZTXX_XGTRDJ=1,LSZTXX_YXFKC=0 where 1=1"
        << "select lsztxx_fsjd || '/' || lsztxx_sljd || '/' || lsztxx_djjd || '/' || lsztxx_mrsl::float8 || '/' "
           "|| lsztxx_mrhs || '/' || lsztxx_xgtrdj from lsztxx"
        << "3/0/6/17/20/1";
    QTest::newRow("calendar save")
        << "update sysmonth set SYSMONTH_BEGIN=replace('2026-01-01','-',''),SYSMONTH_END=replace('2026-01-25','-','') "
           "where SYSMONTH_QJ='01' "
        << "select sysmonth_begin || '-' || sysmonth_end from sysmonth where sysmonth_qj = 1"
        << "20260101-20260125";
    QTest::newRow("column width save")
        << "update sys_tbcolumn set 列宽=2400 where 表名='账套信息' and 顺序=2"
        << "select 列宽 from v_tbcolumn where 表名 = '账套信息' and 字段名 = 'LSZTXX_GSMC'"
        << "2400";
    QTest::newRow("column visibility save")
        << "update sys_tbcolumn set 显示=0 where 表名='账套信息' and 表头=1 and 顺序='3'"
        << "select 显示 from v_tbcolumn where 表名 = '账套信息' and 字段名 = 'LSZTXX_GSDZ'"
        << "0";
    QTest::newRow("template stored")
        << "update reportlist set reportlist_bbnr1 = '\\x00ff'::bytea where reportlist_bbmc = '采购入库单'"
        << "select encode(reportlist_bbnr1, 'hex') from reportlist where reportlist_bbmc = '采购入库单'"
        << "00ff";
}

void tst_BookSchema::programStatementsAreAccepted()
{
    QFETCH(QString, sql);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    CDatabase &db = m_book.db();
    db.begin();
    try {
        db.execute(sql);
        const QString got = db.scalar(probe).toString();
        db.rollback();
        QCOMPARE(got, expected);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
}

void tst_BookSchema::newRowsGetTheirDefaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dictionary row")
        << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序) values ('测试表', 'LSZTXX_GSMC', '名称', 1)"
        << "select concat_ws('/', 类型, 表头, 列宽, 显示, 对齐, 合并 + 新增 + 更新 + 主键 + 必填 + 置空 + 合计 + 切换 "
           "+ 筛选 + 参照 + 冲销 + 不控 + 只读, '[' || 帮助 || 标识 || glzd || lmark || ']') "
           "from sys_tbcolumn where 表名 = '测试表'"
        << "S/0/1200/1/9/0/[]";
    QTest::newRow("function row inserted by the client")
        << "insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_loc) "
           "values ('3010', '报表甲', 2, 3)"
        << "select concat_ws('/', syswspace_mx, syswspace_btn, syswspace_jdbz, admin) "
           "from syswspace where syswspace_bh = '3010'"
        << "1/0/0/0";
    QTest::newRow("document type row")
        << "insert into iobdzd (iobdzd_mc) values ('测试单查询')"
        << "select concat_ws('/', iobdzd_hlz, iobdzd_ioflag, '[' || iobdzd_bh || iobdzd_mark || iobdzd_htable || ']') "
           "from iobdzd where iobdzd_mc = '测试单查询'"
        << "0/0/[]";
    QTest::newRow("lookup row")
        << "insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, "
           "iojcbdzd_byzd) values (99, 'CSBZ', '测试', 'LSZTXX', 'LSZTXX_BH', 'LSZTXX_GSMC')"
        << "select concat_ws('/', iojcbdzd_sxxs, '[' || iojcbdzd_filter || iojcbdzd_bzmc || ']') "
           "from iojcbdzd where iojcbdzd_bh = 99"
        << "0/[]";
    QTest::newRow("relation row")
        << "insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx) "
           "values ('其他入库单', '采购订单', 'C1', 'CZ')"
        << "select concat_ws('/', ioyygx_hzbz, '[' || ioyygx_gltj || ioyygx_zdtj || ']') from ioyygx "
           "where ioyygx_bdmc = '其他入库单' and ioyygx_czlx = 'CZ'"
        << "0/[]";
}

void tst_BookSchema::newRowsGetTheirDefaults()
{
    programStatementsAreAccepted();
}

void tst_BookSchema::dictionaryViewKeepsOneRowPerField()
{
    CDatabase &db = m_book.db();
    db.begin();
    try {
        // two lookups over one table with different filters, as partners have
        db.execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 切换, 帮助) values "
                                  "('测试表', 'KCRKD1_DWBH', '供应商', 1, 1, 'GYSBZ'), "
                                  "('测试表', 'KCRKD1_ZY', '摘要', 2, 0, '')"));
        const int table = db.scalar(QStringLiteral("select count(*) from sys_tbcolumn")).toInt();
        const int view = db.scalar(QStringLiteral("select count(*) from v_tbcolumn")).toInt();
        CRecordset rs = db.query(QStringLiteral("select 字段名, iojcbdzd_bh, iojcbdzd_table, iojcbdzd_vkey, "
                                                "iojcbdzd_byzd from v_tbcolumn where 表名 = '测试表' order by 顺序"));
        QVERIFY(rs.next());
        const QString lookup = rs.text(QStringLiteral("iojcbdzd_table")) + QLatin1Char('/') +
            rs.text(QStringLiteral("iojcbdzd_vkey")) + QLatin1Char('/') + rs.text(QStringLiteral("iojcbdzd_byzd"));
        QVERIFY(rs.next());
        const bool plainHasNoLookup = rs.isNull(QStringLiteral("iojcbdzd_bh"));
        QVERIFY(!rs.next());
        db.rollback();
        QCOMPARE(view, table);
        QCOMPARE(lookup, QStringLiteral("ZWDWZD/ZWDWZD_DWBH/ZWDWZD_DWMC"));
        QVERIFY(plainHasNoLookup);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
}

void tst_BookSchema::defaultCalendarCoversTheYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("februaryEnd");
    QTest::newRow("common year") << 2023 << "20230228";
    QTest::newRow("leap year") << 2024 << "20240229";
    QTest::newRow("century, not leap") << 2100 << "21000228";
    QTest::newRow("fourth century, leap") << 2000 << "20000229";
}

void tst_BookSchema::defaultCalendarCoversTheYear()
{
    QFETCH(int, year);
    QFETCH(QString, februaryEnd);
    CDatabase &db = m_book.db();
    db.begin();
    try {
        db.execute(QStringLiteral("select qv_init_book(?)"), {year});
        const QString book = db.scalar(QStringLiteral("select concat_ws('/', lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd, "
                                                      "lsztxx_dqqj, lsztxx_cshzt) from lsztxx"))
                                 .toString();
        CRecordset rs = db.query(QStringLiteral("select sysmonth_qj, sysmonth_begin, sysmonth_end from sysmonth "
                                                "order by sysmonth_qj"));
        QStringList periods;
        QDate expectedBegin(year, 1, 1);
        bool contiguous = true;
        QString february;
        while (rs.next()) {
            const QDate begin = QDate::fromString(rs.text(1), QStringLiteral("yyyyMMdd"));
            const QDate end = QDate::fromString(rs.text(2), QStringLiteral("yyyyMMdd"));
            contiguous = contiguous && begin == expectedBegin && end >= begin;
            expectedBegin = end.addDays(1);
            periods << rs.text(0);
            if (rs.text(0) == QLatin1String("2")) {
                february = rs.text(2);
            }
        }
        db.rollback();
        QCOMPARE(book, QStringLiteral("%1/1/%1/1/0").arg(year));
        QCOMPARE(periods.size(), 12);
        QCOMPARE(periods.first(), QStringLiteral("1"));
        QVERIFY(contiguous);
        QCOMPARE(expectedBegin, QDate(year + 1, 1, 1)); // the last period ends on 31 December
        QCOMPARE(february, februaryEnd);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
}

void tst_BookSchema::initRefusesBadYears_data()
{
    QTest::addColumn<QVariant>("year");
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("before 1900") << QVariant(1899);
    QTest::newRow("five digits") << QVariant(10000);
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<int>());
}

void tst_BookSchema::initRefusesBadYears()
{
    QFETCH(QVariant, year);
    CDatabase &db = m_book.db();
    const QString before = fingerprint();
    for (const QString &call :
         {QStringLiteral("select qv_init_book(?::int)"), QStringLiteral("select qv_default_calendar(?::int)")}) {
        db.begin();
        QString message;
        try {
            db.execute(call, {year});
        } catch (const CDbError &e) {
            message = e.userText();
        }
        db.rollback();
        QVERIFY2(message.contains(QStringLiteral("会计年份无效")), qPrintable(call + QLatin1String(": ") + message));
    }
    QCOMPARE(fingerprint(), before);
}

// The one rule of nested category codes that trees, filters and leaf flags share.
void tst_BookSchema::categoryDescent_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("descends");
    QTest::newRow("child") << "0101"
                           << "01" << true;
    QTest::newRow("grandchild") << "010101"
                                << "01" << true;
    QTest::newRow("itself") << "01"
                            << "01" << false;
    QTest::newRow("parent of its parent") << "01"
                                          << "0101" << false;
    QTest::newRow("under a sibling") << "0201"
                                     << "01" << false;
    QTest::newRow("same head, other branch") << "0110"
                                             << "0101" << false;
    QTest::newRow("one character more") << "010"
                                        << "01" << false;
    QTest::newRow("three characters more") << "01012"
                                           << "01" << false;
    QTest::newRow("odd parent") << "0101"
                                << "010" << false;
    QTest::newRow("two odd codes") << "01011"
                                   << "010" << false;
    QTest::newRow("empty parent") << "01"
                                  << "" << false;
    QTest::newRow("case counts") << "AB01"
                                 << "ab" << false;
    QTest::newRow("characters, not bytes") << "甲乙丙丁"
                                           << "甲乙" << true;
    QTest::newRow("NULL parent") << "0101" << QString() << false;
}

void tst_BookSchema::categoryDescent()
{
    QFETCH(QString, child);
    QFETCH(QString, parent);
    QFETCH(bool, descends);
    const QVariant p = parent.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(parent);
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select qv_is_descendant(?::text, ?::text) is true"), {child, p}).toBool(),
        descends);
}

QTEST_GUILESS_MAIN(tst_BookSchema)
#include "tst_BookSchema.moc"

// The read-only role of free SQL reads every table and view of a book but the users' table, changes
// nothing, makes nothing, and is a member of no role.
void tst_BookSchema::readerReadsTheBookAlone()
{
    CDatabase &db = m_book.db();
    const QString reader = m_book.readerParams().user;
    QVERIFY2(db.scalar(QStringLiteral("select count(*) from pg_roles where rolname = ?"), {reader}).toInt() == 1,
             "the test cluster has no reader role: start it with scripts/pgcluster.sh");
    CRecordset rs = db.query(QStringLiteral("select c.relname,\n"
                                            "       has_table_privilege(?, c.oid, 'select'),\n"
                                            "       has_table_privilege(?, c.oid, 'insert, update, delete, truncate, "
                                            "references, trigger')\n"
                                            "  from pg_class c\n"
                                            " where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', "
                                            "'p', 'v', 'm')\n"
                                            " order by 1"),
                             {reader, reader});
    QStringList closed;
    QStringList writable;
    int readable = 0;
    while (rs.next()) {
        if (!rs.value(1).toBool()) {
            closed << rs.text(0);
        } else {
            ++readable;
        }
        if (rs.value(2).toBool()) {
            writable << rs.text(0);
        }
    }
    QCOMPARE(closed, QStringList{QStringLiteral("sysyhzd")});
    QVERIFY(readable > 50);
    QCOMPARE(writable, QStringList());
    // no sequence, no create right, no temporary table; CONNECT to the book only (the copy was granted)
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from pg_class c where c.relkind = 'S' and case when c.relkind = 'S' "
                                      "then has_sequence_privilege(?, c.oid, 'usage, select, update') end"),
                       {reader})
                 .toInt(),
             0);
    QCOMPARE(db.scalar(QStringLiteral("select has_schema_privilege(?, 'public', 'create')"), {reader}).toBool(), false);
    QCOMPARE(db.scalar(QStringLiteral("select has_database_privilege(?, current_database(), 'create')"), {reader})
                 .toBool(),
             false);
    QCOMPARE(db.scalar(QStringLiteral("select has_database_privilege(?, current_database(), 'temporary')"), {reader})
                 .toBool(),
             false);
    QCOMPARE(db.scalar(QStringLiteral("select has_database_privilege(?, current_database(), 'connect')"), {reader})
                 .toBool(),
             true);
    // the catalog's functions that lock what the book's work waits on, write large objects or signal
    // sessions are closed to the reader (the book comes from the owner's template), and the owner keeps
    // the locks and the signals that its saves and book management use
    const QString catalog = QStringLiteral(
        "select string_agg(p.oid::regprocedure::text, ',' order by p.oid) from pg_proc p\n"
        " where p.pronamespace = 'pg_catalog'::regnamespace and has_function_privilege(?, p.oid, 'execute') = ?\n"
        "   and (p.proname ~ '^pg_(try_)?advisory_' or p.proname in ('pg_terminate_backend', 'pg_cancel_backend',\n"
        "        'pg_notify'%1))");
    const QString writers = QStringLiteral(", 'lo_create', 'lo_creat', 'lo_import', 'lo_from_bytea', 'lo_open', "
                                           "'lowrite', 'lo_put', 'lo_truncate', 'lo_truncate64', 'lo_unlink'");
    QCOMPARE(db.scalar(catalog.arg(writers), {reader, true}).toString(), QString());
    QCOMPARE(db.scalar(catalog.arg(QString()), {m_book.params().user, false}).toString(), QString());
    QVERIFY(db.scalar(QStringLiteral("select count(*) from pg_proc where proname ~ '^pg_(try_)?advisory_'")).toInt() >= 20);
    // what runs as its owner whoever calls it would read past the grants
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(proname, ',') from pg_proc "
                                      "where pronamespace = 'public'::regnamespace and prosecdef"))
                 .toString(),
             QString());
    // no superuser, no owner's rights, no role's member; read-only by default with a timeout of its own
    CRecordset role = db.query(QStringLiteral("select r.rolsuper or r.rolcreatedb or r.rolcreaterole or r.rolreplication "
                                              "or r.rolbypassrls,\n"
                                              "       (select count(*) from pg_auth_members m where m.member = r.oid),\n"
                                              "       array_to_string(r.rolconfig, ' ')\n"
                                              "  from pg_roles r where r.rolname = ?"),
                               {reader});
    QVERIFY(role.next());
    QCOMPARE(role.value(0).toBool(), false);
    QCOMPARE(role.value(1).toInt(), 0);
    QVERIFY2(role.text(2).contains(QStringLiteral("default_transaction_read_only=on")), qPrintable(role.text(2)));
    QVERIFY2(role.text(2).contains(QStringLiteral("statement_timeout=")), qPrintable(role.text(2)));

    // a book dropped (or restored over) while a free-SQL window holds a reader's session on it: the
    // owner may end that session, the reader may not end the owner's
    CTestBook scratch;
    scratch.create(QStringLiteral("tst_readerdrop"));
    CDatabase held(scratch.readerParams());
    QVERIFY_THROWS_EXCEPTION(CDbError, held.scalar(QStringLiteral("select pg_terminate_backend(pid) from "
                                                                  "pg_stat_activity where usename = ?"),
                                                   {m_book.params().user}));
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, scratch.name());
    QCOMPARE(server.scalar(QStringLiteral("select count(*) from pg_database where datname = ?"), {scratch.name()})
                 .toInt(),
             0);
}

// A table the owner adds later is read by the reader at once; a view over the users' table, however
// deep, is closed by the grant that every road runs last.
void tst_BookSchema::laterObjectsFollowTheReaderRule()
{
    CDatabase &db = m_book.db();
    const QString reader = m_book.readerParams().user;
    db.executeScript(QStringLiteral("create table qv_later_probe (a int);\n"
                                    "create view qv_users_probe as select sysyhzd_bh, sysyhzd_psw from sysyhzd;\n"
                                    "create view qv_users_probe2 as select * from qv_users_probe;"));
    const auto canRead = [&](const char *table) {
        return db.scalar(QStringLiteral("select has_table_privilege(?, ?::regclass, 'select')"),
                         {reader, QString::fromLatin1(table)})
            .toBool();
    };
    QVERIFY(canRead("qv_later_probe"));
    QVERIFY(CBookTemplate::grantReader(db));
    QVERIFY(canRead("qv_later_probe"));
    QVERIFY(!canRead("sysyhzd"));
    QVERIFY(!canRead("qv_users_probe"));
    QVERIFY(!canRead("qv_users_probe2"));
    db.executeScript(QStringLiteral("drop view qv_users_probe2; drop view qv_users_probe; drop table qv_later_probe"));
}
