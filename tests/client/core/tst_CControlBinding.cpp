#include "CColumnDictionary.h"
#include "CControlBinding.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QtTest>

namespace {
const QString kTable = QStringLiteral("测试入库单");

// Control ids of the form below, as the control-field table binds them.
enum : int {
    IdDate = 1492,          // KCRKD1_YWRQ
    IdNumber = 1493,        // KCRKD1_SJDH
    IdPartner = 1495,       // KCRKD1_DWBH
    IdAudited = 1489,       // KCRKD1_SHBZ
    IdRed = 1490,           // KCRKD1_HZBZ
    IdKind = 1491,          // KCRKD1_PJLX
    IdNote = 1679,          // KCRKD1_ZY
    IdMaker = 1513,         // KCRKD1_ZDR
    IdMoveNote = 1561,      // KCYKD1_ZY
    IdMoveNoteLater = 1681, // KCYKD1_ZY again
    IdStartDate = 1544,     // F_QSRQ: a filter field, no column of any table
};

template <class W>
W *bound(QWidget *parent, int id)
{
    auto *w = new W(parent);
    w->setProperty(CControlValue::kControlIdProperty, id);
    return w;
}

// A document header as the forms build it: edits, check boxes, a list box, a nested group and
// controls that are not bound.
struct Form
{
    QWidget window;
    QLineEdit *date = bound<QLineEdit>(&window, IdDate);
    QLineEdit *number = bound<QLineEdit>(&window, IdNumber);
    QLineEdit *partner = bound<QLineEdit>(&window, IdPartner);
    QCheckBox *audited = bound<QCheckBox>(&window, IdAudited);
    QCheckBox *red = bound<QCheckBox>(&window, IdRed);
    QComboBox *kind = bound<QComboBox>(&window, IdKind);
    QLineEdit *unboundId = bound<QLineEdit>(&window, 99999);
    QLineEdit *noId = new QLineEdit(&window);
    QGroupBox *group = new QGroupBox(&window);
    QLineEdit *note = bound<QLineEdit>(group, IdNote);
    QLineEdit *maker = bound<QLineEdit>(group, IdMaker);

    Form() { kind->addItems({QStringLiteral("蓝字"), QStringLiteral("红字")}); }

    CControlBinding::FieldMap map()
    {
        CControlBinding::FieldMap fields;
        CControlBinding::MapControlsToFields(&window, fields);
        return fields;
    }
};
} // namespace

// Binding a form's controls to the dictionary of a real book: the field map, loading a record,
// the new-record reset, placeholders in conditions and lookup keys.
class tst_CControlBinding : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void mapBindsControlsByTheirIds();
    void mapKeepsTheLaterControlOfAField();

    void loadWritesTheFirstRowByType_data();
    void loadWritesTheFirstRowByType();
    void loadWithoutRowsLeavesTheControls();
    void loadBindsTheQueryValues();
    void loadFailureIsShownAndKeepsTheControls();

    void resetClearsFlaggedFieldsWithTheBookDate();
    void resetClearsTheGridBelowItsCaptions();

    void expandPlaceholders_data();
    void expandPlaceholders();
    void expandedConditionKeepsValuesAsData();

    void lookupKeyByCode_data();
    void lookupKeyByCode();
    void lookupKeyFailureKeepsTheValue();

    void fieldShowViewIsOptional();
    void fieldShowTakesNamesTheCatalogHolds_data();
    void fieldShowTakesNamesTheCatalogHolds();
    void colorRowsWhereFindsTheCaption();

private:
    QList<CColumnDef> rows();

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CControlBinding::initTestCase()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.create(QStringLiteral("tst_ccontrolbinding"));
    m_book.db().executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 置空, 切换, 帮助)
