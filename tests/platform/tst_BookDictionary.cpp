#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QtTest>

// The rows every book starts with: the dictionary names real columns, the document types carry the
// codes the programs hard-code, and the function tree matches the menu the rights gate checks.
class tst_BookDictionary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dictionaryRowsNameRealColumns();
    void dictionaryCheckFindsBadRows_data();
    void dictionaryCheckFindsBadRows();
    void dictionaryInvariantsHold();
    void invariantCheckFindsBadRows_data();
    void invariantCheckFindsBadRows();
    void formulasNameGridFieldsAndEvaluate();
    void formulaCheckFindsBadRows_data();
    void formulaCheckFindsBadRows();
    void bookSettingsFormRoundTrips();
    void documentTypesKeepTheirCodes_data();
    void documentTypesKeepTheirCodes();
    void everyDocumentTypeHasTemplateAndRights();
    void lookupsAreDefinedOnce_data();
    void lookupsAreDefinedOnce();
    void reportFolderPickerListsTheFolders();
    void functionTreeIsWellFormed();
    void everyMenuFunctionHasItsRightsRow();
    void framesCommandsHaveNoRightsRow_data();
    void framesCommandsHaveNoRightsRow();
    void rightsOnlyRowsHangUnderFunctions();
    void writeOffFormsCarryTheirColumns_data();
    void writeOffFormsCarryTheirColumns();
    void queryListsCarryTheRequiredColumns_data();
    void queryListsCarryTheRequiredColumns();
    void queryListLookupsShowNames();
    void orderStatesShowTheirWords();
    void listedTypesHaveTheirDeleteRight();
    void headerTablesAreIndexedForTheLists();

private:
    static QStringList dictionaryFaults(CDatabase &db);
    static QStringList invariantFaults(CDatabase &db);
    static QStringList formulaFaults(CDatabase &db);
    CTestBook m_book;
};

namespace {
// The rights keys of the main menu: each item's text before its first blank.
const QStringList kMenuFunctions = {QStringLiteral("账套选项"),
                                    QStringLiteral("用户及权限管理"),
                                    QStringLiteral("物料"),
                                    QStringLiteral("往来户"),
                                    QStringLiteral("组织机构"),
                                    QStringLiteral("仓库"),
                                    QStringLiteral("计量单位"),
                                    QStringLiteral("码表"),
                                    QStringLiteral("辅助资料"),
                                    QStringLiteral("基础资料导入"),
                                    QStringLiteral("期初其他入库单"),
                                    QStringLiteral("期初其他入库单查询"),
                                    QStringLiteral("期初暂估单"),
                                    QStringLiteral("期初暂估单查询"),
                                    QStringLiteral("在途销售单"),
                                    QStringLiteral("在途销售单查询"),
                                    QStringLiteral("期初应收款单"),
                                    QStringLiteral("期初应收款单查询"),
                                    QStringLiteral("期初应付款单"),
                                    QStringLiteral("期初应付款单查询"),
                                    QStringLiteral("结束初始化"),
                                    QStringLiteral("反初始化"),
                                    QStringLiteral("业务单据总览"),
                                    QStringLiteral("采购订单"),
                                    QStringLiteral("采购订单查询"),
                                    QStringLiteral("采购入库单"),
                                    QStringLiteral("采购入库单查询"),
                                    QStringLiteral("采购发票"),
                                    QStringLiteral("采购发票查询"),
                                    QStringLiteral("完工入库单"),
                                    QStringLiteral("完工入库单查询"),
                                    QStringLiteral("领料出库单"),
                                    QStringLiteral("领料出库单查询"),
                                    QStringLiteral("其他入库单"),
                                    QStringLiteral("其他入库单查询"),
                                    QStringLiteral("其他出库单"),
                                    QStringLiteral("其他出库单查询"),
                                    QStringLiteral("形态转换单"),
                                    QStringLiteral("形态转换单查询"),
                                    QStringLiteral("调拨移库单"),
                                    QStringLiteral("调拨移库单查询"),
                                    QStringLiteral("盘盈入库单"),
                                    QStringLiteral("盘盈入库单查询"),
                                    QStringLiteral("盘亏出库单"),
                                    QStringLiteral("盘亏出库单查询"),
                                    QStringLiteral("金额调整单"),
                                    QStringLiteral("金额调整单查询"),
                                    QStringLiteral("销售订单"),
                                    QStringLiteral("销售订单查询"),
                                    QStringLiteral("销售出库单"),
                                    QStringLiteral("销售出库单查询"),
                                    QStringLiteral("销售发票"),
                                    QStringLiteral("销售发票查询"),
                                    QStringLiteral("委外出库单"),
                                    QStringLiteral("委外出库单查询"),
                                    QStringLiteral("委外回收单"),
                                    QStringLiteral("委外回收单查询"),
                                    QStringLiteral("委外发票"),
                                    QStringLiteral("委外发票查询"),
                                    QStringLiteral("委外核销"),
                                    QStringLiteral("委外核销取消"),
                                    QStringLiteral("付款单"),
                                    QStringLiteral("付款单查询"),
                                    QStringLiteral("收款单"),
                                    QStringLiteral("收款单查询"),
                                    QStringLiteral("应付款单"),
                                    QStringLiteral("应付款单查询"),
                                    QStringLiteral("应收款单"),
                                    QStringLiteral("应收款单查询"),
                                    QStringLiteral("往来核销"),
                                    QStringLiteral("往来核销取消"),
                                    QStringLiteral("出库核算"),
                                    QStringLiteral("入库核算"),
                                    QStringLiteral("期末结转"),
                                    QStringLiteral("库存余额月报"),
                                    QStringLiteral("物料收发存汇总表"),
                                    QStringLiteral("库存明细账"),
                                    QStringLiteral("物料分仓库存表"),
                                    QStringLiteral("物料发出汇总表"),
                                    QStringLiteral("供应商往来余额汇总表"),
                                    QStringLiteral("供应商往来余额明细账"),
                                    QStringLiteral("客户往来余额汇总表"),
                                    QStringLiteral("客户往来余额明细账"),
                                    QStringLiteral("报表设计器")};

const QStringList kOperations = {QStringLiteral("新增"), QStringLiteral("编辑"),     QStringLiteral("保存单据"),
                                 QStringLiteral("审核"), QStringLiteral("取消审核"), QStringLiteral("打印"),
                                 QStringLiteral("导出")};
// the rest of a money form's commands; the reversal's key is its whole two-line prompt
const QStringList kMoneyOperations = {QStringLiteral("取消"),     QStringLiteral("前单"),     QStringLiteral("后单"),
                                      QStringLiteral("蓝字"),     QStringLiteral("红字"),     QStringLiteral("复制"),
                                      QStringLiteral("删除分录"), QStringLiteral("刷新"),     QStringLiteral("查找单据"),
                                      QStringLiteral("红字参照\n冲销")};
// the rest of an invoice's commands; it has no 复制 and no 冲销
const QStringList kInvoiceOperations = {QStringLiteral("取消"), QStringLiteral("删除分录"), QStringLiteral("刷新"),
                                        QStringLiteral("前单"), QStringLiteral("后单"),     QStringLiteral("蓝字"),
                                        QStringLiteral("红字"), QStringLiteral("参照"),     QStringLiteral("其他"),
                                        QStringLiteral("查找单据")};

bool relationHasColumn(CDatabase &db, const QString &relation, const QString &column)
{
    return db.scalar(QStringLiteral("select count(*) from information_schema.columns where table_schema = 'public' "
                                    "and table_name = lower(?) and column_name = lower(?)"),
                     {relation, column})
               .toInt() > 0;
}

bool relationExists(CDatabase &db, const QString &relation)
{
    return db.scalar(QStringLiteral("select count(*) from information_schema.tables where table_schema = 'public' "
                                    "and table_name = lower(?)"),
                     {relation})
               .toInt() > 0;
}
} // namespace

