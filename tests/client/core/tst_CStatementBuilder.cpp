#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CStatementBuilder.h"
#include "CTestBook.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QtTest>

// The select, insert and update builders against a real book: every statement they build runs,
// values are bound and stored as the field's type says, and what would come out empty is refused.
class tst_CStatementBuilder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void selectListShowsFieldsUnderCaptions_data();
    void selectListShowsFieldsUnderCaptions();
    void selectListHeaderFirstThenLines();
    void bucketFieldsSumTheirRows();
    void selectListByOrderFollowsOrderWithoutBuckets();
    void joinSelectJoinsLinesAndLookups_data();
    void joinSelectJoinsLinesAndLookups();
    void blankRowIsOneTypedRow();
    void reportNameSelectBindsHeaderValues();
    void emptyResultsAreRefused_data();
    void emptyResultsAreRefused();
    void nullLookupColumnFailsTheWholeList();

    void insertFromControlsStoresByType_data();
    void insertFromControlsStoresByType();
    void insertFromControlsLeavesFieldsWithoutControl();
    void updateFromControlsStoresByType_data();
    void updateFromControlsStoresByType();
    void updateFromControlsNeedsItsKey_data();
    void updateFromControlsNeedsItsKey();

    void insertFromGridRowStoresByType_data();
    void insertFromGridRowStoresByType();
    void updateFromGridRowStoresByType_data();
    void updateFromGridRowStoresByType();
    void updateFromGridRowBindsTheKeyAsInteger_data();
    void updateFromGridRowBindsTheKeyAsInteger();
    void gridModelLineIsReadByItsStoredText();

private:
    struct Form
    {
        QHash<QString, QObject *> controls;
        QList<QObject *> owned;
        ~Form() { qDeleteAll(owned); }
        QObject *add(const QString &field, const QString &text, bool checkBox = false);
        QObject *get(const QString &field) const;
    };
    void fillHeaderControls(Form &form) const;
    QList<CColumnDef> rows(CColumnDictionary::Part part);
    QString stored(const QString &sql, const QVariantList &values = {});
    void run(const CSqlStatement &s);
    int touched(const CSqlStatement &s); // rows the statement changed; -1 when it failed
    static bool valuesOutsideText(const CSqlStatement &s);
    void fillLine(QStandardItemModel &grid) const;

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

namespace {
const QString kForm = QStringLiteral("测试单");
const QString kReport = QStringLiteral("测试汇总");
constexpr int kGridColumns = 15;

// Grid field orders, as the dictionary rows below give them.
enum GridColumn {
    LineSerial = 1,
    LineKey,
    Material,
    Quantity,
    AuxQuantity,
    Price,
    Amount,
    Factor,
    Rate,
    Chosen,
    LineDate,
    Remark,
    Code,
    SecondCode
};

QString field(int column)
{
    static const QStringList names = {QString(),  "TB_L_LSBH", "TB_L_FID", "TB_L_WLBH", "TB_L_SL",
                                      "TB_L_FSL", "TB_L_DJ",   "TB_L_JE",  "TB_L_ZHXS", "TB_L_SL2",
                                      "TB_L_BZ",  "TB_L_RQ",   "TB_L_WZ",  "TB_L_MB",   "TB_L_MB2"};
    return names.at(column);
}
} // namespace