values
    ('测试入库单', 'KCRKD1_YWRQ', '业务日期', 'D', 1, 1, 1, 0, ''),
    ('测试入库单', 'KCRKD1_SJDH', '单据号',   'S', 2, 1, 1, 0, ''),
    ('测试入库单', 'kcrkd1_dwbh', '往来户',   'S', 3, 1, 1, 1, 'DWBZ'),
    ('测试入库单', 'KCRKD1_SHBZ', '审核',     'C', 4, 1, 1, 0, ''),
    ('测试入库单', 'KCRKD1_HZBZ', '红字',     'C', 5, 1, 0, 0, ''),
    ('测试入库单', 'KCRKD1_PJLX', '票据类型', 'S', 6, 1, 1, 0, ''),
    ('测试入库单', 'KCRKD1_ZY',   '摘要',     'S', 7, 1, 0, 0, ''),
    ('测试入库单', 'KCRKD1_ZDR',  '制单人',   'S', 8, 1, 0, 0, ''),
    ('测试入库单', 'KCRKD1_JE',   '金额',     'NJ', 9, 1, 1, 0, ''),
    ('测试入库单', 'KCRKD2_WLBH', '物料编号', 'S', 1, 0, 1, 0, '');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh)
values ('0101', '岚沃五金', '01'), ('0102', 'O''Brien & Co', '02');
insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd)
values (90, 'GONEBZ', '已删除', 'no_such_table', 'no_such_table_bh', 'no_such_table_mc');
)"));
}

void tst_CControlBinding::init()
{
    m_app = std::make_unique<CQVSoftApp>();
    if (CTestBook::haveServer()) {
        m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    }
}

void tst_CControlBinding::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

QList<CColumnDef> tst_CControlBinding::rows()
{
    return CColumnDictionary::shared().columns(m_book.db(), kTable);
}

// ---------------------------------------------------------------- field map

void tst_CControlBinding::mapBindsControlsByTheirIds()
{
    Form form;
    auto *filter = bound<QLineEdit>(&form.window, IdStartDate);
    CControlBinding::FieldMap fields;
    QCOMPARE(CQVSoftApp::MapControlsToFields(&form.window, fields), 9);
    QCOMPARE(fields.size(), 9);
    QCOMPARE(fields.value(QStringLiteral("KCRKD1_YWRQ")), form.date);
    QCOMPARE(fields.value(QStringLiteral("KCRKD1_PJLX")), form.kind);
    QCOMPARE(fields.value(QStringLiteral("KCRKD1_ZY")), form.note); // inside the group box
    // a text that names no column of a table still binds its control
    QCOMPARE(fields.value(QStringLiteral("F_QSRQ")), filter);
    QVERIFY(!fields.values().contains(form.unboundId));
    QVERIFY(!fields.values().contains(form.noId));
    QVERIFY(!fields.values().contains(form.group));
    // dictionary rows may spell a field in any case
    QCOMPARE(CControlBinding::controlOf(fields, QStringLiteral("kcrkd1_ywrq")), form.date);
    QCOMPARE(CControlBinding::controlOf(fields, QStringLiteral("KCRKD1_NONE")), nullptr);
}

void tst_CControlBinding::mapKeepsTheLaterControlOfAField()
{
    QWidget window;
    auto *first = bound<QLineEdit>(&window, IdMoveNote);
    auto *later = bound<QLineEdit>(&window, IdMoveNoteLater);
    CControlBinding::FieldMap fields;
    QCOMPARE(CControlBinding::MapControlsToFields(&window, fields), 2);
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.value(QStringLiteral("KCYKD1_ZY")), later);
    QVERIFY(first);

    // a second walk adds to the map (the document form enters more names into it)
    QWidget other;
    auto *date = bound<QLineEdit>(&other, IdDate);
    QCOMPARE(CControlBinding::MapControlsToFields(&other, fields), 1);
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.value(QStringLiteral("KCRKD1_YWRQ")), date);
}

// ---------------------------------------------------------------- loading

