#include "CDatabase.h"
#include "CPrintService.h"
#include "CRecordset.h"
#include "CTestBook.h"

#include <QtTest>

using Slot = CPrintService::Slot;
using Kind = CPrintData::Kind;
using ColumnInfo = CPrintService::ColumnInfo;

Q_DECLARE_METATYPE(CPrintService::Slot)
Q_DECLARE_METATYPE(CPrintData::Kind)

namespace {
const QString kForm = QStringLiteral("采购入库单");
const QString kReport = QStringLiteral("测试余额表");

// Template bytes that are no text: a NUL, a high byte and a quote.
QByteArray design(char tag)
{
    return QByteArray("{\"format\":\0x", 13) + QByteArray(1, tag) + QByteArray("\xff'\"}");
}
} // namespace

// The print service over a real book: the templates of reportlist (both slots, the direct-print
// view, names with quotes), the dictionary reads, and the data a print runs over.
class tst_CPrintService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void slotFromColumn_data();
    void slotFromColumn();
    void saveAndReadBackOneSlot_data();
    void saveAndReadBackOneSlot();
    void readByName_data();
    void readByName();
    void saveWithoutRowIsRefused_data();
    void saveWithoutRowIsRefused();
    void noSlotIsRefused();
    void columnInfoReadsTypeAndTotal();
    void hiddenCaptionsAreGridColumnsOnly();
    void fetchKeepsOrderAndPrecision();
    void fieldsOfGivesKinds_data();
    void fieldsOfGivesKinds();
    void documentStatementOfAReceipt();
    void documentStatementWithoutSerial();
    void documentStatementOfNoDocumentType();

private:
    CDatabase &db() { return m_book.db(); }
    QStringList documentCaptions();
    int reportRows();

    CTestBook m_book;
    int m_serial = 0;
};

void tst_CPrintService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cprintservice"));
    if (db().scalar(QStringLiteral("select to_regclass('report_list') is null")).toBool()) {
        db().execute(QStringLiteral("create view report_list as\n"
                                    "select reportlist_bbmc, reportlist_bbnr1 as reportlist_bbnr from reportlist"));
    }
    db().executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 显示, 合计) values
    ('测试余额表', 'qj',   '期间',   'S',  1, 1, 0, 0),
    ('测试余额表', 'wlbh', '物料编号', 'S',  1, 0, 1, 0),
    ('测试余额表', 'sl',   '数量',   'NZ', 2, 0, 1, 1),
    ('测试余额表', 'dj',   '单价',   'ND', 3, 0, 0, 0),
    ('测试余额表', 'je',   '金额',   'NJ', 4, 0, 1, 1),
    ('测试余额表', 'bz',   '备注',   'S',  5, 0, 0, 0);
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs, lswlzd_mblb, lswlzd_pcgl)
values ('M01', '六角螺栓', 'M8×30', 1, '', 0);
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq) values
    (41, 'CR0041', 'A2', '20240510'), (42, 'CR0042', 'A2', '20240511');
-- the lines go in out of 分录号 order
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_je) values
    (41, 3, 'M01', 30, 300.00), (42, 1, 'M01', 7, 70.00), (41, 1, 'M01', 10, 100.00), (41, 2, 'M01', 20, 200.00);
)"));
    m_serial = 41;
}

void tst_CPrintService::init()
{
    QV_REQUIRE_DB();
    db().execute(QStringLiteral("update reportlist set reportlist_bbnr1 = null, reportlist_bbnr2 = null"));
}

void tst_CPrintService::cleanupTestCase()
{
    m_book.drop();
}

int tst_CPrintService::reportRows()
{
    return db().scalar(QStringLiteral("select count(*) from reportlist")).toInt();
}