void tst_CStatementBuilder::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cstatementbuilder"));
    m_book.db().executeScript(QStringLiteral(R"(
create table tb_h (
    tb_h_lsbh integer primary key,
    tb_h_sjdh varchar(20) not null default '',
    tb_h_ywrq varchar(8) not null default '',
    tb_h_dwbh varchar(40) not null default '',
    tb_h_shbz smallint not null default 0,
    tb_h_je numeric(18,2) not null default 0,
    tb_h_zy varchar(100) not null default '',
    tb_h_flzt integer,
    tb_h_bz varchar(40) not null default '(none)'
);
create table tb_l (
    tb_l_fid integer primary key,
    tb_l_lsbh integer,
    tb_l_wlbh varchar(40) not null default '',
    tb_l_sl numeric(18,6) not null default 0,
    tb_l_fsl numeric(18,6) not null default 0,
    tb_l_dj numeric(18,6) not null default 0,
    tb_l_je numeric(18,2) not null default 0,
    tb_l_zhxs numeric(18,6) not null default 0,
    tb_l_sl2 numeric(18,6) not null default 0,
    tb_l_bz smallint not null default 0,
    tb_l_rq varchar(8) not null default '',
    tb_l_wz varchar(40) not null default '',
    tb_l_mb varchar(40) not null default '',
    tb_l_mb2 varchar(40) not null default ''
);
create table tst_ff (ff_wlbh varchar(40), ff_bs varchar(4), ff_sl numeric(18,6));
insert into tst_ff values ('M1', '1', 5), ('M1', '1', 2), ('M1', '2', 3), ('M2', '2', 1);

insert into iobdzd (iobdzd_mc, iobdzd_bh, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey, iobdzd_mark)
values ('测试单', 'Z9', 'TB_H', 'TB_L', 'TB_H_LSBH', 'TB_L_LSBH', 'ZZ');

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 新增, 更新, 主键, 切换, 帮助, glzd, lmark, 冲销)
values
    ('测试单', 'TB_H_LSBH', '流水号',   'S',  1,  1, 1, 0, 1, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_SJDH', '单据号',   'S',  2,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_YWRQ', '日期',     'D',  3,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_DWBH', '往来户',   'S',  4,  1, 1, 1, 0, 1, 'DWBZ', 'DWBZ', '',   0),
    ('测试单', 'TB_H_SHBZ', '审核',     'C',  5,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_JE',   '总金额',   'NJ', 6,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_ZY',   '摘要',     'S',  7,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_FLZT', '状态',     'S',  8,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_H_BZ',   '备注',     'S',  9,  1, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_L_FID',  'fid',      'N',  2,  0, 1, 0, 1, 0, '',     '',     '',   0),
    ('测试单', 'TB_L_WLBH', '物料编号', 'S',  3,  0, 1, 1, 0, 1, 'WLBZ', 'WLBZ', '',   1),
    ('测试单', 'TB_L_SL',   '数量',     'NZ', 4,  0, 1, 1, 0, 0, '',     '',     '',   1),
    ('测试单', 'TB_L_FSL',  '辅助数量', 'NF', 5,  0, 1, 1, 0, 0, '',     '',     '',   1),
    ('测试单', 'TB_L_DJ',   '单价',     'ND', 6,  0, 1, 1, 0, 0, '',     '',     '',   1),
    ('测试单', 'TB_L_JE',   '金额',     'NJ', 7,  0, 1, 1, 0, 0, '',     '',     '',   1),
    ('测试单', 'TB_L_ZHXS', '换算系数', 'N',  8,  0, 1, 1, 0, 0, '',     '',     '',   1),
    ('测试单', 'TB_L_SL2',  '税率',     'NB', 9,  0, 1, 1, 0, 0, '',     '',     '',   1),
    ('测试单', 'TB_L_BZ',   '选中',     'C',  10, 0, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_L_RQ',   '交货日期', 'D',  11, 0, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_L_WZ',   '说明',     'S',  12, 0, 1, 1, 0, 0, '',     '',     '',   0),
    ('测试单', 'TB_L_MB',   '码表',     'S',  13, 0, 1, 1, 0, 1, 'MBBZ', 'MBBZ', 'm1', 0),
    ('测试单', 'TB_L_MB2',  '码表二',   'S',  14, 0, 1, 1, 0, 1, 'MBBZ', 'MBBZ', 'm2', 0);
-- the lines carry the header's serial under its caption, hidden as a shown caption is unique per form
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 新增, 显示)
values ('测试单', 'TB_L_LSBH', '流水号', 'S', 1, 0, 1, 0);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 标识)
values
    ('测试汇总', 'FF_WLBH', '物料',     'S',  1, 0, ''),
    ('测试汇总', 'FF_SL',   '入库数量', 'NZ', 2, 0, '1'),
    ('测试汇总', 'FF_SL',   '出库数量', 'NZ', 3, 0, '2'),
    ('测试汇总', 'FF_SL',   '数量',     'NZ', 4, 0, '');

insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('D001', '华为'), ('D002', 'O''Neil');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc) values ('M1', '螺丝');
insert into lsmb (lsmb_mbbh, lsmb_mbmc) values ('B1', '红色'), ('B2', '蓝色');
)"));
}

