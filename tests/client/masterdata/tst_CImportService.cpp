#include "CBillService.h"
#include "CDatabase.h"
#include "CImportService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "CXlsxReadBack.h"
#include "LockRace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using Kind = CImportService::Kind;
using Mode = CImportService::Mode;
using Rows = CImportService::Rows;
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Mode)

// The import on a real book: sheets read by caption, every row checked before anything is
// written, one transaction for all rows, and opening balances that become audited documents.
class tst_CImportService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void badSheetsNameRowAndColumnAndWriteNothing_data();
    void badSheetsNameRowAndColumnAndWriteNothing();
    void unreadableFileIsRefused();
    void incrementalAddsAndFullReplaces_data();
    void incrementalAddsAndFullReplaces();
    void openingsBecomeAuditedDocuments_data();
    void openingsBecomeAuditedDocuments();
    void fullImportRefusedWhileAStoredRowIsUsed_data();
    void fullImportRefusedWhileAStoredRowIsUsed();
    void fullImportWaitsForAnotherUsersInsert();
    void fullImportWaitsForAWriteOffOfAnOpening();
    void templateReadsBackUnchanged_data();
    void templateReadsBackUnchanged();
    void csvOdsAndXlsxReadAlike();
    void otherWritersPackageKeepsItsNumbers();
    void packageWithAnUnreadableCellWritesNothing();
    void demoTemplatesImportIntoTheDemoBook();

private:
    QString csv(const QString &name, const QString &text);
    int count(const QString &sql, const QVariantList &values = {});
    QString text(const QString &sql, const QVariantList &values = {});

    CTestBook m_book;
    QTemporaryDir m_dir;
    std::unique_ptr<CImportService> m_service;
};

void tst_CImportService::initTestCase()
{
    QV_REQUIRE_DB();
    QVERIFY(m_dir.isValid());
    m_book.create(QStringLiteral("qv_import"));
    m_book.db().executeScript(QStringLiteral(R"(
insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个'), ('02', '箱');
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原料'), ('02', '成品');
insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供货单位'), ('02', '客户单位');
-- a purchase invoice's serial, which the openings must stay clear of
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq) values (40, 'CF0000001', 'F1', '20251201');
)"));
    m_service = std::make_unique<CImportService>(m_book.db());
}

void tst_CImportService::init()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.db().executeScript(QStringLiteral(R"(
truncate kcrkd1, kcrkd2, yfkd1, yfkd2, yskd1, yskd2, wlhxd1, wlhxd2;
delete from lswlzd; delete from zwdwzd;
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_lbbh, lswlzd_dwbh) values ('001', '钢板', '01', '01');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh) values
    ('S01', '钢铁公司', '01', '01'), ('C01', '机械公司', '02', '02');
insert into yfkd1 (yfkd1_lsbh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_je, yfkd1_whxje, yfkd1_shbz)
    values (7, 'W2', '20260110', 'S01', 50, 50, 1);
)"));
}

QString tst_CImportService::csv(const QString &name, const QString &content)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return QString();
    }
    f.write(content.toUtf8());
    return path;
}