void tst_BookDictionary::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookdictionary"));
}

void tst_BookDictionary::cleanupTestCase()
{
    m_book.drop();
}

// Every dictionary row that names a column <TABLE>_<FIELD> must find it: in the table of its prefix,
// else in a table the logical name stands for (its document type's or list's tables). Not checked:
// working-table fields of reports (FF_) and filter controls (F_), which no table holds, and fields
// that are expressions rather than column names. A row shown through a lookup needs that lookup,
// and the lookup's table needs its key and display columns.
QStringList tst_BookDictionary::dictionaryFaults(CDatabase &db)
{
    static const QRegularExpression columnName(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)_[A-Za-z0-9_]+$"));
    struct Row
    {
        QString logical, field, caption, help, lookupTable, lookupKey, lookupShown;
        bool viaLookup, lookupFound;
    };
    // read first: a forward-only result is lost when another statement runs on the connection
    QList<Row> rows;
    {
        CRecordset rs = db.query(QStringLiteral(
            "select 表名, 字段名, 显示名, 切换, glzd, 帮助, iojcbdzd_bh, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd "
            "from v_tbcolumn order by 表名, 表头, 顺序"));
        while (rs.next()) {
            rows << Row{rs.text(0),
                        rs.text(1),
                        rs.text(2),
                        rs.text(5),
                        rs.text(7),
                        rs.text(8),
                        rs.text(9),
                        rs.value(3).toInt() != 0 || !rs.text(4).isEmpty(),
                        !rs.isNull(QStringLiteral("iojcbdzd_bh"))};
        }
    }
    QStringList faults;
    for (const Row &row : std::as_const(rows)) {
        const QString where = QStringLiteral("%1.%2 (%3)").arg(row.logical, row.field, row.caption);
        if (!row.help.isEmpty() && !row.lookupFound) {
            faults << where + QStringLiteral(": unknown lookup ") + row.help;
        } else if (row.viaLookup) {
            if (!relationExists(db, row.lookupTable)) {
                faults << where + QStringLiteral(": lookup table missing ") + row.lookupTable;
            } else if (!relationHasColumn(db, row.lookupTable, row.lookupKey) ||
                       !relationHasColumn(db, row.lookupTable, row.lookupShown)) {
                faults << where + QStringLiteral(": lookup columns missing in ") + row.lookupTable;
            }
        }
        if (row.field.isEmpty()) {
            faults << where + QStringLiteral(": no field");
            continue;
        }
        const QRegularExpressionMatch m = columnName.match(row.field);
        if (!m.hasMatch()) {
            continue; // an expression
        }
        const QString prefix = m.captured(1).toUpper();
        if (prefix == QLatin1String("F") || prefix == QLatin1String("FF")) {
            continue;
        }
        if (relationHasColumn(db, prefix, row.field)) {
            continue;
        }
        QString base = row.logical;
        if (base.endsWith(QStringLiteral("查询"))) {
            base.chop(2);
        }
        QStringList tables;
        {
            CRecordset owners =
                db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable from iobdzd "
                                        "where iobdzd_mc in (?, ?) union all "
                                        "select iojcbdzd_table, '' from iojcbdzd where iojcbdzd_mc = ?"),
                         {row.logical, base, row.logical});
            while (owners.next()) {
                tables << owners.text(0) << owners.text(1);
            }
        }
        bool found = false;
        for (const QString &t : std::as_const(tables)) {
            found = found || (!t.isEmpty() && relationHasColumn(db, t, row.field));
        }
        if (!found) {
            faults << where + QStringLiteral(": no such column");
        }
    }
    return faults;
}

void tst_BookDictionary::dictionaryRowsNameRealColumns()
{
    QVERIFY(m_book.db().scalar(QStringLiteral("select count(*) from sys_tbcolumn")).toInt() > 0);
    const QStringList faults = dictionaryFaults(m_book.db());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_BookDictionary::dictionaryCheckFindsBadRows_data()
{
    QTest::addColumn<QString>("row"); // values of 表名, 字段名, 显示名, 切换, 帮助
    QTest::addColumn<bool>("fault");
    QTest::newRow("misspelt column") << "'测试表', 'LSZTXX_GSMX', '名称', 0, ''" << true;
    QTest::newRow("unknown table") << "'测试表', 'NOSUCH_BH', '编号', 0, ''" << true;
    QTest::newRow("empty field") << "'测试表', '', '空', 0, ''" << true;
    QTest::newRow("lookup over a missing table") << "'测试表', 'LSZTXX_GSMC', '往来户', 1, 'DWBZ'" << true;
    QTest::newRow("real column") << "'测试表', 'lsztxx_gsmc', '名称', 0, ''" << false;
    QTest::newRow("lookup over a real table") << "'测试表', 'LSZTXX_BH', '目录', 1, 'JDBZ'" << false;
    QTest::newRow("report working field") << "'测试表', 'FF_SL', '数量', 0, ''" << false;
    QTest::newRow("expression") << "'测试表', 'LSZTXX_MRSL/100', '税率', 0, ''" << false;
}

void tst_BookDictionary::dictionaryCheckFindsBadRows()
{
    QFETCH(QString, row);
    QFETCH(bool, fault);
    CDatabase &db = m_book.db();
    // the partner table may come with the master data; the check must still see a missing one
    const bool partnersExist = relationExists(db, QStringLiteral("ZWDWZD"));
    if (QString::fromUtf8(QTest::currentDataTag()) == QLatin1String("lookup over a missing table") && partnersExist) {
        QSKIP("the partner table exists in this book");
    }
    db.begin();
    QStringList faults;
    try {
        db.execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 切换, 帮助, 顺序) values (%1, 1)")
                       .arg(row));
        faults = dictionaryFaults(db);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(faults.size(), fault ? 1 : 0);
    if (fault) {
        QVERIFY(faults.first().startsWith(QStringLiteral("测试表.")));
    }
}