void tst_CStatementBuilder::init()
{
    m_app = std::make_unique<CQVSoftApp>();
    if (!CTestBook::haveServer()) {
        return;
    }
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_nAuxQtyDecimals = 1;
    m_app->m_nQtyDecimals = 3;
    m_app->m_nPriceDecimals = 4;
    m_book.db().executeScript(QStringLiteral(R"(
delete from tb_h; delete from tb_l;
insert into tb_h (tb_h_lsbh, tb_h_sjdh, tb_h_ywrq, tb_h_dwbh, tb_h_shbz, tb_h_je, tb_h_zy)
values (7, 'ZZ0000007', '20240506', 'D001', 0, 12.5, '首单');
insert into tb_l (tb_l_fid, tb_l_lsbh, tb_l_wlbh, tb_l_sl, tb_l_fsl, tb_l_dj, tb_l_je, tb_l_zhxs, tb_l_sl2, tb_l_bz,
                  tb_l_rq, tb_l_wz, tb_l_mb, tb_l_mb2)
values (1, 7, 'M1', 5, 2, 2.5, 12.5, 1.5, 13, 1, '20240507', '第一行', 'B1', 'B2');
)"));
}

void tst_CStatementBuilder::cleanup()
{
    m_app.reset();
}

void tst_CStatementBuilder::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

QObject *tst_CStatementBuilder::Form::add(const QString &field, const QString &text, bool checkBox)
{
    auto *control = new QObject;
    owned << control;
    if (checkBox) {
        control->setProperty("checkable", true);
        control->setProperty("checked", text == QLatin1String("1"));
    } else {
        control->setProperty("text", text);
    }
    controls.insert(field, control);
    return control;
}

QObject *tst_CStatementBuilder::Form::get(const QString &field) const
{
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

void tst_CStatementBuilder::fillHeaderControls(Form &form) const
{
    // field names as the string table spells them: case does not matter
    form.add(QStringLiteral("tb_h_lsbh"), QStringLiteral("8"));
    form.add(QStringLiteral("TB_H_SJDH"), QStringLiteral("ZZ0000008"));
    form.add(QStringLiteral("TB_H_YWRQ"), QStringLiteral("2024.05.08"));
    form.add(QStringLiteral("TB_H_DWBH"), QStringLiteral("华为"));
    form.add(QStringLiteral("TB_H_SHBZ"), QStringLiteral("0"), true);
    form.add(QStringLiteral("TB_H_JE"), QStringLiteral("10"));
    form.add(QStringLiteral("Tb_H_Zy"), QStringLiteral("摘要"));
    form.add(QStringLiteral("TB_H_FLZT"), QStringLiteral("3"));
}

QList<CColumnDef> tst_CStatementBuilder::rows(CColumnDictionary::Part part)
{
    return CColumnDictionary::shared().columns(*m_app->m_pConnection, kForm, part);
}

QString tst_CStatementBuilder::stored(const QString &sql, const QVariantList &values)
{
    CRecordset rs = m_book.db().query(sql, values);
    if (!rs.next()) {
        return QStringLiteral("(no row)");
    }
    return rs.isNull(0) ? QStringLiteral("(null)") : rs.text(0);
}

void tst_CStatementBuilder::run(const CSqlStatement &s)
{
    QVERIFY2(!s.isEmpty(), "no statement");
    try {
        m_app->m_pConnection->execute(s.sql, s.values);
    } catch (const CDbError &e) {
        QFAIL(qPrintable(e.userText() + QLatin1Char('\n') + s.sql));
    }
}

int tst_CStatementBuilder::touched(const CSqlStatement &s)
{
    try {
        return m_app->m_pConnection->execute(s.sql, s.values);
    } catch (const CDbError &e) {
        qWarning("%s\n%s", qPrintable(e.userText()), qPrintable(s.sql));
        return -1;
    }
}

bool tst_CStatementBuilder::valuesOutsideText(const CSqlStatement &s)
{
    for (const QVariant &v : s.values) {
        const QString text = v.toString();
        if (text.size() > 1 && s.sql.contains(text)) {
            return false;
        }
    }
    return true;
}

void tst_CStatementBuilder::fillLine(QStandardItemModel &grid) const
{
    grid.setRowCount(2);
    grid.setColumnCount(kGridColumns);
    const QStringList cells = {"1",   "8",  "2", "M1",       "4", "1",    "2.5", "10",
                               "1.5", "13", "1", "20240509", "x", "红色", "蓝色"};
    for (int c = 0; c < cells.size(); ++c) {
        grid.setData(grid.index(1, c), cells.at(c));
    }
}

// ---------------------------------------------------------------- selects

void tst_CStatementBuilder::selectListShowsFieldsUnderCaptions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("useLookupKey");
    QTest::addColumn<bool>("negate");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::newRow("lookup shows the display column") << "" << true << false << "往来户"
                                                     << "华为";
    QTest::newRow("aliased lookup shows its own instance") << "" << true << false << "码表二"
                                                           << "蓝色";
    QTest::newRow("stored key without lookups") << " and 表头=1" << false << false << "往来户"
                                                << "D001";
    QTest::newRow("quantity negated") << " and 冲销=1" << true << true << "数量"
                                      << "-5";
    QTest::newRow("aux quantity negated") << " and 冲销=1" << true << true << "辅助数量"
                                          << "-2";
    QTest::newRow("amount negated") << " and 冲销=1" << true << true << "金额"
                                    << "-12.5";
    QTest::newRow("price not negated") << " and 冲销=1" << true << true << "单价"
                                       << "2.5";
    QTest::newRow("plain number not negated") << " and 冲销=1" << true << true << "换算系数"
                                              << "1.5";
    QTest::newRow("rate not negated") << " and 冲销=1" << true << true << "税率"
                                      << "13";
    QTest::newRow("line key spelt lower-case") << " and 表头=0" << true << false << "fid"
                                               << "1";
}

void tst_CStatementBuilder::selectListShowsFieldsUnderCaptions()
{
    QFETCH(QString, condition);
    QFETCH(bool, useLookupKey);
    QFETCH(bool, negate);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    CScriptedPrompts prompts;
    const QString list = m_app->BuildSelectList(kForm, condition, useLookupKey, negate);
    const QString from = m_app->BuildJoinSelect(kForm);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    CRecordset rs =
        m_book.db().query(QStringLiteral("select * from (select %1 from %2) t where 1=1 order by 1").arg(list, from));
    QVERIFY(rs.next());
    QCOMPARE(rs.text(caption), value);
}

void tst_CStatementBuilder::selectListHeaderFirstThenLines()
{
    CScriptedPrompts prompts;
    const QString list = m_app->BuildSelectList(kForm);
    CRecordset rs =
        m_book.db().query(QStringLiteral("select %1 from %2 where 1=2").arg(list, m_app->BuildJoinSelect(kForm)));
    QStringList captions;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        captions << rs.fieldName(i);
    }
    QCOMPARE(captions.mid(0, 3), QStringList({"流水号", "单据号", "日期"}));
    QCOMPARE(captions.mid(9, 3), QStringList({"流水号", "fid", "物料编号"}));
    QCOMPARE(captions.size(), 23);
    // the document form loads the lines by their own serial
    QCOMPARE(m_book.db()
                 .query(QStringLiteral("select * from (select %1 from %2) t where \"流水号\" = ?")
                            .arg(m_app->BuildSelectList(kForm, QStringLiteral(" and 表头=0")),
                                 m_app->BuildJoinSelect(kForm)),
                        {7})
                 .size(),
             1);
    QVERIFY(prompts.texts().isEmpty());
}