void tst_CControlBinding::loadWritesTheFirstRowByType_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("audited");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("partner");

    QTest::newRow("eight digits, flag set, item chosen")
        << "'20240315' as \"业务日期\", 1::smallint as \"审核\", '红字' as \"票据类型\", '岚沃五金' as \"往来户\""
        << "2024.03.15" << true << 1 << "岚沃五金";
    QTest::newRow("NULL date, NULL flag, NULL item")
        << "null::varchar as \"业务日期\", null::smallint as \"审核\", null::varchar as \"票据类型\", "
           "null::varchar as \"往来户\""
        << "0000.00.00" << false << -1 << "";
    QTest::newRow("empty date, flag cleared, no such item")
        << "'' as \"业务日期\", 0::smallint as \"审核\", '' as \"票据类型\", '' as \"往来户\""
        << "0000.00.00" << false << -1 << "";
    QTest::newRow("date column, boolean flag")
        << "date '2023-12-01' as \"业务日期\", true as \"审核\", '蓝字' as \"票据类型\", 'x' as \"往来户\""
        << "2023.12.01" << true << 0 << "x";
    QTest::newRow("only the first row counts")
        << "d as \"业务日期\", 1 as \"审核\", '蓝字' as \"票据类型\", p as \"往来户\" "
           "from (values ('20240101', 'a'), ('20250202', 'b')) v(d, p) order by d"
        << "2024.01.01" << true << 0 << "a";
}

void tst_CControlBinding::loadWritesTheFirstRowByType()
{
    QV_REQUIRE_DB();
    QFETCH(QString, select);
    QFETCH(QString, date);
    QFETCH(bool, audited);
    QFETCH(int, kind);
    QFETCH(QString, partner);
    Form form;
    form.audited->setChecked(!audited);
    form.partner->setText(QStringLiteral("old"));
    form.kind->setCurrentIndex(kind == 0 ? 1 : 0);

    CScriptedPrompts prompts;
    QVERIFY(m_app->LoadRecordToControls(QStringLiteral("select ") + select, form.map(), rows()));
    QCOMPARE(prompts.entries().size(), 0);
    QCOMPARE(form.date->text(), date);
    QCOMPARE(form.audited->isChecked(), audited);
    QCOMPARE(form.kind->currentIndex(), kind);
    QCOMPARE(form.partner->text(), partner);
    QCOMPARE(form.partner->cursorPosition(), 0); // a long name shows its beginning in a narrow edit
}

void tst_CControlBinding::loadWithoutRowsLeavesTheControls()
{
    QV_REQUIRE_DB();
    Form form;
    form.date->setText(QStringLiteral("2020.01.01"));
    QVERIFY(!m_app->LoadRecordToControls(QStringLiteral("select '20240315' as \"业务日期\" where 1 = 2"), form.map(),
                                         rows()));
    QCOMPARE(form.date->text(), QStringLiteral("2020.01.01"));
}

void tst_CControlBinding::loadBindsTheQueryValues()
{
    QV_REQUIRE_DB();
    Form form;
    form.note->setText(QStringLiteral("keep"));
    form.maker->setText(QStringLiteral("keep"));
    // captions without a dictionary row and fields without a control are passed over; numbers
    // show as the recordset gives them
    QVERIFY(m_app->LoadRecordToControls(
        QStringLiteral("select zwdwzd_dwbh as \"单据号\", 12.500::numeric as \"金额\", 'x' as \"无此字段\",\n"
                       "       zwdwzd_dwmc as \"制单人\"\n"
                       "from zwdwzd where zwdwzd_dwmc = ?"),
        form.map(), rows(), {QStringLiteral("O'Brien & Co")}));
    QCOMPARE(form.number->text(), QStringLiteral("0102"));
    QCOMPARE(form.maker->text(), QStringLiteral("O'Brien & Co"));
    QCOMPARE(form.note->text(), QStringLiteral("keep"));
}

void tst_CControlBinding::loadFailureIsShownAndKeepsTheControls()
{
    QV_REQUIRE_DB();
    Form form;
    form.date->setText(QStringLiteral("2020.01.01"));
    CScriptedPrompts prompts;
    QVERIFY(!m_app->LoadRecordToControls(QStringLiteral("select x as \"业务日期\" from no_such_table"), form.map(),
                                         rows()));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("no_such_table")));
    QCOMPARE(form.date->text(), QStringLiteral("2020.01.01"));

    CQVSoftApp offline;
    QVERIFY(!offline.LoadRecordToControls(QStringLiteral("select 1"), form.map(), rows()));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 2);
}

// ---------------------------------------------------------------- new record