// What the grids and the statement builders rely on beyond the constraints: grid fields are the
// columns 1..n of their grid; a lookup table joined twice is aliased on every instance (an
// unaliased one makes its display column ambiguous); a field placeholder of a relation's condition
// is a whole literal '@FIELD ', which the expander replaces by a quoted value.
QStringList tst_BookDictionary::invariantFaults(CDatabase &db)
{
    QStringList faults;
    {
        CRecordset rs =
            db.query(QStringLiteral("select 表名, string_agg(顺序::text, ',' order by 顺序) from sys_tbcolumn "
                                    "where 表头 = 0 group by 表名 "
                                    "having min(顺序) <> 1 or max(顺序) <> count(*) order by 1"));
        while (rs.next()) {
            faults << rs.text(0) + QStringLiteral(": grid orders not 1..n: ") + rs.text(1);
        }
    }
    {
        CRecordset rs = db.query(QStringLiteral(
            "select 表名, lower(iojcbdzd_table) from v_tbcolumn where glzd <> '' "
            "group by 表名, lower(iojcbdzd_table) "
            "having count(*) > 1 and (bool_or(lmark = '') or count(distinct lower(lmark)) < count(*)) order by 1, 2"));
        while (rs.next()) {
            faults << rs.text(0) + QStringLiteral(": lookup table joined twice without an alias each: ") + rs.text(1);
        }
    }
    static const QRegularExpression placeholder(QStringLiteral("'@[A-Za-z0-9_]+ '"));
    CRecordset rs = db.query(QStringLiteral("select ioyygx_bdmc, ioyygx_czmc, ioyygx_gltj, ioyygx_zdtj from ioyygx "
                                            "order by 1, 2"));
    while (rs.next()) {
        for (const int column : {2, 3}) {
            const QString condition = rs.text(column);
            bool bad = condition.startsWith(QLatin1Char('@'));
            for (qsizetype at = condition.indexOf(QLatin1Char('@')); at > 0 && !bad;
                 at = condition.indexOf(QLatin1Char('@'), at + 1)) {
                bad = !placeholder
                           .match(condition, at - 1, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption)
                           .hasMatch();
            }
            if (bad) {
                faults << rs.text(0) + QLatin1Char('/') + rs.text(1) +
                        QStringLiteral(": placeholder outside apostrophes: ") + condition;
            }
        }
    }
    return faults;
}

void tst_BookDictionary::dictionaryInvariantsHold()
{
    const QStringList faults = invariantFaults(m_book.db());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_BookDictionary::invariantCheckFindsBadRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("fault");
    const QString col = QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头, glzd, 帮助, lmark) "
                                       "values ('测试表', 'LSZTXX_GSMC', '甲', %1, 0, %2, %2, %3), "
                                       "('测试表', 'LSZTXX_GSDZ', '乙', %4, 0, %5, %5, %6)");
    QTest::newRow("grid orders 1..2") << col.arg("1", "''", "''", "2", "''", "''") << false;
    QTest::newRow("grid orders with a gap") << col.arg("1", "''", "''", "3", "''", "''") << true;
    QTest::newRow("grid orders from 0") << col.arg("0", "''", "''", "1", "''", "''") << true;
    QTest::newRow("header orders are free")
        << "insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 表头) values ('测试表', 'LSZTXX_GSMC', '甲', 5, 1)"
        << false;
    QTest::newRow("lookup joined twice, both aliased") << col.arg("1", "'DWBZ'", "'a'", "2", "'GYSBZ'", "'b'") << false;
    QTest::newRow("lookup joined twice, one unaliased") << col.arg("1", "'DWBZ'", "''", "2", "'GYSBZ'", "'b'") << true;
    QTest::newRow("lookup joined twice under one alias")
        << col.arg("1", "'DWBZ'", "'a'", "2", "'GYSBZ'", "'A'") << true;
    QTest::newRow("two lookups once each") << col.arg("1", "'DWBZ'", "''", "2", "'WLBZ'", "''") << false;
    const QString rel =
        QStringLiteral("insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx, "
                       "ioyygx_gltj, ioyygx_zdtj) values ('其他入库单', '采购订单', 'C1', 'CZ', %1, %2)");
    QTest::newRow("placeholders inside apostrophes")
        << rel.arg("''", "'CGDD1_DWBH=''@KCRKD1_DWBH '' and CGDD1_BMBH=''@KCRKD1_BMBH '''") << false;
    QTest::newRow("placeholder without apostrophes") << rel.arg("''", "'CGDD1_DWBH=@KCRKD1_DWBH '") << true;
    QTest::newRow("placeholder inside a longer literal") << rel.arg("''", "'CGDD1_ZY=''x@KCRKD1_ZY '''") << true;
    QTest::newRow("fixed condition with a bare placeholder") << rel.arg("'CGDD1_SHBZ=@KCRKD1_SHBZ '", "''") << true;
    QTest::newRow("condition starting with a placeholder") << rel.arg("''", "'@KCRKD1_DWBH =CGDD1_DWBH'") << true;
}