void tst_CStatementBuilder::bucketFieldsSumTheirRows()
{
    CScriptedPrompts prompts;
    const QString list = m_app->BuildSelectList(kReport, QStringLiteral(" and 表头=0 and 标识<>''"));
    const QString inner = m_app->BuildSelectListByOrder(kReport, QStringLiteral(" and 表头=0"));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    CRecordset rs = m_book.db().query(
        QStringLiteral("select ff_wlbh, %1 from (select ff_bs, %2 from tst_ff) t group by ff_wlbh order by ff_wlbh")
            .arg(list, inner));
    QStringList sums;
    while (rs.next()) {
        sums << rs.text(0) + QLatin1Char(' ') + rs.text(QStringLiteral("入库数量")) + QLatin1Char(' ') +
                rs.text(QStringLiteral("出库数量"));
    }
    QCOMPARE(sums, QStringList({"M1 7 3", "M2 0 1"}));
    // the reversal's negation never applies to a bucket
    CRecordset negated =
        m_book.db().query(QStringLiteral("select %1 from tst_ff where ff_wlbh = 'M2'")
                              .arg(m_app->BuildSelectList(kReport, QStringLiteral(" and 标识<>''"), true, true)));
    QVERIFY(negated.next());
    QCOMPARE(negated.text(QStringLiteral("出库数量")), QStringLiteral("1"));
}

void tst_CStatementBuilder::selectListByOrderFollowsOrderWithoutBuckets()
{
    CScriptedPrompts prompts;
    const QString list = m_app->BuildSelectListByOrder(kReport, QString());
    CRecordset rs = m_book.db().query(QStringLiteral("select %1 from tst_ff where 1=2").arg(list));
    QCOMPARE(rs.fieldCount(), 2);
    QCOMPARE(rs.fieldName(0), QStringLiteral("ff_wlbh"));
    QCOMPARE(rs.fieldName(1), QStringLiteral("ff_sl"));

    // lines in 顺序 order, a joined lookup by its display column, no negation and no aliases
    CRecordset lines = m_book.db().query(
        QStringLiteral("select %1 from %2")
            .arg(m_app->BuildSelectListByOrder(kForm, QStringLiteral(" and 表头=0")), m_app->BuildJoinSelect(kForm)));
    QVERIFY(lines.next());
    QCOMPARE(lines.fieldCount(), 14);
    QCOMPARE(lines.text(3), QStringLiteral("5"));
    QCOMPARE(lines.text(13), QStringLiteral("蓝色"));
    QVERIFY(prompts.texts().isEmpty());
}