int tst_CImportService::count(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

QString tst_CImportService::text(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toString();
}

void tst_CImportService::badSheetsNameRowAndColumnAndWriteNothing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");

    const QString materials = QStringLiteral("物料编号,物料名称,单位,库存上限,核算方式\n");
    QTest::newRow("text in a number cell")
        << Kind::Materials << Mode::Incremental << materials + "101,轴承,个,5,移动平均\n102,螺母,个,很多,移动平均\n"
        << "第2行[库存上限]: \"很多\" 不是有效的数值" << 1;
    QTest::newRow("unknown lookup name") << Kind::Materials << Mode::Full << materials + "101,轴承,桶,5,移动平均\n"
                                         << "第1行[单位]: 包含未定义的内容 \"桶\"" << 0;
    QTest::newRow("unknown name in an optional lookup")
        << Kind::Materials << Mode::Incremental
        << "物料编号,物料名称,单位,所属类别,核算方式\n101,轴承,个,半成品,移动平均\n"
        << "第1行[所属类别]: 包含未定义的内容 \"半成品\"" << 0;
    QTest::newRow("duplicate code in the sheet")
        << Kind::Materials << Mode::Full
        << materials + "101,轴承,个,,移动平均\n102,螺母,个,,移动平均\n101,垫片,个,,移动平均\n"
        << "第3行[物料编号]: \"101\" 与第1行重复" << 2;
    QTest::newRow("code already stored") << Kind::Materials << Mode::Incremental
                                         << materials + "101,轴承,个,,移动平均\n001,钢板二,个,,移动平均\n"
                                         << "第2行[物料编号]: \"001\" 已存在" << 1;
    QTest::newRow("code with a blank") << Kind::Materials << Mode::Incremental << materials + "1 01,轴承,个,,移动平均\n"
                                       << "第1行[物料编号]: \"1 01\" 含有非法字符" << 0;
    QTest::newRow("missing required value")
        << Kind::Partners << Mode::Incremental << "往来户编号,名称,类别,单位性质\nS02,,供货单位,供应商\n"
        << "第1行[名称]: 不能为空" << 0;
    QTest::newRow("partner name already stored")
        << Kind::Partners << Mode::Incremental << "往来户编号,名称,类别,单位性质\nS02,钢铁公司,供货单位,供应商\n"
        << "第1行[名称]: \"钢铁公司\" 已存在" << 0;
    QTest::newRow("supplier lookup takes no customer")
        << Kind::SupplierOpenings << Mode::Incremental << "供应商,金额\n机械公司,10\n"
        << "第1行[供应商]: 包含未定义的内容 \"机械公司\"" << 0;
    QTest::newRow("opening dated inside the open period")
        << Kind::SupplierOpenings << Mode::Incremental
        << "日期,供应商,金额\n2025.12.20,钢铁公司,10\n2026.01.15,钢铁公司,20\n"
        << "第2行[日期]: 单据日期应该设定为开账前的日期。" << 1;
    QTest::newRow("opening with a bad date")
        << Kind::CustomerOpenings << Mode::Full << "日期,客户,金额\n2025.13.01,机械公司,10\n"
        << "第1行[日期]: \"2025.13.01\" 不是有效的日期" << 0;
    // ¤ stands for a NUL character, put into the cell after reading
    const QString partners = QStringLiteral("往来户编号,名称,类别,单位性质\n");
    const QString nul = QStringLiteral("不能包含空字符(\\0)");
    QTest::newRow("partner name with a NUL in the middle")
        << Kind::Partners << Mode::Incremental << partners + "S02,华¤南,供货单位,供应商\n"
        << "第1行[名称]: " + nul << 0;
    QTest::newRow("partner code with a NUL at the end")
        << Kind::Partners << Mode::Incremental << partners + "S02,华南,供货单位,供应商\nS03¤,华北,供货单位,供应商\n"
        << "第2行[往来户编号]: " + nul << 1;
    QTest::newRow("lookup name with a NUL") << Kind::Materials << Mode::Incremental << materials + "101,轴承,个¤,,移动平均\n"
                                            << "第1行[单位]: " + nul << 0;
    QTest::newRow("material name one over")
        << Kind::Materials << Mode::Full << materials + "101," + QString(101, QChar(0x8F74)) + ",个,,移动平均\n"
        << "第1行[物料名称]: 最长 100 个字符,现有 101 个字符" << 0;
}

void tst_CImportService::badSheetsNameRowAndColumnAndWriteNothing()
{
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(QString, sheet);
    QFETCH(QString, message);
    QFETCH(int, row);

    CResultOf<Rows> read = m_service->readWorkbook(kind, csv(QStringLiteral("bad.csv"), sheet));
    QVERIFY2(read.ok, qPrintable(read.message));
    for (QStringList &cells : read.value) {
        for (QString &cell : cells) {
            cell.replace(QChar(0xA4), QChar(0));
        }
    }
    const QString table = CImportService::targetTable(kind);
    const int before = count(QStringLiteral("select count(*) from %1").arg(table));

    CImportService::Culprit culprit;
    const CResult r = m_service->import(kind, read.value, mode, &culprit);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(culprit.row, row);
    QVERIFY(culprit.column >= 0);
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(table)), before);
}