void tst_BookDictionary::invariantCheckFindsBadRows()
{
    QFETCH(QString, sql);
    QFETCH(bool, fault);
    CDatabase &db = m_book.db();
    db.begin();
    QStringList faults;
    try {
        db.execute(sql);
        faults = invariantFaults(db);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QVERIFY2(faults.isEmpty() != fault, qPrintable(faults.join(QLatin1Char('\n'))));
}

// A grid formula names grid fields of its form (trigger, target and every name in the
// expression), and the expression evaluates on the server with 1.000000 for every field.
QStringList tst_BookDictionary::formulaFaults(CDatabase &db)
{
    struct Formula
    {
        QString form, trigger, expression, target;
        int number;
    };
    QList<Formula> formulas;
    {
        CRecordset rs = db.query(QStringLiteral("select sysfma_mc, sysfma_cfx, sysfma_gs, sysfma_mdx, sysfma_bh "
                                                "from sysfma order by sysfma_mc, sysfma_cfx, sysfma_bh"));
        while (rs.next()) {
            formulas << Formula{rs.text(0), rs.text(1).trimmed(), rs.text(2), rs.text(3).trimmed(),
                                rs.value(4).toInt()};
        }
    }
    QStringList faults;
    for (const Formula &f : std::as_const(formulas)) {
        const QString where = QStringLiteral("%1.%2 #%3").arg(f.form, f.trigger).arg(f.number);
        QStringList fields;
        {
            CRecordset rs = db.query(
                QStringLiteral(
                    "select distinct trim(字段名) from sys_tbcolumn where 表名 = ? and 表头 = 0 and 字段名 <> ''"),
                {f.form});
            while (rs.next()) {
                fields << rs.text(0);
            }
        }
        if (!fields.contains(f.trigger)) {
            faults << where + QStringLiteral(": trigger is no grid field");
        }
        if (!fields.contains(f.target)) {
            faults << where + QStringLiteral(": target is no grid field ") + f.target;
        }
        std::sort(fields.begin(), fields.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        QString expression = f.expression;
        if (!fields.isEmpty()) {
            QStringList escaped;
            for (const QString &field : std::as_const(fields)) {
                escaped << QRegularExpression::escape(field);
            }
            expression.replace(QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(escaped.join(QLatin1Char('|')))),
                               QStringLiteral("(1.000000)"));
        }
        db.begin();
        try {
            db.query(QStringLiteral("select round((%1)::numeric, 6)").arg(expression));
            db.commit();
        } catch (const CDbError &e) {
            db.rollback();
            faults << where + QStringLiteral(": ") + e.userText();
        }
    }
    return faults;
}

void tst_BookDictionary::formulasNameGridFieldsAndEvaluate()
{
    const QStringList faults = formulaFaults(m_book.db());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_BookDictionary::formulaCheckFindsBadRows_data()
{
    QTest::addColumn<QString>("row"); // values of sysfma_cfx, sysfma_gs, sysfma_mdx
    QTest::addColumn<bool>("fault");
    QTest::newRow("sound") << "'T_SL', 'T_SL*T_DJ', 'T_JE'" << false;
    QTest::newRow("division guarded by nullif") << "'T_SL', 'T_JE/nullif(T_SL-T_DJ,0)', 'T_DJ'" << false;
    QTest::newRow("unknown name in the expression") << "'T_SL', 'T_SL*T_XX', 'T_JE'" << true;
    QTest::newRow("target no grid field") << "'T_SL', 'T_SL*T_DJ', 'T_DJH'" << true;
    QTest::newRow("trigger no grid field") << "'T_NO', 'T_SL*T_DJ', 'T_JE'" << true;
    QTest::newRow("unguarded division by zero") << "'T_SL', 'T_JE/(T_SL-T_DJ)', 'T_DJ'" << true;
}

void tst_BookDictionary::formulaCheckFindsBadRows()
{
    QFETCH(QString, row);
    QFETCH(bool, fault);
    CDatabase &db = m_book.db();
    db.begin();
    QStringList faults;
    try {
        db.executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头)
values ('测试表', 'T_DJH', '单据号', 'S', 1, 1), ('测试表', 'T_SL', '数量', 'NZ', 1, 0),
       ('测试表', 'T_DJ', '单价', 'ND', 2, 0), ('测试表', 'T_JE', '金额', 'NJ', 3, 0);
)"));
        db.execute(QStringLiteral("insert into sysfma (sysfma_mc, sysfma_bh, sysfma_cfx, sysfma_gs, sysfma_mdx) "
                                  "values ('测试表', 1, %1)")
                       .arg(row));
        faults = formulaFaults(db);
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(faults.size(), fault ? 1 : 0);
    if (fault) {
        QVERIFY(faults.first().startsWith(QStringLiteral("测试表.")));
    }
}

void tst_BookDictionary::bookSettingsFormRoundTrips()
{
    // the options pages select the row under the captions and write every field back as text
    CDatabase &db = m_book.db();
    struct Field
    {
        QString name, caption, type;
        bool key;
    };
    QList<Field> fields;
    {
        CRecordset rs = db.query(QStringLiteral("select 字段名, 显示名, 类型, 主键 from v_tbcolumn "
                                                "where 表名 = '账套信息' order by 顺序"));
        while (rs.next()) {
            fields << Field{rs.text(0), rs.text(1), rs.text(2), rs.value(3).toInt() == 1};
        }
    }
    QVERIFY(fields.size() >= 17);
    QStringList items;
    for (const Field &f : std::as_const(fields)) {
        items << f.name + QStringLiteral(" as \"") + f.caption + QLatin1Char('"');
    }
    const QString select = QStringLiteral("select %1 from LSZTXX").arg(items.join(QLatin1Char(',')));
    QStringList before;
    QStringList assignments;
    {
        CRecordset rs = db.query(select);
        QVERIFY(rs.next());
        for (const Field &f : std::as_const(fields)) {
            const QString value = rs.text(f.caption);
            before << value;
            if (f.key) {
                continue;
            }
            if (f.type == QLatin1String("C")) {
                assignments << QStringLiteral("%1=%2").arg(f.name, value == QLatin1String("1") ? "1" : "0");
            } else {
                assignments << QStringLiteral("%1='%2'").arg(f.name, value.trimmed());
            }
        }
        QVERIFY(!rs.next());
    }
    db.begin();
    QStringList after;
    try {
        QCOMPARE(db.execute(QStringLiteral("update  LSZTXX set  %1 where 1=1").arg(assignments.join(QLatin1Char(',')))),
                 1);
        CRecordset rs = db.query(select);
        QVERIFY(rs.next());
        for (const Field &f : std::as_const(fields)) {
            after << rs.text(f.caption);
        }
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(after, before);
}

void tst_BookDictionary::documentTypesKeepTheirCodes_data()
{
    // the codes other parts of the system write into documents and movement views
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("row"); // name/prefix/header/lines/direction/red
    QTest::newRow("A2") << "A2"
                        << "采购入库单/CR/KCRKD1/KCRKD2/1/1";
    QTest::newRow("A4") << "A4"
                        << "其他入库单/QR/KCRKD1/KCRKD2/1/1";
    QTest::newRow("A6") << "A6"
                        << "金额调整单/TZ/KCRKD1/KCRKD2/1/0";
    QTest::newRow("A7") << "A7"
                        << "委外回收单/WH/KCRKD1/KCRKD2/1/1";
    QTest::newRow("B2") << "B2"
                        << "销售出库单/XC/KCCKD1/KCCKD2/-1/1";
    QTest::newRow("B6") << "B6"
                        << "委外出库单/WC/KCCKD1/KCCKD2/-1/1";
    QTest::newRow("D1") << "D1"
                        << "调拨移库单/DB/KCYKD1/KCYKD2/-1/0";
    QTest::newRow("D4") << "D4"
                        << "形态转换单/XZ/KCYXD1/KCYXD2/0/0";
    QTest::newRow("W1") << "W1"
                        << "付款单/FK/FKD1/FKD2/0/0";
    QTest::newRow("W2") << "W2"
                        << "应付款单/YF/YFKD1/YFKD2/0/0";
    QTest::newRow("W3") << "W3"
                        << "收款单/SK/SKD1/SKD2/0/0";
    QTest::newRow("W4") << "W4"
                        << "应收款单/YS/YSKD1/YSKD2/0/0";
}

void tst_BookDictionary::documentTypesKeepTheirCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, row);
    CRecordset rs = m_book.db().query(QStringLiteral("select concat_ws('/', iobdzd_mc, iobdzd_mark, iobdzd_htable, "
                                                     "iobdzd_ftable, iobdzd_ioflag, iobdzd_hlz), iobdzd_hvkey, "
                                                     "iobdzd_fvkey from iobdzd where iobdzd_bh = ?"),
                                      {code});
    QVERIFY(rs.next());
    QCOMPARE(rs.text(0), row);
    const QStringList parts = row.split(QLatin1Char('/'));
    QCOMPARE(rs.text(1), parts.at(2) + QStringLiteral("_LSBH"));
    QCOMPARE(rs.text(2), parts.at(3) + QStringLiteral("_LSBH"));
    // A5 and B5 stay free for the current-account movements
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from iobdzd where iobdzd_bh in ('A5', 'B5')")).toInt(),
             0);
}