void tst_CStatementBuilder::joinSelectJoinsLinesAndLookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("result");
    QTest::newRow("document: header, lines, lookups")
        << kForm << "select zwdwzd_dwmc || '/' || m1.lsmb_mbmc || '/' || m2.lsmb_mbmc || '/' || tb_l_sl::int from %1"
        << "华为/红色/蓝色/5";
    QTest::newRow("master-data list") << "往来户信息"
                                      << "select string_agg(zwdwzd_dwmc, ',' order by zwdwzd_dwbh) from %1"
                                      << "华为,O'Neil";
}

void tst_CStatementBuilder::joinSelectJoinsLinesAndLookups()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(QString, result);
    CScriptedPrompts prompts;
    const QString from = m_app->BuildJoinSelect(name);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_book.db().scalar(query.arg(from)).toString(), result);
}

void tst_CStatementBuilder::blankRowIsOneTypedRow()
{
    CScriptedPrompts prompts;
    const QString blank = m_app->BuildBlankRowSelect(kForm);
    QVERIFY(!blank.isEmpty());
    CRecordset rs = m_book.db().query(QStringLiteral("select %1").arg(blank));
    QCOMPARE(rs.size(), 1);
    QVERIFY(rs.next());
    QCOMPARE(rs.fieldCount(), 14);
    QCOMPARE(rs.text(QStringLiteral("物料编号")), QString());
    QCOMPARE(rs.text(QStringLiteral("选中")), QStringLiteral("0"));
    QCOMPARE(rs.text(QStringLiteral("数量")), QStringLiteral("0"));
    QCOMPARE(rs.text(QStringLiteral("交货日期")), QString());
    // flags are smallint as in the tables, numbers numeric
    QCOMPARE(
        m_book.db()
            .scalar(QStringLiteral("select pg_typeof(t.\"选中\") || '/' || pg_typeof(t.\"数量\") from (select %1) t")
                        .arg(blank))
            .toString(),
        QStringLiteral("smallint/numeric"));
    QVERIFY(prompts.texts().isEmpty());
}

void tst_CStatementBuilder::reportNameSelectBindsHeaderValues()
{
    CScriptedPrompts prompts;
    Form form;
    form.add(QStringLiteral("TB_H_SJDH"), QStringLiteral("ZZ'0001  "));
    form.add(QStringLiteral("TB_H_ZY"), QStringLiteral("'); drop table tb_h; --"));
    // a combo box with nothing selected gives an empty value
    QComboBox combo;
    combo.addItems({QStringLiteral("华为"), QStringLiteral("O'Neil")});
    combo.setCurrentIndex(-1);
    form.controls.insert(QStringLiteral("TB_H_DWBH"), &combo);
    const CSqlStatement s = m_app->BuildReportNameSelect(kForm, form.controls);
    QVERIFY(prompts.texts().isEmpty());
    CRecordset rs = m_book.db().query(s.sql, s.values);
    QVERIFY(rs.next());
    QCOMPARE(rs.fieldCount(), 4);
    QCOMPARE(rs.text(QStringLiteral("报表名称")), kForm);
    QCOMPARE(rs.text(QStringLiteral("单据号")), QStringLiteral("ZZ'0001"));
    QCOMPARE(rs.text(QStringLiteral("摘要")), QStringLiteral("'); drop table tb_h; --"));
    QCOMPARE(rs.text(QStringLiteral("往来户")), QString());
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from tb_h")).toInt(), 1);
}

void tst_CStatementBuilder::emptyResultsAreRefused_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("condition");
    QTest::newRow("select list of an unknown table") << "list"
                                                     << "没有的表"
                                                     << "";
    QTest::newRow("select list whose condition keeps nothing") << "list" << kForm << " and 表头=2";
    QTest::newRow("column list of an unknown table") << "order"
                                                     << "没有的表"
                                                     << "";
    QTest::newRow("column list of buckets only") << "order" << kReport << " and 标识<>''";
    QTest::newRow("FROM of a name that is no type or list") << "from" << kReport << "";
    QTest::newRow("blank row of a table without lines") << "blank"
                                                        << "账套信息"
                                                        << "";
    QTest::newRow("bad condition") << "list" << kForm << " and 无此列=1";
}