void tst_CPrintService::slotFromColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<Slot>("slot");
    QTest::newRow("lower 1") << "reportlist_bbnr1" << Slot::One;
    QTest::newRow("lower 2") << "reportlist_bbnr2" << Slot::Two;
    QTest::newRow("as the forms spell it") << "REPORTLIST_BBNR1" << Slot::One;
    QTest::newRow("mixed case, padded") << " Reportlist_Bbnr2 " << Slot::Two;
    QTest::newRow("the view's column") << "reportlist_bbnr" << Slot::None;
    QTest::newRow("the name column") << "reportlist_bbmc" << Slot::None;
    QTest::newRow("a spliced statement") << "reportlist_bbnr1 from reportlist; drop table reportlist --" << Slot::None;
    QTest::newRow("empty") << "" << Slot::None;
}

void tst_CPrintService::slotFromColumn()
{
    QFETCH(QString, column);
    QFETCH(Slot, slot);
    QCOMPARE(CPrintService::slotFromColumn(column), slot);
}

void tst_CPrintService::saveAndReadBackOneSlot_data()
{
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<Slot>("other");
    QTest::newRow("template 1") << Slot::One << Slot::Two;
    QTest::newRow("template 2") << Slot::Two << Slot::One;
}

void tst_CPrintService::saveAndReadBackOneSlot()
{
    QFETCH(Slot, slot);
    QFETCH(Slot, other);
    CPrintService service(db());
    QVERIFY(service.saveTemplate(kForm, other, design('o')).ok);
    const int rows = reportRows();

    // saved twice: the last design is stored
    QVERIFY(service.saveTemplate(kForm, slot, design('a')).ok);
    const CResult saved = service.saveTemplate(kForm, slot, design('b'));
    QVERIFY2(saved.ok, qPrintable(saved.message));

    const auto read = service.readTemplate(kForm, slot);
    QVERIFY2(read.ok, qPrintable(read.message));
    QVERIFY(read.value.rowExists);
    QCOMPARE(read.value.bytes, design('b'));
    QCOMPARE(service.readTemplate(kForm, other).value.bytes, design('o'));
    // direct print reads template 1
    QCOMPARE(service.readDirectTemplate(kForm).value.bytes, slot == Slot::One ? design('b') : design('o'));
    QCOMPARE(reportRows(), rows);
}

void tst_CPrintService::readByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a seeded row, no template yet") << kForm << true;
    QTest::newRow("no such row") << QStringLiteral("没有这个报表") << false;
    QTest::newRow("a quote in the name") << QStringLiteral("采购入库单' or ''='") << false;
}

void tst_CPrintService::readByName()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    CPrintService service(db());
    for (Slot slot : {Slot::One, Slot::Two}) {
        const auto read = service.readTemplate(name, slot);
        QVERIFY2(read.ok, qPrintable(read.message));
        QCOMPARE(read.value.rowExists, exists);
        QVERIFY(read.value.bytes.isEmpty());
    }
    const auto direct = service.readDirectTemplate(name);
    QVERIFY2(direct.ok, qPrintable(direct.message));
    QCOMPARE(direct.value.rowExists, exists);
    QVERIFY(direct.value.bytes.isEmpty());
}

void tst_CPrintService::saveWithoutRowIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such row") << QStringLiteral("没有这个报表");
    QTest::newRow("a quote in the name") << QStringLiteral("x' or reportlist_bbmc <> '");
}

void tst_CPrintService::saveWithoutRowIsRefused()
{
    QFETCH(QString, name);
    const int rows = reportRows();
    const CResult saved = CPrintService(db()).saveTemplate(name, Slot::One, design('a'));
    QVERIFY(!saved.ok);
    QVERIFY(!saved.failure);
    QVERIFY(saved.message.contains(name));
    QCOMPARE(reportRows(), rows);
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from reportlist where reportlist_bbnr1 is not null")).toInt(),
             0);
}

void tst_CPrintService::noSlotIsRefused()
{
    CPrintService service(db());
    const auto read = service.readTemplate(kForm, Slot::None);
    QVERIFY(!read.ok);
    QVERIFY(!read.failure);
    QVERIFY(!service.saveTemplate(kForm, Slot::None, design('a')).ok);
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from reportlist\n"
                                        " where reportlist_bbnr1 is not null or reportlist_bbnr2 is not null"))
                 .toInt(),
             0);
}