void tst_BookDictionary::everyDocumentTypeHasTemplateAndRights()
{
    CDatabase &db = m_book.db();
    const QStringList types = {QStringLiteral("采购入库单"), QStringLiteral("完工入库单"), QStringLiteral("其他入库单"),
                               QStringLiteral("金额调整单"), QStringLiteral("委外回收单"), QStringLiteral("盘盈入库单"),
                               QStringLiteral("销售出库单"), QStringLiteral("领料出库单"), QStringLiteral("其他出库单"),
                               QStringLiteral("委外出库单"), QStringLiteral("盘亏出库单"), QStringLiteral("调拨移库单"),
                               QStringLiteral("形态转换单"), QStringLiteral("采购订单"),   QStringLiteral("销售订单"),
                               QStringLiteral("采购发票"),   QStringLiteral("委外发票"),   QStringLiteral("销售发票"),
                               QStringLiteral("付款单"),     QStringLiteral("应付款单"),   QStringLiteral("收款单"),
                               QStringLiteral("应收款单")};
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from iobdzd where iobdzd_htable <> '' and iobdzd_bh <> ''")).toInt(),
             int(types.size()));
    for (const QString &type : types) {
        QVERIFY2(db.scalar(QStringLiteral("select count(*) from iobdzd where iobdzd_mc = ? and iobdzd_htable <> '' "
                                          "and length(iobdzd_mark) = 2"),
                           {type})
                         .toInt() == 1,
                 qPrintable(type));
        // every document prints with the book's two templates
        QVERIFY2(db.scalar(QStringLiteral("select count(*) from reportlist where reportlist_bbmc = ? "
                                          "and reportlist_bbnr1 is not null and reportlist_bbnr2 is not null"),
                           {type})
                         .toInt() == 1,
                 qPrintable(type));
        // the operations are rights-only rows under the form's own row
        QStringList operations = kOperations;
        if (types.indexOf(type) >= 18) {
            operations << kMoneyOperations;
        }
        if (type.endsWith(QStringLiteral("发票"))) {
            const QString source = type == QStringLiteral("采购发票")   ? QStringLiteral("采购入库单")
                : type == QStringLiteral("委外发票") ? QStringLiteral("委外回收单")
                                                     : QStringLiteral("销售出库单");
            operations << kInvoiceOperations << source;
            for (const char *absent : {"复制", "红字参照\n冲销", "采购订单"}) {
                QVERIFY2(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_mc = ?"),
                                   {type + QString::fromUtf8(absent)})
                                 .toInt() == 0,
                         qPrintable(type + QString::fromUtf8(absent)));
            }
        }
        for (const QString &op : std::as_const(operations)) {
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from syswspace o join syswspace f "
                                              "on f.syswspace_mc = ? and o.syswspace_bh like f.syswspace_bh || '__' "
                                              "and o.syswspace_js = f.syswspace_js + 1 "
                                              "where o.syswspace_mc = ? and o.syswspace_btn = 1 "
                                              "and f.syswspace_btn = 0 and o.admin = 1"),
                               {type, type + op})
                             .toInt() == 1,
                     qPrintable(type + op));
        }
    }
    // the stored-template reports have their rows too
    for (const char *title : {"库存余额月报", "物料收发存汇总表", "库存明细账", "供应商往来余额汇总表",
                              "客户往来余额汇总表", "供应商往来余额明细账", "客户往来余额明细账"}) {
        QVERIFY2(db.scalar(QStringLiteral("select count(*) from reportlist where reportlist_bbmc = ?"),
                           {QString::fromUtf8(title)})
                         .toInt() == 1,
                 title);
    }
}

void tst_BookDictionary::lookupsAreDefinedOnce_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("row"); // list/table/key/display/tree
    QTest::addColumn<QString>("filter");
    QTest::newRow("partner") << "DWBZ"
                             << "往来户信息/ZWDWZD/ZWDWZD_DWBH/ZWDWZD_DWMC/0"
                             << "";
    QTest::newRow("supplier") << "GYSBZ"
                              << "往来户信息/ZWDWZD/ZWDWZD_DWBH/ZWDWZD_DWMC/0"
                              << " and ZWDWZD_XZBH='01'";
    QTest::newRow("customer") << "KHBZ"
                              << "往来户信息/ZWDWZD/ZWDWZD_DWBH/ZWDWZD_DWMC/0"
                              << " and ZWDWZD_XZBH in ('02','03')";
    QTest::newRow("material") << "WLBZ"
                              << "物料信息/LSWLZD/LSWLZD_WLBH/LSWLZD_WLBH/0"
                              << "";
    QTest::newRow("warehouse") << "CKBZ"
                               << "仓库信息/LSCKZD/LSCKZD_BH/LSCKZD_MC/0"
                               << "";
    QTest::newRow("department") << "BMBZ"
                                << "部门信息/LSBMZD/LSBMZD_BH/LSBMZD_MC/0"
                                << "";
    QTest::newRow("employee") << "ZYBZ"
                              << "职员信息/LSZYZD/LSZYZD_BH/LSZYZD_MC/0"
                              << "";
    QTest::newRow("unit") << "JLBZ"
                          << "计量单位/lsjldw/lsjldw_bh/lsjldw_mc/0"
                          << "";
    QTest::newRow("code table") << "MBBZ"
                                << "码表/LSMB/LSMB_MBBH/LSMB_MBMC/0"
                                << "";
    QTest::newRow("account") << "ZHBZ"
                             << "辅助资料/LSFZZLZD/LSFZZLZD_BH/LSFZZLZD_MC/0"
                             << " and LSFZZLZD_LBBH=(select LSFZZLLB_BH from LSFZZLLB where LSFZZLLB_MC='结算账户')";
    QTest::newRow("income item") << "SRBZ"
                                 << "辅助资料/LSFZZLZD/LSFZZLZD_BH/LSFZZLZD_MC/0"
                                 << " and LSFZZLZD_LBBH=(select LSFZZLLB_BH from LSFZZLLB where LSFZZLLB_MC='收入项目')";
    QTest::newRow("expense item") << "ZCBZ"
                                  << "辅助资料/LSFZZLZD/LSFZZLZD_BH/LSFZZLZD_MC/0"
                                  << " and LSFZZLZD_LBBH=(select LSFZZLLB_BH from LSFZZLLB where LSFZZLLB_MC='支出项目')";
    QTest::newRow("report folder") << "JDBZ"
                                   << "报表目录/SYSWSPACE/SYSWSPACE_BH/SYSWSPACE_MC/0"
                                   << " and SYSWSPACE_LOC=3 and SYSWSPACE_JDBZ=1";
    QTest::newRow("material category") << "WLLB" << "物料类别/LSWLLB/LSWLLB_BH/LSWLLB_MC/1" << "";
    QTest::newRow("partner category") << "DWLB" << "单位类别/ZWDWLB/ZWDWLB_BH/ZWDWLB_MC/1" << "";
    QTest::newRow("code table category") << "MBLB" << "码表类别/LSMBLB/LSMBLB_BH/LSMBLB_MC/0" << "";
}