void tst_CImportService::unreadableFileIsRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("物料.xlsx"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    const CResultOf<Rows> r = m_service->readWorkbook(Kind::Materials, path);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("物料.xlsx")), qPrintable(r.message));
    QVERIFY(!m_service->readWorkbook(Kind::Materials, m_dir.filePath(QStringLiteral("none.csv"))).ok);
}

void tst_CImportService::incrementalAddsAndFullReplaces_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("check");    // one row's stored values, joined by '|'
    QTest::addColumn<QString>("expected"); // what check reads
    QTest::addColumn<int>("total");        // rows of the table afterwards

    const QString materials =
        QStringLiteral("物料名称,物料编号,单位,辅助单位,所属类别,库存上限,批次管理,未知列,核算方式\n"
                       "轴承,0101,个,箱,成品,12.345678,1,x,移动平均\n"
                       "螺母,0102,箱,,,,,,全月一次加权平均\n");
    const QString materialCheck = QStringLiteral(
        "select concat_ws('|', lswlzd_wlmc, lswlzd_dwbh, lswlzd_dwbhf, lswlzd_lbbh, lswlzd_kcsx, lswlzd_pcgl, "
        "lswlzd_yxbz, lswlzd_hsfsbh) from lswlzd where lswlzd_wlbh = '0101'");
    QTest::newRow("materials added") << Kind::Materials << Mode::Incremental << materials << materialCheck
                                     << "轴承|01|02|02|12.350000|1|1|01" << 3;
    QTest::newRow("materials replaced") << Kind::Materials << Mode::Full << materials << materialCheck
                                        << "轴承|01|02|02|12.350000|1|1|01" << 2;

    const QString partners = QStringLiteral("往来户编号,名称,类别,单位性质,信用额度,电话\n"
                                            "S02,O'Brien 公司,供货单位,供应商,1234.5,010-1\n"
                                            "C02,客户二,客户单位,其他客户,,\n");
    const QString partnerCheck =
        QStringLiteral("select concat_ws('|', zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh, zwdwzd_xyed, zwdwzd_dh) "
                       "from zwdwzd where zwdwzd_dwbh = 'S02'");
    QTest::newRow("partners added") << Kind::Partners << Mode::Incremental << partners << partnerCheck
                                    << "O'Brien 公司|01|01|1234.50|010-1" << 4;
    // the stored payable names S01, which the full import would delete: clear it first (below)
    QTest::newRow("partners replaced") << Kind::Partners << Mode::Full << partners << partnerCheck
                                       << "O'Brien 公司|01|01|1234.50|010-1" << 2;
    // 200 GBK bytes in a varchar(100): the column counts characters
    const QString longName = QString(100, QChar(0x534E));
    const QString fullName = QString(200, QLatin1Char('x'));
    QTest::newRow("texts at their limits")
        << Kind::Partners << Mode::Incremental
        << QStringLiteral("往来户编号,名称,全称,类别,单位性质\nS02,%1,%2,供货单位,供应商\n").arg(longName, fullName)
        << "select concat_ws('|', zwdwzd_dwmc, zwdwzd_dwqc) from zwdwzd where zwdwzd_dwbh = 'S02'"
        << longName + QLatin1Char('|') + fullName << 3;
}

void tst_CImportService::incrementalAddsAndFullReplaces()
{
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(QString, sheet);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    QFETCH(int, total);

    m_book.db().execute(QStringLiteral("truncate yfkd1, yfkd2"));
    const CResultOf<Rows> read = m_service->readWorkbook(kind, csv(QStringLiteral("good.csv"), sheet));
    QVERIFY2(read.ok, qPrintable(read.message));
    Rows rows = read.value;
    rows << QStringList(rows.first().size()); // a row left empty by 增行 is no row
    // the run tells what it does: the rows checked of all, then the rows written
    struct Recorder : CProgress
    {
        QStringList seen;
        void report(const QString &step, qint64 done, qint64 total) override
        {
            seen << QStringLiteral("%1 %2/%3").arg(step).arg(done).arg(total);
        }
    } progress;
    const CResult r = m_service->import(kind, rows, mode, nullptr, progress);
    QVERIFY2(r.ok, qPrintable(r.message));
    const qsizetype used = rows.size() - 1;
    QCOMPARE(progress.seen.first(), QStringLiteral("正在检查导入的行 0/%1").arg(used));
    QCOMPARE(progress.seen.last(), QStringLiteral("正在写入 %1 行 %1/%1").arg(used));
    QCOMPARE(r.message, QString::fromUtf8(CImportService::kDone));
    QCOMPARE(text(check), expected);
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(CImportService::targetTable(kind))), total);
}