void tst_CControlBinding::resetClearsFlaggedFieldsWithTheBookDate()
{
    QV_REQUIRE_DB();
    Form form;
    form.date->setText(QStringLiteral("2020.01.01"));
    form.number->setText(QStringLiteral("CR0000001"));
    form.partner->setText(QStringLiteral("岚沃五金"));
    form.audited->setChecked(true);
    form.red->setChecked(true);
    form.kind->setCurrentIndex(1);
    form.note->setText(QStringLiteral("摘要"));
    form.maker->setText(QStringLiteral("张三"));
    // the bookkeeping date, which is not today
    m_app->m_dtBookDate = QDateTime(QDate(2024, 5, 20), QTime(9, 0));

    m_app->ResetControlsByMetadata(nullptr, form.map(), rows());
    QCOMPARE(form.date->text(), QStringLiteral("2024.05.20"));
    QCOMPARE(form.number->text(), QString());
    QCOMPARE(form.partner->text(), QString());
    QVERIFY(!form.audited->isChecked());
    QCOMPARE(form.kind->currentIndex(), -1);
    // fields without 置空 keep their values
    QVERIFY(form.red->isChecked());
    QCOMPARE(form.note->text(), QStringLiteral("摘要"));
    QCOMPARE(form.maker->text(), QStringLiteral("张三"));
}

void tst_CControlBinding::resetClearsTheGridBelowItsCaptions()
{
    CGridModel grid;
    grid.setCols(3);
    grid.setRows(4);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            grid.setText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
    grid.setRow(3);
    CControlBinding::ResetControlsByMetadata({}, {}, &grid, QDate(2024, 5, 20));
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            const QString kept = QStringLiteral("%1,%2").arg(r).arg(c);
            QCOMPARE(grid.text(r, c), r == 0 || c == 0 ? kept : QString());
        }
    }
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.rows(), 4);

    CGridModel captionsOnly;
    captionsOnly.setCols(2);
    captionsOnly.setRows(1);
    captionsOnly.setFixedRows(1);
    captionsOnly.setText(0, 1, QStringLiteral("物料编号"));
    CControlBinding::ResetControlsByMetadata({}, {}, &captionsOnly, QDate(2024, 5, 20));
    QCOMPARE(captionsOnly.text(0, 1), QStringLiteral("物料编号"));
    QCOMPARE(captionsOnly.rows(), 1);
}

// ---------------------------------------------------------------- placeholders

void tst_CControlBinding::expandPlaceholders_data()
{
    QTest::addColumn<QString>("number"); // the text of KCRKD1_SJDH's control
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("quoted placeholder") << "CR0000001"
                                        << "a.x='@KCRKD1_SJDH ' and 1=1"
                                        << "a.x='CR0000001' and 1=1";
    QTest::newRow("apostrophe in the value") << "O'Brien"
                                             << "a.x='@KCRKD1_SJDH '"
                                             << "a.x='O''Brien'";
    QTest::newRow("every occurrence") << "CR1"
                                      << "x='@KCRKD1_SJDH ' or y='@KCRKD1_SJDH '"
                                      << "x='CR1' or y='CR1'";
    QTest::newRow("name in another case") << "CR1"
                                          << "x='@kcrkd1_sjdh '"
                                          << "x='CR1'";
    QTest::newRow("text beginning with @ stays") << "CR1"
                                                 << "@KCRKD1_SJDH x='@KCRKD1_SJDH '"
                                                 << "@KCRKD1_SJDH x='@KCRKD1_SJDH '";
    QTest::newRow("no blank after the name") << "CR1"
                                             << "x='@KCRKD1_SJDH"
                                             << "x='@KCRKD1_SJDH";
    QTest::newRow("unknown name stays, later ones expand") << "CR1"
                                                           << "x='@NO_SUCH ' and y='@KCRKD1_SJDH '"
                                                           << "x='@NO_SUCH ' and y='CR1'";
    QTest::newRow("inside a longer literal") << "C'R"
                                             << "x like '@KCRKD1_SJDH %'"
                                             << "x like 'C''R%'";
    QTest::newRow("bare placeholder becomes a literal") << "1 or 1=1"
                                                        << "x=@KCRKD1_SJDH and y=1"
                                                        << "x='1 or 1=1'and y=1";
    QTest::newRow("a value holding a placeholder is not expanded again") << "@KCRKD1_ZY "
                                                                         << "x='@KCRKD1_SJDH ' and z='@KCRKD1_ZY '"
                                                                         << "x='@KCRKD1_ZY ' and z='摘要'";
    QTest::newRow("check box and list box without choice") << "CR1"
                                                           << "a=@KCRKD1_SHBZ and b='@KCRKD1_PJLX '"
                                                           << "a='1'and b=''";
    QTest::newRow("nothing to expand") << "CR1"
                                       << "ZWDWZD_XZBH='01'"
                                       << "ZWDWZD_XZBH='01'";
}