void tst_CStatementBuilder::emptyResultsAreRefused()
{
    QFETCH(QString, call);
    QFETCH(QString, name);
    QFETCH(QString, condition);
    CScriptedPrompts prompts;
    QString result;
    if (call == QLatin1String("list")) {
        result = m_app->BuildSelectList(name, condition);
    } else if (call == QLatin1String("order")) {
        result = m_app->BuildSelectListByOrder(name, condition);
    } else if (call == QLatin1String("from")) {
        result = m_app->BuildJoinSelect(name);
    } else {
        result = m_app->BuildBlankRowSelect(name);
    }
    QCOMPARE(result, QString());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY(!prompts.lastText().isEmpty());
}

void tst_CStatementBuilder::nullLookupColumnFailsTheWholeList()
{
    // a lookup field whose lookup is gone: nothing of the list is returned
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头, 切换, 帮助) "
                              "values ('测试坏表', 'TB_H_DWBH', '往来户', 1, 1, 1, 'NOSUCH'), "
                              "('测试坏表', 'TB_H_ZY', '摘要', 2, 1, 0, '')"));
    CScriptedPrompts prompts;
    const QString list = m_app->BuildSelectList(QStringLiteral("测试坏表"));
    db.execute(QStringLiteral("delete from sys_tbcolumn where 表名 = '测试坏表'"));
    QCOMPARE(list, QString());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
}

// ---------------------------------------------------------------- inserts and updates from controls

void tst_CStatementBuilder::insertFromControlsStoresByType_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date loses its dots") << "TB_H_YWRQ"
                                         << "2024.05.08"
                                         << "20240508";
    QTest::newRow("empty date stays empty") << "TB_H_YWRQ"
                                            << "0000.00.00"
                                            << "";
    QTest::newRow("lookup text becomes its key") << "TB_H_DWBH"
                                                 << "华为"
                                                 << "D001";
    QTest::newRow("lookup text with apostrophe") << "TB_H_DWBH"
                                                 << "O'Neil"
                                                 << "D002";
    QTest::newRow("unknown lookup text is empty") << "TB_H_DWBH"
                                                  << "无此户"
                                                  << "";
    QTest::newRow("amount rounded to two places") << "TB_H_JE"
                                                  << "12.345"
                                                  << "12.35";
    QTest::newRow("amount rounds half away from zero") << "TB_H_JE"
                                                       << "-0.125"
                                                       << "-0.13";
    QTest::newRow("empty amount is zero") << "TB_H_JE"
                                          << ""
                                          << "0";
    QTest::newRow("text trimmed") << "TB_H_ZY"
                                  << "  摘要  "
                                  << "摘要";
    QTest::newRow("text with apostrophe") << "TB_H_ZY"
                                          << "it's"
                                          << "it's";
    QTest::newRow("empty text into an integer column is NULL") << "TB_H_FLZT"
                                                               << ""
                                                               << "(null)";
    QTest::newRow("text into an integer column") << "TB_H_FLZT"
                                                 << "3"
                                                 << "3";
}

void tst_CStatementBuilder::insertFromControlsStoresByType()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    CScriptedPrompts prompts;
    Form form;
    fillHeaderControls(form);
    form.get(column)->setProperty("text", text);
    const CSqlStatement s =
        m_app->BuildInsertFromControls(QStringLiteral("TB_H"), form.controls, rows(CColumnDictionary::Part::Header));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QVERIFY(valuesOutsideText(s));
    run(s);
    QCOMPARE(stored(QStringLiteral("select %1 from tb_h where tb_h_lsbh = 8").arg(column)), expected);
    QCOMPARE(stored(QStringLiteral("select tb_h_shbz from tb_h where tb_h_lsbh = 8")), QStringLiteral("0"));
}

void tst_CStatementBuilder::insertFromControlsLeavesFieldsWithoutControl()
{
    CScriptedPrompts prompts;
    Form form;
    fillHeaderControls(form);
    QObject *check = form.get(QStringLiteral("TB_H_SHBZ"));
    check->setProperty("checked", true);
    // 备注 has no control on this form: its column keeps its default
    run(m_app->BuildInsertFromControls(QStringLiteral("tb_h"), form.controls, rows(CColumnDictionary::Part::Header)));
    QCOMPARE(stored(QStringLiteral("select tb_h_bz || '/' || tb_h_shbz from tb_h where tb_h_lsbh = 8")),
             QStringLiteral("(none)/1"));

    // no field to insert at all: refused, not an empty column list
    Form empty;
    empty.add(QStringLiteral("NOT_A_FIELD"), QStringLiteral("1"));
    const CSqlStatement s =
        m_app->BuildInsertFromControls(QStringLiteral("TB_H"), empty.controls, rows(CColumnDictionary::Part::Header));
    QVERIFY(s.isEmpty());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
}