void tst_CImportService::openingsBecomeAuditedDocuments_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("rows"); // the imported documents in serial order

    // the payables' serials continue above the purchase invoices' (40); the receivables' above their own
    QTest::newRow("payables added")
        << Kind::SupplierOpenings << Mode::Incremental
        << "单据号,日期,供应商,金额,摘要,流水号,单据类型\nQC001,2025.12.01,钢铁公司,1000.5,随便,999,W1\n,,钢铁公司,20\n"
        << "应付款单"
        << "41|QC001|W2|20251201|S01|1000.50|0.00|1000.50|admin|admin|1|0|期初应付款;"
           "42||W2|20251231|S01|20.00|0.00|20.00|admin|admin|1|0|期初应付款";
    QTest::newRow("receivables replace") << Kind::CustomerOpenings << Mode::Full
                                         << "客户,金额,日期\n机械公司,300,20251130\n"
                                         << "应收款单"
                                         << "1||W4|20251130|C01|300.00|0.00|300.00|admin|admin|1|0|期初应收款";
}

void tst_CImportService::openingsBecomeAuditedDocuments()
{
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(QString, sheet);
    QFETCH(QString, form);
    QFETCH(QString, rows);

    // a receivable already written off in part stays as it is: the marks touch the new rows only
    m_book.db().execute(QStringLiteral(
        "insert into yskd1 (yskd1_lsbh, yskd1_pjlx, yskd1_ywrq, yskd1_dwbh, yskd1_je, yskd1_hxje, yskd1_whxje) "
        "values (3, 'W4', '20260105', 'C01', 80, 0, 80)"));
    const CResultOf<Rows> read = m_service->readWorkbook(kind, csv(QStringLiteral("openings.csv"), sheet));
    QVERIFY2(read.ok, qPrintable(read.message));
    const CResult r = m_service->import(kind, read.value, mode);
    QVERIFY2(r.ok, qPrintable(r.message));

    const QString t = CImportService::targetTable(kind);
    const QString list =
        QStringLiteral(
            "select string_agg(concat_ws('|', %1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_je, %1_hxje, %1_whxje, "
            "%1_zdr, %1_shr, %1_shbz, %1_jzbz, %1_zy), ';' order by %1_lsbh) from %1 where %1_zy like '期初%'")
            .arg(t);
    QCOMPARE(text(list), rows);
    // the stored documents kept their state (a full import of receivables replaced them)
    QCOMPARE(text(QStringLiteral("select concat_ws('|', yfkd1_shr, yfkd1_whxje) from yfkd1 where yfkd1_lsbh = 7")),
             QStringLiteral("|50.00"));
    QCOMPARE(count(QStringLiteral("select count(*) from yskd1 where yskd1_lsbh = 3")), mode == Mode::Full ? 0 : 1);

    // the money form finds them as audited documents of its type, open for write-off
    CBillService bills(m_book.db(), CBillService::Context{});
    QVERIFY(bills.setup(form).ok);
    const int first = rows.section(QLatin1Char('|'), 0, 0).toInt();
    const CResultOf<bool> exists = bills.exists(first);
    QVERIFY2(exists.ok && exists.value, qPrintable(exists.message));
    QVERIFY(!bills.canEdit(first).ok); // audited
}