void tst_BookDictionary::lookupsAreDefinedOnce()
{
    QFETCH(QString, code);
    QFETCH(QString, row);
    QFETCH(QString, filter);
    CRecordset rs =
        m_book.db().query(QStringLiteral("select concat_ws('/', iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, "
                                         "iojcbdzd_byzd, iojcbdzd_sxxs), iojcbdzd_filter from iojcbdzd "
                                         "where iojcbdzd_bzbh = ?"),
                          {code});
    QVERIFY(rs.next());
    QCOMPARE(rs.text(0), row);
    QCOMPARE(rs.text(1), filter);
    QVERIFY(!rs.next());
    // the filter is appended to the picker's query as it stands: it must run against its table
    const QString table = row.section(QLatin1Char('/'), 1, 1);
    if (relationExists(m_book.db(), table)) {
        try {
            m_book.db().scalar(QStringLiteral("select count(*) from %1 where 1=1 %2").arg(table, filter));
        } catch (const CDbError &e) {
            QFAIL(qPrintable(e.userText()));
        }
    }
}

void tst_BookDictionary::reportFolderPickerListsTheFolders()
{
    CDatabase &db = m_book.db();
    db.begin();
    QStringList listed;
    try {
        db.execute(QStringLiteral("insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_mx, "
                                  "syswspace_js, syswspace_jdbz, admin) values (3, '3010', '销售报表夹', 0, 2, 1, 1), "
                                  "(3, '3011', '采购报表夹', 0, 2, 1, 1), (3, '301001', '月度销售排行', 1, 3, 0, 0)"));
        QString key, name, table, filter;
        {
            CRecordset rs = db.query(QStringLiteral("select iojcbdzd_vkey, iojcbdzd_byzd, iojcbdzd_table, "
                                                    "iojcbdzd_filter from iojcbdzd where iojcbdzd_bzbh = 'JDBZ'"));
            QVERIFY(rs.next());
            key = rs.text(0);
            name = rs.text(1);
            table = rs.text(2);
            filter = rs.text(3);
        }
        // the list picker's statement, built from the definition alone
        CRecordset rs = db.query(QStringLiteral("select  %1 as 编号,%2 as 名称 from %3 where 1=1 %4 order by %1")
                                     .arg(key, name, table, filter));
        while (rs.next()) {
            listed << rs.text(0) + QLatin1Char(' ') + rs.text(1);
        }
    } catch (const CDbError &e) {
        db.rollback();
        QFAIL(qPrintable(e.userText()));
    }
    db.rollback();
    QCOMPARE(listed, QStringList({QStringLiteral("3010 销售报表夹"), QStringLiteral("3011 采购报表夹")}));
}

void tst_BookDictionary::functionTreeIsWellFormed()
{
    CDatabase &db = m_book.db();
    // the three roots, as the navigation bars title them
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(syswspace_bh || syswspace_mc || syswspace_loc, ',' "
                                      "order by syswspace_bh) from syswspace where syswspace_js = 1"))
                 .toString(),
             QStringLiteral("00日常业务1,10基础信息2,30自定义报表3"));
    // every row below a root hangs under a row one level up in its own tree
    QCOMPARE(
        db.scalar(QStringLiteral("select string_agg(c.syswspace_mc, ',') from syswspace c where c.syswspace_js > 1 "
                                 "and not exists (select 1 from syswspace p where p.syswspace_bh = "
                                 "left(c.syswspace_bh, length(c.syswspace_bh) - 2) and p.syswspace_loc = "
                                 "c.syswspace_loc and (p.syswspace_btn = 0 or c.syswspace_btn = 1))"))
            .toString(),
        QString());
    // groups hold something, leaves hold no shown rows; admin holds every right
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(p.syswspace_mc, ',') from syswspace p where "
                                      "(p.syswspace_mx = 0) <> exists (select 1 from syswspace c where c.syswspace_bh "
                                      "like p.syswspace_bh || '__' and c.syswspace_btn = 0) and p.syswspace_js > 1"))
                 .toString(),
             QString());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from syswspace where admin <> 1")).toInt(), 0);
    // a group never carries the name of a function the menu checks
    QStringList groups;
    CRecordset rs = db.query(QStringLiteral("select syswspace_mc from syswspace where syswspace_mx = 0"));
    while (rs.next()) {
        groups << rs.text(0);
    }
    for (const QString &g : std::as_const(groups)) {
        QVERIFY2(!kMenuFunctions.contains(g), qPrintable(g));
    }
}

void tst_BookDictionary::everyMenuFunctionHasItsRightsRow()
{
    CDatabase &db = m_book.db();
    for (const QString &key : kMenuFunctions) {
        QVERIFY2(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_mc = ? and syswspace_mx = 1 "
                                          "and syswspace_btn = 0"),
                           {key})
                         .toInt() == 1,
                 qPrintable(key));
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_mx = 1 and syswspace_btn = 0"))
                 .toInt(),
             int(kMenuFunctions.size()));
}

void tst_BookDictionary::framesCommandsHaveNoRightsRow_data()
{
    // open to every user: the watchdog posts 重新登录 through the gate, and the help key has no text
    QTest::addColumn<QString>("key");
    for (const char *key : {"重新登录", "修改密码", "退出", "使用帮助", "关于", "重叠(&C)", "平铺(&T)", "排列图标(&A)",
                            "日常业务工作区", "基础信息工作区", "用户报表工作区", ""}) {
        QTest::newRow(*key ? key : "(empty)") << QString::fromUtf8(key);
    }
}

void tst_BookDictionary::framesCommandsHaveNoRightsRow()
{
    QFETCH(QString, key);
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from syswspace where syswspace_mc = ?"), {key}).toInt(),
             0);
}

// A rights-only row is an operation of a form: the trees never show it, so its parent must be a
// function that they do show.
void tst_BookDictionary::rightsOnlyRowsHangUnderFunctions()
{
    CDatabase &db = m_book.db();
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(c.syswspace_mc, ',') from syswspace c "
                                      "where c.syswspace_btn <> 0 and not exists (select 1 from syswspace p "
                                      "where p.syswspace_bh = left(c.syswspace_bh, length(c.syswspace_bh) - 2) "
                                      "and p.syswspace_btn = 0 and p.syswspace_mx = 1)"))
                 .toString(),
             QString());
    QVERIFY(db.scalar(QStringLiteral("select count(*) from syswspace where syswspace_btn <> 0")).toInt() > 0);
}