void tst_CStatementBuilder::updateFromControlsStoresByType_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date loses its dots") << "TB_H_YWRQ"
                                         << "2024.06.01"
                                         << "20240601";
    QTest::newRow("lookup text becomes its key") << "TB_H_DWBH"
                                                 << "O'Neil"
                                                 << "D002";
    QTest::newRow("empty lookup is empty") << "TB_H_DWBH"
                                           << ""
                                           << "";
    QTest::newRow("amount by its type") << "TB_H_JE"
                                        << "99.995"
                                        << "100";
    QTest::newRow("text trimmed") << "TB_H_ZY"
                                  << " 改 "
                                  << "改";
    QTest::newRow("empty text into an integer column is NULL") << "TB_H_FLZT"
                                                               << ""
                                                               << "(null)";
}

void tst_CStatementBuilder::updateFromControlsStoresByType()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    CScriptedPrompts prompts;
    Form form;
    fillHeaderControls(form);
    form.get(QStringLiteral("tb_h_lsbh"))->setProperty("text", QStringLiteral(" 7 "));
    form.get(column)->setProperty("text", text);
    const CSqlStatement s =
        m_app->BuildUpdateFromControls(QStringLiteral("TB_H"), form.controls, rows(CColumnDictionary::Part::Header));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(touched(s), 1);
    QCOMPARE(stored(QStringLiteral("select %1 from tb_h where tb_h_lsbh = 7").arg(column)), expected);
    // the key is not written, the serial stays
    QCOMPARE(stored(QStringLiteral("select tb_h_sjdh from tb_h where tb_h_lsbh = 7")), QStringLiteral("ZZ0000008"));
}

void tst_CStatementBuilder::updateFromControlsNeedsItsKey_data()
{
    QTest::addColumn<QString>("keyText"); // "(none)": the key field has no control
    QTest::addColumn<bool>("keyRow");
    QTest::newRow("key without control") << "(none)" << true;
    QTest::newRow("empty key") << " " << true;
    QTest::newRow("key that is no integer") << "7 or 1=1" << true;
    QTest::newRow("no key row") << "7" << false;
}

void tst_CStatementBuilder::updateFromControlsNeedsItsKey()
{
    QFETCH(QString, keyText);
    QFETCH(bool, keyRow);
    CScriptedPrompts prompts;
    Form form;
    fillHeaderControls(form);
    if (keyText == QLatin1String("(none)")) {
        form.controls.remove(QStringLiteral("tb_h_lsbh"));
    } else {
        form.get(QStringLiteral("tb_h_lsbh"))->setProperty("text", keyText);
    }
    QList<CColumnDef> header = rows(CColumnDictionary::Part::Header);
    if (!keyRow) {
        for (CColumnDef &row : header) {
            row.key = false;
        }
    }
    const CSqlStatement s = m_app->BuildUpdateFromControls(QStringLiteral("TB_H"), form.controls, header);
    QVERIFY(s.isEmpty());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
}

// ---------------------------------------------------------------- inserts and updates from a grid line

void tst_CStatementBuilder::insertFromGridRowStoresByType_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quantity by the book's decimals") << int(Quantity) << "1.23456"
                                                     << "1.235";
    QTest::newRow("aux quantity by the book's decimals") << int(AuxQuantity) << "1.25"
                                                         << "1.3";
    QTest::newRow("price by the book's decimals") << int(Price) << "2.123456"
                                                  << "2.1235";
    QTest::newRow("amount two places") << int(Amount) << "10.005"
                                       << "10.01";
    QTest::newRow("rate two places") << int(Rate) << "13.333"
                                     << "13.33";
    QTest::newRow("plain number unrounded") << int(Factor) << "0.123456"
                                            << "0.123456";
    QTest::newRow("number with a unit") << int(Quantity) << "12.5kg"
                                        << "12.5";
    QTest::newRow("empty number is zero") << int(Quantity) << ""
                                          << "0";
    QTest::newRow("lookup cell becomes its key") << int(Code) << "蓝色"
                                                 << "B2";
    QTest::newRow("empty lookup cell") << int(Code) << ""
                                       << "";
    QTest::newRow("empty check cell is zero") << int(Chosen) << ""
                                              << "0";
    QTest::newRow("empty date cell is zero") << int(LineDate) << ""
                                             << "0";
    QTest::newRow("text keeps leading blanks") << int(Remark) << "  x  "
                                               << "  x";
    QTest::newRow("the fill's blank is empty") << int(Remark) << " "
                                               << "";
    QTest::newRow("empty text into an integer column is NULL") << int(LineSerial) << " "
                                                               << "(null)";
}