void tst_CImportService::fullImportRefusedWhileAStoredRowIsUsed_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("message");
    const QString used = QString::fromUtf8(CImportService::kUsedInFull);

    QTest::newRow("partner named by a payable") << Kind::Partners << "select 1"
                                                << "往来户编号,名称,类别,单位性质\nS09,新单位,供货单位,供应商\n"
                                                << "S01 钢铁公司" << used;
    QTest::newRow("material on a receipt line")
        << Kind::Materials
        << "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq) values (1, 'A2', '20260105');"
           "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh) values (1, '001')"
        << "物料编号,物料名称,单位,核算方式\n101,轴承,个,移动平均\n"
        << "001 钢板" << used;
    QTest::newRow("payable written off in part")
        << Kind::SupplierOpenings << "update yfkd1 set yfkd1_hxje = 10, yfkd1_whxje = 40"
        << "供应商,金额\n钢铁公司,5\n"
        << "7" << used;
    QTest::newRow("payable made by an invoice")
        << Kind::SupplierOpenings << "update yfkd1 set yfkd1_jzbz = 1, yfkd1_sjdh = 'YF0000001'"
        << "供应商,金额\n钢铁公司,5\n"
        << "YF0000001" << used;
    // nothing settled, so only the write-off line tells that the payable is in use
    QTest::newRow("payable on a write-off line of nothing")
        << Kind::SupplierOpenings
        << "insert into wlhxd1 values (1, '付款冲应付', 'S01', '20260110');"
           "insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_pjlsbh, wlhxd2_pjlx) values (1, 2, 7, 'W2')"
        << "供应商,金额\n钢铁公司,5\n"
        << "7" << QString::fromUtf8(CImportService::kWrittenOffInFull);
}

void tst_CImportService::fullImportRefusedWhileAStoredRowIsUsed()
{
    QFETCH(Kind, kind);
    QFETCH(QString, use);
    QFETCH(QString, sheet);
    QFETCH(QString, named);
    QFETCH(QString, message);

    m_book.db().executeScript(use);
    const QString table = CImportService::targetTable(kind);
    const QString content = QStringLiteral("select string_agg(t::text, ';' order by t::text) from %1 t").arg(table);
    const QString before = text(content);
    const CResultOf<Rows> read = m_service->readWorkbook(kind, csv(QStringLiteral("full.csv"), sheet));
    QVERIFY2(read.ok, qPrintable(read.message));
    const CResult r = m_service->import(kind, read.value, Mode::Full);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message.arg(named));
    QCOMPARE(text(content), before);
}

void tst_CImportService::fullImportWaitsForAnotherUsersInsert()
{
    m_book.db().execute(QStringLiteral("truncate yfkd1, yfkd2"));
    const CResultOf<Rows> read = m_service->readWorkbook(
        Kind::Partners,
        csv(QStringLiteral("full.csv"), QStringLiteral("往来户编号,名称,类别,单位性质\nS09,新单位,供货单位,供应商\n")));
    QVERIFY(read.ok);

    // another user is adding a partner and has not committed yet
    CDatabase other(m_book.params());
    other.begin();
    other.execute(QStringLiteral("insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('X01', '另一个')"));

    std::atomic<bool> finished{false};
    CResult outcome;
    std::thread importer([&]() {
        CDatabase db(m_book.params());
        outcome = CImportService(db).import(Kind::Partners, read.value, Mode::Full);
        finished = true;
    });
    QTest::qWait(400);
    const bool waited = !finished;
    other.commit();
    importer.join();
    QVERIFY(waited);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // the import ran after the insert, whole: only its own rows are left
    QCOMPARE(text(QStringLiteral("select string_agg(zwdwzd_dwbh, ',' order by zwdwzd_dwbh) from zwdwzd")),
             QStringLiteral("S09"));
}

void tst_CImportService::fullImportWaitsForAWriteOffOfAnOpening()
{
    const CResultOf<Rows> read = m_service->readWorkbook(
        Kind::SupplierOpenings, csv(QStringLiteral("full.csv"), QStringLiteral("供应商,金额\n钢铁公司,5\n")));
    QVERIFY(read.ok);
    // another user writes off nothing of opening 7: the document is locked, the line not yet committed
    CDatabase other(m_book.params());
    other.begin();
    other.query(QStringLiteral("select 1 from yfkd1 where yfkd1_lsbh = 7 for update"));
    other.executeScript(QStringLiteral(
        "insert into wlhxd1 values (1, '付款冲应付', 'S01', '20260110');"
        "insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_pjlsbh, wlhxd2_pjlx) values (1, 2, 7, 'W2')"));
    CResult outcome;
    const bool waited = LockRace::commitWhileWaiting(other, m_book.db(), [&]() {
        CDatabase db(m_book.params());
        outcome = CImportService(db).import(Kind::SupplierOpenings, read.value, Mode::Full);
    });
    QVERIFY(waited);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QString::fromUtf8(CImportService::kWrittenOffInFull).arg(QStringLiteral("7")));
    QCOMPARE(text(QStringLiteral("select string_agg(yfkd1_lsbh::text, ',') from yfkd1")), QStringLiteral("7"));
}