void tst_BookDictionary::writeOffFormsCarryTheirColumns_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("header");        // the part the views read
    QTest::addColumn<QStringList>("captions"); // the columns the views find by caption
    QTest::addColumn<QStringList>("entries");  // the only columns a user edits (只读=0)
    QTest::addColumn<QStringList>("totals");   // the columns summed in the totals row
    QTest::addColumn<QString>("list");         // the table a list's FROM text must cover ("" for none)
    const QStringList money = {"流水号", "凭证编号", "业务日期", "单据号", "未核销", "本次核销"};
    for (const char *form : {"未核销付款单", "未核销应付款单", "未核销收款单", "未核销应收款单"}) {
        QTest::newRow(form) << QString::fromUtf8(form) << 1 << money << QStringList{"本次核销"}
                            << QStringList{"未核销", "本次核销"} << QString();
    }
    QTest::newRow("未核销回收单") << QStringLiteral("未核销回收单") << 1
                                  << QStringList{"数量", "流水号", "凭证编号", "业务日期", "单据号", "物料编号", "物料名称"}
                                  << QStringList{} << QStringList{"数量"} << QString();
    QTest::newRow("未核销委外出库单")
        << QStringLiteral("未核销委外出库单") << 1
        << QStringList{"未核销数量", "本次核销数量", "流水号", "凭证编号", "凭证分录", "业务日期", "单据号", "物料编号"}
        << QStringList{"本次核销数量"} << QStringList{"未核销数量", "本次核销数量"} << QString();
    QTest::newRow("往来核销单") << QStringLiteral("往来核销单") << 1
                                << QStringList{"流水号", "往来户", "凭证类型", "凭证流水", "本次核销"} << QStringList{}
                                << QStringList{"本次核销"} << QStringLiteral("WLHXD1");
    QTest::newRow("委外核销单") << QStringLiteral("委外核销单") << 1
                                << QStringList{"流水号", "凭证流水", "凭证分录", "物料编号", "核销数量"} << QStringList{}
                                << QStringList{"核销数量"} << QStringLiteral("WWHXD1");
    QTest::newRow("往来核销") << QStringLiteral("往来核销") << 1 << QStringList{"往来户", "核销日期", "核销类型"}
                              << QStringList{} << QStringList{} << QString();
    QTest::newRow("委外核销") << QStringLiteral("委外核销") << 1 << QStringList{"往来户", "核销日期"} << QStringList{}
                              << QStringList{} << QString();
}

// The write-off views find their columns by caption, make editable exactly the entry columns and
// total what the dictionary marks; 顺序 is the grid column, from 1 on.
void tst_BookDictionary::writeOffFormsCarryTheirColumns()
{
    QFETCH(QString, form);
    QFETCH(int, header);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, totals);
    QFETCH(QString, list);
    CDatabase &db = m_book.db();
    QStringList shown;
    QStringList editable;
    QStringList summed;
    QList<int> orders;
    {
        CRecordset rs = db.query(QStringLiteral("select 显示名, 只读, 合计, 顺序 from sys_tbcolumn "
                                                "where 表名 = ? and 表头 = ? order by 顺序"),
                                 {form, header});
        while (rs.next()) {
            shown << rs.text(0);
            // the views' own fields (往来核销, 委外核销) are edits, not grid columns
            if (rs.value(1).toInt() == 0 && header == 1 && !form.endsWith(QStringLiteral("核销"))) {
                editable << rs.text(0);
            }
            if (rs.value(2).toInt() != 0) {
                summed << rs.text(0);
            }
            orders << rs.value(3).toInt();
        }
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from sys_tbcolumn where 表名 = ? and 表头 <> ?"), {form, header})
                 .toInt(),
             0);
    for (const QString &caption : std::as_const(captions)) {
        QVERIFY2(shown.contains(caption), qPrintable(caption));
    }
    QCOMPARE(editable, entries);
    QCOMPARE(summed, totals);
    for (int i = 0; i < orders.size(); ++i) {
        QCOMPARE(orders.at(i), i + 1);
    }
    QCOMPARE(db.scalar(QStringLiteral("select coalesce(max(iobdzd_htable), '') from iobdzd where iobdzd_mc = ?"),
                       {form})
                 .toString(),
             list);
}

namespace {
// The document types whose lists the main window opens (the list is the type name with 查询).
const QStringList kListedTypes = {
    QStringLiteral("采购订单"),   QStringLiteral("采购入库单"), QStringLiteral("采购发票"),
    QStringLiteral("完工入库单"), QStringLiteral("领料出库单"), QStringLiteral("其他入库单"),
    QStringLiteral("其他出库单"), QStringLiteral("形态转换单"), QStringLiteral("调拨移库单"),
    QStringLiteral("盘盈入库单"), QStringLiteral("盘亏出库单"), QStringLiteral("金额调整单"),
    QStringLiteral("销售订单"),   QStringLiteral("销售出库单"), QStringLiteral("销售发票"),
    QStringLiteral("委外出库单"), QStringLiteral("委外回收单"), QStringLiteral("委外发票"),
    QStringLiteral("付款单"),     QStringLiteral("收款单"),     QStringLiteral("应付款单"),
    QStringLiteral("应收款单")};
} // namespace

void tst_BookDictionary::queryListsCarryTheRequiredColumns_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("content"); // captions the list shows besides the required ones
    const QStringList stock = {"物料编号", "物料名称", "规格型号", "特征项", "批号",   "数量", "金额",
                               "部门",     "经办人",   "摘要",     "制单",   "审核人", "审核"};
    const QStringList money = {"往来户", "金额", "经办人", "摘要", "制单", "审核人", "审核"};
    for (const QString &type : kListedTypes) {
        QStringList content = type.endsWith(QStringLiteral("款单")) ? money : stock;
        if (type.endsWith(QStringLiteral("发票"))) {
            content.removeAll(QStringLiteral("部门"));
        }
        if (type.endsWith(QStringLiteral("订单"))) {
            content.removeAll(QStringLiteral("数量"));
            content << QStringLiteral("订货数量") << QStringLiteral("订单状态") << QStringLiteral("含税金额");
        }
        if (type.contains(QStringLiteral("入库")) || type == QStringLiteral("委外回收单") ||
            type == QStringLiteral("金额调整单")) {
            content << QStringLiteral("入库仓");
        }
        if (type.contains(QStringLiteral("出库"))) {
            content << QStringLiteral("出库仓");
        }
        if (type == QStringLiteral("调拨移库单") || type == QStringLiteral("形态转换单")) {
            content << QStringLiteral("入库仓") << QStringLiteral("出库仓");
        }
        QTest::newRow(qPrintable(type)) << type << content;
    }
}