void tst_CStatementBuilder::insertFromGridRowStoresByType()
{
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    CScriptedPrompts prompts;
    QStandardItemModel grid;
    fillLine(grid);
    grid.setData(grid.index(1, column), cell);
    const CSqlStatement s =
        m_app->BuildInsertFromGridRow(rows(CColumnDictionary::Part::Grid), QStringLiteral("TB_L"), 1, &grid);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    run(s);
    QCOMPARE(stored(QStringLiteral("select %1 from tb_l where tb_l_fid = 2").arg(field(column))), expected);
}

void tst_CStatementBuilder::updateFromGridRowStoresByType_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quantity by the book's decimals") << int(Quantity) << "7.0005"
                                                     << "7.001";
    QTest::newRow("plain number unrounded") << int(Factor) << "2.000001"
                                            << "2.000001";
    QTest::newRow("lookup cell becomes its key") << int(SecondCode) << "红色"
                                                 << "B1";
    QTest::newRow("text trimmed") << int(Remark) << "  y  "
                                  << "y";
    QTest::newRow("check cell") << int(Chosen) << "0"
                                << "0";
    QTest::newRow("empty check cell is zero") << int(Chosen) << ""
                                              << "0";
    QTest::newRow("date cell with dots") << int(LineDate) << "2024.07.01"
                                         << "20240701";
}

void tst_CStatementBuilder::updateFromGridRowStoresByType()
{
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    CScriptedPrompts prompts;
    QStandardItemModel grid;
    fillLine(grid);
    grid.setData(grid.index(1, LineKey), QStringLiteral("1"));
    grid.setData(grid.index(1, column), cell);
    const CSqlStatement s =
        m_app->BuildUpdateFromGridRow(QStringLiteral("TB_L"), rows(CColumnDictionary::Part::Grid), 1, &grid);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(touched(s), 1);
    QCOMPARE(stored(QStringLiteral("select %1 from tb_l where tb_l_fid = 1").arg(field(column))), expected);
    // the line's serial is not updated
    QCOMPARE(stored(QStringLiteral("select tb_l_lsbh from tb_l where tb_l_fid = 1")), QStringLiteral("7"));
}

void tst_CStatementBuilder::updateFromGridRowBindsTheKeyAsInteger_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("changed"); // -1: refused
    QTest::newRow("line key") << "1" << 1;
    QTest::newRow("line key with blanks") << " 1 " << 1;
    QTest::newRow("new line's key") << "99" << 0;
    QTest::newRow("empty key") << "" << -1;
    QTest::newRow("key with SQL") << "1 or 1=1" << -1;
}

void tst_CStatementBuilder::updateFromGridRowBindsTheKeyAsInteger()
{
    QFETCH(QString, key);
    QFETCH(int, changed);
    CScriptedPrompts prompts;
    QStandardItemModel grid;
    fillLine(grid);
    grid.setData(grid.index(1, LineKey), key);
    const CSqlStatement s =
        m_app->BuildUpdateFromGridRow(QStringLiteral("TB_L"), rows(CColumnDictionary::Part::Grid), 1, &grid);
    if (changed < 0) {
        QVERIFY(s.isEmpty());
        QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
        return;
    }
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(s.values.last().typeId(), QMetaType::LongLong);
    QCOMPARE(touched(s), changed);
}

void tst_CStatementBuilder::gridModelLineIsReadByItsStoredText()
{
    // the grid shows two decimals, the line keeps the book's three; the blank of an empty
    // fill goes, and the caption row is not a line
    CGridModel grid;
    grid.setCols(kGridColumns);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setText(0, Quantity, QStringLiteral("数量"));
    grid.setColFormat(Quantity, QStringLiteral("#.##"));
    const QStringList cells = {"", "8", "3", "M1", "1.2345", "1", "2.5", "10", "1.5", "13", "1", "20240509", " "};
    for (int c = 1; c < cells.size(); ++c) {
        grid.setText(1, c, cells.at(c));
    }
    QCOMPARE(grid.displayText(1, Quantity), QStringLiteral("1.23"));
    CScriptedPrompts prompts;
    run(m_app->BuildInsertFromGridRow(rows(CColumnDictionary::Part::Grid), QStringLiteral("TB_L"), 1, &grid));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(stored(QStringLiteral("select tb_l_sl || '/' || tb_l_wz || '/' || tb_l_mb from tb_l where tb_l_fid = 3")),
             QStringLiteral("1.235000//"));
}

QTEST_MAIN(tst_CStatementBuilder)
#include "tst_CStatementBuilder.moc"