void tst_CPrintService::columnInfoReadsTypeAndTotal()
{
    const auto info = CPrintService(db()).columnInfo(kReport);
    QVERIFY2(info.ok, qPrintable(info.message));
    const QList<ColumnInfo> expected{{QStringLiteral("期间"), QStringLiteral("S"), false},
                                     {QStringLiteral("物料编号"), QStringLiteral("S"), false},
                                     {QStringLiteral("数量"), QStringLiteral("NZ"), true},
                                     {QStringLiteral("单价"), QStringLiteral("ND"), false},
                                     {QStringLiteral("金额"), QStringLiteral("NJ"), true},
                                     {QStringLiteral("备注"), QStringLiteral("S"), false}};
    QCOMPARE(info.value, expected);
    QVERIFY(CPrintService(db()).columnInfo(QStringLiteral("没有这个报表")).value.isEmpty());
}

void tst_CPrintService::hiddenCaptionsAreGridColumnsOnly()
{
    // 期间 is a hidden title box, not a grid column
    const auto hidden = CPrintService(db()).hiddenCaptions(kReport);
    QVERIFY2(hidden.ok, qPrintable(hidden.message));
    QCOMPARE(hidden.value, (QStringList{QStringLiteral("单价"), QStringLiteral("备注")}));
}

void tst_CPrintService::fetchKeepsOrderAndPrecision()
{
    const QString quoted = QStringLiteral("O'Brien \"螺栓\"");
    const CSqlStatement statement{
        QStringLiteral("select g as 序号, 12345678901234567890.1234567890::numeric(30,10) * g as 金额,\n"
                       "       ? as 名称, g = 2 as 审核, 1.5::float8 as 比率\n"
                       "  from generate_series(1, 3) g order by g desc"),
        {quoted}};
    const auto fetched = CPrintService(db()).fetch(statement);
    QVERIFY2(fetched.ok, qPrintable(fetched.message));
    const CPrintData &data = fetched.value;
    QCOMPARE(data.columns, (QStringList{QStringLiteral("序号"), QStringLiteral("金额"), QStringLiteral("名称"),
                                        QStringLiteral("审核"), QStringLiteral("比率")}));
    QCOMPARE(data.kinds, (QList<Kind>{Kind::Number, Kind::Number, Kind::Text, Kind::YesNo, Kind::Number}));
    QCOMPARE(data.rows.size(), 3);
    QCOMPARE(data.rows.at(0).at(0).toInt(), 3);
    QCOMPARE(data.rows.at(2).at(0).toInt(), 1);
    QCOMPARE(data.rows.at(0).at(1).toString(), QStringLiteral("37037036703703703670.3703703670"));
    QCOMPARE(data.rows.at(2).at(2).toString(), quoted);
    QCOMPARE(data.rows.at(1).at(3).toBool(), true);
    QCOMPARE(data.indexOf(QStringLiteral("审核")), 3);

    const auto bad = CPrintService(db()).fetch({QStringLiteral("select no_such_column from reportlist"), {}});
    QVERIFY(!bad.ok);
    QVERIFY(bad.failure);
}

void tst_CPrintService::fieldsOfGivesKinds_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("blank number") << "0.000000" << Kind::Number;
    QTest::newRow("smallint flag") << "0::smallint" << Kind::Number;
    QTest::newRow("bigint") << "count(*)" << Kind::Number;
    QTest::newRow("boolean") << "false" << Kind::YesNo;
    QTest::newRow("untyped blank") << "''" << Kind::Text;
    QTest::newRow("date8") << "'20240510'::char(8)" << Kind::Text;
    QTest::newRow("date") << "current_date" << Kind::Text;
    QTest::newRow("bound value") << "?::text" << Kind::Text;
}