void tst_CControlBinding::expandPlaceholders()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    Form form;
    form.number->setText(number);
    form.note->setText(QStringLiteral("摘要"));
    form.audited->setChecked(true);
    form.kind->setCurrentIndex(-1);
    QCOMPARE(m_app->ExpandFieldPlaceholders(form.map(), text), expanded);
}

void tst_CControlBinding::expandedConditionKeepsValuesAsData()
{
    QV_REQUIRE_DB();
    Form form;
    const QString condition = QStringLiteral(" and zwdwzd_dwmc='@KCRKD1_DWBH ' and zwdwzd_xzbh like '@KCRKD1_ZY %'");
    const QString select = QStringLiteral("select count(*) from zwdwzd where 1=1");

    form.partner->setText(QStringLiteral("O'Brien & Co"));
    form.note->setText(QStringLiteral("0"));
    QCOMPARE(m_book.db().scalar(select + m_app->ExpandFieldPlaceholders(form.map(), condition)).toInt(), 1);

    // what would close the literal stays inside it
    form.partner->setText(QStringLiteral("x' or '1'='1"));
    form.note->setText(QStringLiteral("' or ''='"));
    QCOMPARE(m_book.db().scalar(select + m_app->ExpandFieldPlaceholders(form.map(), condition)).toInt(), 0);
}

// ---------------------------------------------------------------- lookup keys

void tst_CControlBinding::lookupKeyByCode_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<QString>("key");

    QTest::newRow("shown name to key") << "ZWDWZD"
                                       << "岚沃五金" << true << "0101";
    QTest::newRow("table name in lower case") << "zwdwzd"
                                              << "岚沃五金" << true << "0101";
    QTest::newRow("apostrophe in the value") << "ZWDWZD"
                                             << "O'Brien & Co" << true << "0102";
    QTest::newRow("trailing blanks are cut") << "ZWDWZD"
                                             << "岚沃五金  " << true << "0101";
    QTest::newRow("no row has the value") << "ZWDWZD"
                                          << "无此单位" << true << "";
    QTest::newRow("table without a lookup") << "NO_LOOKUP"
                                            << "岚沃五金" << false << "岚沃五金";
}

void tst_CControlBinding::lookupKeyByCode()
{
    QV_REQUIRE_DB();
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(bool, defined);
    QFETCH(QString, key);
    CScriptedPrompts prompts;
    QCOMPARE(m_app->LookupKeyByCode(table, value), defined);
    QCOMPARE(value, key);
    QCOMPARE(prompts.entries().size(), 0);
}

void tst_CControlBinding::lookupKeyFailureKeepsTheValue()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QString value = QStringLiteral("岚沃五金");
    QVERIFY(!m_app->LookupKeyByCode(QStringLiteral("no_such_table"), value));
    QCOMPARE(value, QStringLiteral("岚沃五金"));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);

    CQVSoftApp offline;
    QVERIFY(!offline.LookupKeyByCode(QStringLiteral("ZWDWZD"), value));
    QCOMPARE(value, QStringLiteral("岚沃五金"));
}

// ---------------------------------------------------------------- unreached helpers