// The list commands read 日期 and 单据号 (order, delete), 流水号 (the header's serial) and 凭证类型
// (the type's name through its code) by caption; the rest is what the forms show, offered to the
// user's column settings.
void tst_BookDictionary::queryListsCarryTheRequiredColumns()
{
    QFETCH(QString, type);
    QFETCH(QStringList, content);
    CDatabase &db = m_book.db();
    const QString list = type + QStringLiteral("查询");
    const QString head =
        db.scalar(QStringLiteral("select upper(iobdzd_htable) from iobdzd where iobdzd_mc = ?"), {type}).toString();
    QVERIFY(!head.isEmpty());
    // the list's own row names the type's tables, and no code: it is no type of its own
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from iobdzd q join iobdzd d on d.iobdzd_mc = ? "
                                      "where q.iobdzd_mc = ? and q.iobdzd_bh = '' and q.iobdzd_type = '' "
                                      "and q.iobdzd_htable = d.iobdzd_htable and q.iobdzd_ftable = d.iobdzd_ftable"),
                       {type, list})
                 .toInt(),
             1);
    const QList<QStringList> required = {{"日期", head + "_YWRQ", "D", ""},
                                         {"单据号", head + "_SJDH", "S", ""},
                                         {"流水号", head + "_LSBH", "S", ""},
                                         {"凭证类型", head + "_PJLX", "S", "DJLX"}};
    for (const QStringList &r : required) {
        CRecordset rs = db.query(QStringLiteral("select upper(字段名), 类型, 帮助, 切换, 显示, 不控 from sys_tbcolumn "
                                                "where 表名 = ? and 显示名 = ?"),
                                 {list, r.at(0)});
        QVERIFY2(rs.next(), qPrintable(r.at(0)));
        QCOMPARE(rs.text(0), r.at(1));
        QCOMPARE(rs.text(1), r.at(2));
        QCOMPARE(rs.text(2), r.at(3));
        QCOMPARE(rs.value(3).toInt(), r.at(3).isEmpty() ? 0 : 1);
        QCOMPARE(rs.value(4).toInt(), 1);
        QCOMPARE(rs.value(5).toInt(), 0);
    }
    QStringList shown;
    QStringList unsummed;
    QStringList hidden;
    CRecordset rs = db.query(QStringLiteral("select 显示名, 类型, 合计, 显示, 不控, 表头 from sys_tbcolumn "
                                            "where 表名 = ? order by 顺序"),
                             {list});
    while (rs.next()) {
        shown << rs.text(0);
        const QString columnType = rs.text(1);
        if ((columnType == QLatin1String("NZ") || columnType == QLatin1String("NF") ||
             columnType == QLatin1String("NJ")) != (rs.value(2).toInt() != 0)) {
            unsummed << rs.text(0);
        }
        if (rs.value(3).toInt() == 0 || rs.value(4).toInt() != 0 || rs.value(5).toInt() != 0) {
            hidden << rs.text(0);
        }
    }
    for (const QString &caption : std::as_const(content)) {
        QVERIFY2(shown.contains(caption), qPrintable(caption));
    }
    // quantities and amounts are summed, nothing else; every column shows in the grid
    QCOMPARE(unsummed, QStringList());
    QCOMPARE(hidden, QStringList());
    QCOMPARE(db.scalar(QStringLiteral("select 类型 || ':' || upper(字段名) from sys_tbcolumn "
                                      "where 表名 = ? and 显示名 = '审核'"),
                       {list})
                 .toString(),
             QStringLiteral("C:") + head + QStringLiteral("_SHBZ"));
}

// A lookup column of a list shows the name (the filter's value pickers write names): either the
// join shows it, or the column reads the name and names the picker (the material's). One table
// joined twice in a list is told apart by the alias.
void tst_BookDictionary::queryListLookupsShowNames()
{
    CDatabase &db = m_book.db();
    const QString lists = QStringLiteral("(表名 like '%查询' or 表名 = '业务单据总览')");
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(表名 || '.' || 显示名, ',') from v_tbcolumn "
                                      "where %1 and 筛选 = 1 and 帮助 <> '' and 切换 = 0 "
                                      "and not (帮助 = 'WLBZ' and 显示名 = '物料名称')")
                           .arg(lists))
                 .toString(),
             QString());
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(表名 || '.' || 显示名, ',') from v_tbcolumn "
                                      "where %1 and 切换 = 1 and (glzd = '' or iojcbdzd_byzd is null)")
                           .arg(lists))
                 .toString(),
             QString());
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(表名 || '.' || t, ',') from (select 表名, "
                                      "lower(iojcbdzd_table) as t from v_tbcolumn where %1 and glzd <> '' "
                                      "group by 表名, lower(iojcbdzd_table), lower(lmark) having count(*) > 1) d")
                           .arg(lists))
                 .toString(),
             QString());
    // every material name of a list takes the material picker
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from sys_tbcolumn where 表名 like '%查询' "
                                      "and 显示名 = '物料名称' and 帮助 <> 'WLBZ'"))
                 .toInt(),
             0);
    // the overview's partner and department show their names
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(显示名 || ':' || 帮助, ',' order by 顺序) from sys_tbcolumn "
                                      "where 表名 = '业务单据总览' and 切换 = 1"))
                 .toString(),
             QStringLiteral("业务类型:DJLX,往来户:DWBZ,部门:BMBZ"));
}

void tst_BookDictionary::orderStatesShowTheirWords()
{
    CDatabase &db = m_book.db();
    for (const QString &list : {QStringLiteral("采购订单查询"), QStringLiteral("销售订单查询")}) {
        CRecordset rs = db.query(QStringLiteral("select lower(字段名), 帮助, 切换, 筛选 from sys_tbcolumn "
                                                "where 表名 = ? and 显示名 = '订单状态'"),
                                 {list});
        QVERIFY2(rs.next(), qPrintable(list));
        QVERIFY(rs.text(0).endsWith(QLatin1String("1_ddzt")));
        QCOMPARE(rs.text(1), QStringLiteral("DDZT"));
        QCOMPARE(rs.value(2).toInt(), 1);
        QCOMPARE(rs.value(3).toInt(), 1);
    }
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(v.k || ':' || w.lsddzt_mc, ',' order by v.k) "
                                      "from (values ('0'), ('1'), ('2')) v(k) "
                                      "join iojcbdzd j on j.iojcbdzd_bzbh = 'DDZT' "
                                      "join lsddzt w on w.lsddzt_bh = v.k"))
                 .toString(),
             QStringLiteral("0:正常,1:结束,2:中止"));
    // an order's state is one of the three
    QString state;
    try {
        db.execute(QStringLiteral("insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_ddzt) "
                                  "values (900, 'X', 'C1', '20240101', '3')"));
    } catch (const CDbError &e) {
        state = e.sqlState();
    }
    QCOMPARE(state, QStringLiteral("23514"));
}

// Deleting from a list asks for the type's 删除 right: a rights-only row under the type's form.
void tst_BookDictionary::listedTypesHaveTheirDeleteRight()
{
    CDatabase &db = m_book.db();
    QStringList missing;
    for (const QString &type : kListedTypes) {
        const int n = db.scalar(QStringLiteral("select count(*) from syswspace c join syswspace f "
                                               "on f.syswspace_bh = left(c.syswspace_bh, length(c.syswspace_bh) - 2) "
                                               "where c.syswspace_mc = ? and f.syswspace_mc = ? "
                                               "and c.syswspace_btn = 1 and c.syswspace_mx = 1 and c.admin = 1 "
                                               "and f.syswspace_btn = 0"),
                                {type + QStringLiteral("删除"), type})
                          .toInt();
        if (n != 1) {
            missing << type;
        }
    }
    QCOMPARE(missing, QStringList());
}

// A list reads a type's first lines by date and number from the header's index.
void tst_BookDictionary::headerTablesAreIndexedForTheLists()
{
    CDatabase &db = m_book.db();
    QCOMPARE(
        db.scalar(QStringLiteral(
                      "select string_agg(distinct d.iobdzd_htable, ',') from iobdzd d "
                      "where d.iobdzd_bh <> '' and not exists (select 1 from pg_index i "
                      "where i.indrelid = to_regclass(lower(d.iobdzd_htable)) and (select string_agg(a.attname, ',' "
                      "order by k.n) from unnest(i.indkey) with ordinality k(att, n) join pg_attribute a "
                      "on a.attrelid = i.indrelid and a.attnum = k.att) = format('%1$s_pjlx,%1$s_ywrq,%1$s_sjdh', "
                      "lower(d.iobdzd_htable)))"))
            .toString(),
        QString());
}

QTEST_GUILESS_MAIN(tst_BookDictionary)
#include "tst_BookDictionary.moc"