void tst_CPrintService::fieldsOfGivesKinds()
{
    QFETCH(QString, expression);
    QFETCH(Kind, kind);
    CSqlStatement statement{QStringLiteral("select %1 as \"字段\", reportlist_bbmc as \"名称\" from reportlist "
                                           "group by reportlist_bbmc")
                                .arg(expression),
                            {}};
    if (expression.contains(QLatin1Char('?'))) {
        statement.values << QStringLiteral("a'b");
    }
    const auto fields = CPrintService(db()).fieldsOf(statement);
    QVERIFY2(fields.ok, qPrintable(fields.message));
    QCOMPARE(fields.value.columns, (QStringList{QStringLiteral("字段"), QStringLiteral("名称")}));
    QCOMPARE(fields.value.kinds, (QList<Kind>{kind, Kind::Text}));
    QVERIFY(fields.value.rows.isEmpty());
}

QStringList tst_CPrintService::documentCaptions()
{
    QStringList captions;
    CRecordset rs = db().query(QStringLiteral("select 显示名 from sys_tbcolumn where 表名 = ? and 显示 = 1\n"
                                              " order by 表头 desc, 顺序"),
                               {kForm});
    while (rs.next()) {
        captions << rs.text(0);
    }
    return captions << QStringLiteral("fid");
}

void tst_CPrintService::documentStatementOfAReceipt()
{
    CPrintService service(db());
    const auto statement = service.documentStatement(kForm, m_serial);
    QVERIFY2(statement.ok, qPrintable(statement.message));
    QCOMPARE(statement.value.values, QVariantList{m_serial});
    const auto fetched = service.fetch(statement.value);
    QVERIFY2(fetched.ok, qPrintable(fetched.message));
    const CPrintData &data = fetched.value;

    const QStringList captions = documentCaptions();
    QVERIFY(captions.contains(QStringLiteral("单据号")));
    QVERIFY(captions.contains(QStringLiteral("金额")));
    QCOMPARE(data.columns, captions);
    QCOMPARE(data.rows.size(), 3);
    const int number = data.indexOf(QStringLiteral("单据号"));
    const int line = data.indexOf(QStringLiteral("分录号"));
    const int name = data.indexOf(QStringLiteral("物料名称"));
    const int amount = data.indexOf(QStringLiteral("金额"));
    const int fid = data.indexOf(QStringLiteral("fid"));
    for (int row = 0; row < 3; ++row) {
        const QVariantList &values = data.rows.at(row);
        QCOMPARE(values.at(number).toString(), QStringLiteral("CR0041"));
        QCOMPARE(values.at(line).toInt(), row + 1);
        QCOMPARE(values.at(name).toString(), QStringLiteral("六角螺栓"));
        QCOMPARE(CRecordset::plainDecimal(values.at(amount).toString()), QString::number(100 * (row + 1)));
        QCOMPARE(values.at(fid),
                 db().scalar(QStringLiteral("select kcrkd2_id from kcrkd2 where kcrkd2_lsbh = ? and kcrkd2_flh = ?"),
                             {m_serial, row + 1}));
    }
}

void tst_CPrintService::documentStatementWithoutSerial()
{
    CPrintService service(db());
    const auto statement = service.documentStatement(kForm, std::nullopt);
    QVERIFY2(statement.ok, qPrintable(statement.message));
    QVERIFY(statement.value.values.isEmpty());
    const auto fetched = service.fetch(statement.value);
    QVERIFY2(fetched.ok, qPrintable(fetched.message));
    QCOMPARE(fetched.value.columns, documentCaptions());
    QVERIFY(fetched.value.rows.isEmpty());
}

void tst_CPrintService::documentStatementOfNoDocumentType()
{
    const auto statement = CPrintService(db()).documentStatement(kReport, 1);
    QVERIFY(!statement.ok);
    QVERIFY(!statement.failure);
}

QTEST_GUILESS_MAIN(tst_CPrintService)
#include "tst_CPrintService.moc"