void tst_CControlBinding::fieldShowViewIsOptional()
{
    QV_REQUIRE_DB();
    // the book's own field map steps aside while the view of this test stands in for it
    m_book.db().execute(QStringLiteral("alter table v_fieldshow rename to v_fieldshow_book"));
    CScriptedPrompts prompts;
    QString value = QStringLiteral("0101");
    QVERIFY(!m_app->GetDisplayValue(QStringLiteral("往来户"), value));
    QVERIFY(!m_app->GetStoredValue(QStringLiteral("往来户"), value));
    QCOMPARE(value, QStringLiteral("0101"));
    QCOMPARE(prompts.entries().size(), 0);

    m_book.db().execute(
        QStringLiteral("create view v_fieldshow as\n"
                       "select '往来户'::varchar as 字段名, 0 as 资源号, 'zwdwzd_dwbh'::varchar as field,\n"
                       "       'zwdwzd'::varchar as sourcetable, 'zwdwzd_dwmc'::varchar as substd"));
    QVERIFY(m_app->GetDisplayValue(QStringLiteral("往来户"), value));
    QCOMPARE(value, QStringLiteral("岚沃五金"));
    QVERIFY(m_app->GetStoredValue(QStringLiteral("往来户"), value));
    QCOMPARE(value, QStringLiteral("0101"));
    value = QStringLiteral("O'Brien & Co");
    QVERIFY(m_app->GetStoredValue(QStringLiteral("往来户"), value));
    QCOMPARE(value, QStringLiteral("0102"));
    value = QStringLiteral("0101");
    QVERIFY(!m_app->GetDisplayValue(QStringLiteral("部门"), value)); // a field the view does not list
    QCOMPARE(value, QStringLiteral("0101"));
    m_book.db().execute(QStringLiteral("drop view v_fieldshow"));
    m_book.db().execute(QStringLiteral("alter table v_fieldshow_book rename to v_fieldshow"));
    QCOMPARE(prompts.entries().size(), 0);
}

void tst_CControlBinding::fieldShowTakesNamesTheCatalogHolds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("errors");
    // the book's row: customers of base_cust by 往来户名称 -> 客户id
    QTest::newRow("customer found") << "客户ID" << "O'Brien & Co" << true << "0102" << 0;
    QTest::newRow("a supplier is no customer") << "客户ID" << "岚沃五金" << true << "" << 0;
    QTest::newRow("table unknown to the catalog") << "坏表" << "岚沃五金" << false << "岚沃五金" << 1;
    QTest::newRow("column unknown to the catalog") << "坏列" << "岚沃五金" << false << "岚沃五金" << 1;
    QTest::newRow("column name holding a quote") << "引号" << "岚沃五金" << false << "岚沃五金" << 1;
}

void tst_CControlBinding::fieldShowTakesNamesTheCatalogHolds()
{
    QV_REQUIRE_DB();
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, translated);
    QFETCH(QString, result);
    QFETCH(int, errors);
    m_book.db().execute(QStringLiteral("insert into v_fieldshow (字段名, field, sourcetable, substd) values\n"
                                       "    ('坏表', '往来户名称', '客户表', '客户id'),\n"
                                       "    ('坏列', '往来户简称', 'base_cust', '客户id'),\n"
                                       "    ('引号', '往来户名称\" from zwdwzd --', 'base_cust', '客户id')\n"
                                       "on conflict do nothing"));
    CScriptedPrompts prompts;
    QCOMPARE(m_app->GetDisplayValue(field, value), translated);
    QCOMPARE(value, result);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), errors);
}

void tst_CControlBinding::colorRowsWhereFindsTheCaption()
{
    QStandardItemModel grid(4, 3);
    grid.setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("fid"), QStringLiteral("状态")});
    const QStringList states = {QStringLiteral("红字"), QStringLiteral("蓝字"), QStringLiteral("红字"), QString()};
    for (int r = 0; r < 4; ++r) {
        grid.setData(grid.index(r, 2), states.at(r));
    }
    const QColor red(59, 105, 167);
    QCOMPARE(CQVSoftApp::ColorRowsWhere(&grid, QStringLiteral("状态"), QStringLiteral("红字"), red), 2);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(grid.data(grid.index(r, c), Qt::BackgroundRole).value<QColor>(),
                     states.at(r) == QStringLiteral("红字") ? red : QColor());
        }
    }
    QCOMPARE(CControlBinding::captionColumn(&grid, QStringLiteral("FID")), 1);
    QCOMPARE(CQVSoftApp::ColorRowsWhere(&grid, QStringLiteral("无此列"), QStringLiteral("红字"), red), 0);
    QCOMPARE(CQVSoftApp::ColorRowsWhere(nullptr, QStringLiteral("状态"), QStringLiteral("红字"), red), 0);
}

QTEST_MAIN(tst_CControlBinding)
#include "tst_CControlBinding.moc"