void tst_CImportService::templateReadsBackUnchanged_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("materials") << Kind::Materials
                               << Rows{{"007", "轴承 6204", "2RS", "原料", "个", "箱", "12", "", "", "", "1.5", "", "",
                                        "移动平均", "1", "备注", "", ""}};
    QTest::newRow("supplier openings") << Kind::SupplierOpenings
                                       << Rows{{"QC01", "2025.12.31", "钢铁公司", "1000.5", "", "", ""}};
}

void tst_CImportService::templateReadsBackUnchanged()
{
    QFETCH(Kind, kind);
    QFETCH(Rows, rows);

    const QString path = m_dir.filePath(CImportService::formName(kind) + QStringLiteral("(模板).xlsx"));
    const CResult written = m_service->writeTemplate(kind, path, rows);
    QVERIFY2(written.ok, qPrintable(written.message));
    const CResultOf<Rows> read = m_service->readWorkbook(kind, path);
    QVERIFY2(read.ok, qPrintable(read.message));
    QCOMPARE(read.value, rows);

    // the caption row holds the columns a user fills, and the text columns stay text
    CXlsxReadBack back;
    QVERIFY(back.read(path));
    QStringList captions;
    for (int c = 0; back.hasCell(0, c); ++c) {
        captions << back.text(0, c);
    }
    QVERIFY(!captions.contains(QStringLiteral("启用")));
    QVERIFY(!captions.contains(QStringLiteral("物料ID")));
    QVERIFY(!captions.contains(QStringLiteral("流水号")));
    QVERIFY(!captions.contains(QStringLiteral("单据类型")));
    QCOMPARE(back.cell(1, 0).numberFormat, QStringLiteral("@"));
}

void tst_CImportService::csvOdsAndXlsxReadAlike()
{
    const QString ods = QFINDTESTDATA("data/materials.ods");
    QVERIFY(!ods.isEmpty());
    const QString sheet = QStringLiteral(
        "物料编号,物料名称,单位,库存上限,核算方式,不认识的列\n007,轴承,个,12.5,移动平均,x\nA-08,螺母,箱,,移动平均,y\n");
    const CResultOf<Rows> fromCsv = m_service->readWorkbook(Kind::Materials, csv(QStringLiteral("m.csv"), sheet));
    QVERIFY2(fromCsv.ok, qPrintable(fromCsv.message));
    const QString xlsx = m_dir.filePath(QStringLiteral("m.xlsx"));
    QVERIFY(m_service->writeTemplate(Kind::Materials, xlsx, fromCsv.value).ok);
    for (const QString &path : {ods, xlsx}) {
        const CResultOf<Rows> r = m_service->readWorkbook(Kind::Materials, path);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.value, fromCsv.value);
    }
    QCOMPARE(fromCsv.value.size(), 2);
    QCOMPARE(fromCsv.value.at(0).at(0), QStringLiteral("007"));
    QCOMPARE(fromCsv.value.at(0).at(10), QStringLiteral("12.5"));
    const CResult r = m_service->import(Kind::Materials, fromCsv.value, Mode::Incremental);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd")), 3);
}

// Written as other libraries write: absolute relationship targets, inline strings, numbers
// without a style (data/materials-absolute.xlsx, made by tests/platform/data/make_packages.py).
void tst_CImportService::otherWritersPackageKeepsItsNumbers()
{
    const QString path = QFINDTESTDATA("data/materials-absolute.xlsx");
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> read = m_service->readWorkbook(Kind::Materials, path);
    QVERIFY2(read.ok, qPrintable(read.message));
    const CResult r = m_service->import(Kind::Materials, read.value, Mode::Incremental);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(text(QStringLiteral("select string_agg(concat_ws('/', lswlzd_wlbh, lswlzd_wlmc, trim_scale(lswlzd_zhxs), "
                                 "trim_scale(lswlzd_kcsx), trim_scale(lswlzd_kcxx)), ';' order by lswlzd_wlbh) "
                                 "from lswlzd where lswlzd_wlbh in ('101', '102')")),
             QStringLiteral("101/轴承/12/100.5/2;102/螺母/1/100/0"));
}

void tst_CImportService::packageWithAnUnreadableCellWritesNothing()
{
    const QString path = QFINDTESTDATA("data/materials-unreadable.xlsx");
    QVERIFY(!path.isEmpty());
    const int before = count(QStringLiteral("select count(*) from lswlzd"));
    const CResultOf<Rows> read = m_service->readWorkbook(Kind::Materials, path);
    QVERIFY(!read.ok);
    QVERIFY(read.value.isEmpty());
    QVERIFY2(read.message.contains(QStringLiteral("工作表“明细”第3行第E列无法读取:“很多”不是数值")),
             qPrintable(read.message));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd")), before);
}

// The templates under db/demo/import hold a few rows that fit the demonstration book. With
// QV_WRITE_DEMO_TEMPLATES=1 this writes them again from the rows below before checking them.
void tst_CImportService::demoTemplatesImportIntoTheDemoBook()
{
    const QString folder = QStringLiteral(QV_SOURCE_DIR "/db/demo/import/");
    const QList<QPair<Kind, Rows>> demo{
        {Kind::Partners,
         Rows{{"G006", "南通华东铸造有限公司", "南通市华东铸造有限公司", "供应商", "供应商", "中国工商银行南通分行",
               "1111020109000123456", "50000", "周经理", "0513-85201234", "", "226000", "",
               "江苏省南通市崇川区工农路8号", "", "", ""},
              {"K004", "绍兴精诚纺织机械有限公司", "", "客户", "客户", "", "", "200000", "沈工", "0575-88123456", "",
               "", "", "", "", "", ""}}},
        {Kind::Materials,
         Rows{{"0103003", "深沟球轴承", "6206-2RS", "轴承", "套", "", "", "", "", "浙江慈溪", "200", "20", "",
               "全月一次加权平均", "", "", "", ""},
              {"0102004", "弹簧垫圈", "8 GB/T 93 镀锌", "紧固件", "个", "盒", "0.01", "", "THDQ", "", "", "", "",
               "移动平均", "", "", "", ""}}},
        {Kind::SupplierOpenings,
         Rows{{"QCYF001", "", "上海宝联钢材贸易有限公司", "12800", "", "", ""},
              {"QCYF002", "", "无锡恒通紧固件有限公司", "3560.5", "", "", ""}}},
        {Kind::CustomerOpenings, Rows{{"QCYS001", "", "杭州新锐自动化设备有限公司", "35600", "", "", ""}}},
    };
    if (qEnvironmentVariableIntValue("QV_WRITE_DEMO_TEMPLATES") == 1) {
        QDir().mkpath(folder);
        for (const auto &[kind, rows] : demo) {
            const QString path = folder + CImportService::formName(kind) + QStringLiteral("(模板).xlsx");
            const CResult w = m_service->writeTemplate(kind, path, rows);
            QVERIFY2(w.ok, qPrintable(w.message));
        }
    }
    CTestBook book;
    book.create(QStringLiteral("qv_importdemo"), true);
    CImportService service(book.db());
    for (const auto &[kind, rows] : demo) {
        const QString path = folder + CImportService::formName(kind) + QStringLiteral("(模板).xlsx");
        const CResultOf<Rows> read = service.readWorkbook(kind, path);
        QVERIFY2(read.ok, qPrintable(read.message));
        QCOMPARE(read.value.size(), rows.size());
        const CResult r = service.import(kind, read.value, Mode::Incremental);
        QVERIFY2(r.ok, qPrintable(CImportService::formName(kind) + QStringLiteral(": ") + r.message));
    }
    book.drop();
}

QTEST_GUILESS_MAIN(tst_CImportService)
#include "tst_CImportService.moc"
