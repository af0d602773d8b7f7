#include "CDatabase.h"
#include "CDbError.h"
#include "CEmployeeService.h"
#include "CGridModel.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

// The organisation's rules on a real book: the tables' checks, lists by department and search,
// numbering, the employee save and delete, the department commands, and two users at once.
class tst_CEmployeeService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bookRefusesBadRows_data();
    void bookRefusesBadRows();
    void nextCodeReadsTheNumericIndex();
    void listsADepartmentWithItsDescendants_data();
    void listsADepartmentWithItsDescendants();
    void nextCodeIsTheHighestNumberPlusOne_data();
    void nextCodeIsTheHighestNumberPlusOne();
    void saveStoresTheDepartmentByCode();
    void saveRefusalsWriteNothing_data();
    void saveRefusalsWriteNothing();
    void textRefusalNamesItsColumn_data();
    void textRefusalNamesItsColumn();
    void employeeNamedByADocumentIsKept_data();
    void employeeNamedByADocumentIsKept();
    void departmentDeleteRefusalsInOrder_data();
    void departmentDeleteRefusalsInOrder();
    void twoUsersAddingEmployeesGetDistinctCodes();
    void departmentDeleteAndEmployeeSaveExactlyOneWins_data();
    void departmentDeleteAndEmployeeSaveExactlyOneWins();

private:
    // A grid as the view holds it: fixed row 0 and column 0, the form's fields from column 1.
    std::unique_ptr<CGridModel> line(const QStringList &cells);
    QString employees(); // "code:name:department" in code order

    CTestBook m_book;
};

void tst_CEmployeeService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_employee"));
}

void tst_CEmployeeService::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from kcrkd1; delete from cgdd1; delete from fkd1; delete from skd1;
delete from lszyzd; delete from lsbmzd;
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '生产部'), ('0101', '车间'), ('02', '销售部'), ('03', '财务部');
insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh) values
    ('001', '张三', '01'), ('002', 'Anna', '0101'), ('003', '李四', '02'), ('004', '王五', ''),
    ('005', '赵六', '01-03');
update lsbmzd set lsbmzd_mx = case when lsbmzd_bh = '01' then 0 else 1 end;
)"));
}

std::unique_ptr<CGridModel> tst_CEmployeeService::line(const QStringList &cells)
{
    auto grid = std::make_unique<CGridModel>();
    grid->setRows(2);
    grid->setCols(7);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    for (int c = 0; c < cells.size(); ++c) {
        grid->setText(1, c + 1, cells.at(c));
    }
    return grid;
}

QString tst_CEmployeeService::employees()
{
    CRecordset rs = m_book.db().query(
        QStringLiteral("select lszyzd_bh || ':' || lszyzd_mc || ':' || lszyzd_bmbh from lszyzd order by lszyzd_bh"));
    QStringList out;
    while (rs.next()) {
        out << rs.text(0);
    }
    return out.join(QLatin1Char(','));
}

void tst_CEmployeeService::bookRefusesBadRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    const QString check = QStringLiteral("23514");
    const QString unique = QStringLiteral("23505");
    QTest::newRow("unnamed employee") << "insert into lszyzd (lszyzd_bh) values ('009')" << check;
    QTest::newRow("employee name twice") << "insert into lszyzd values ('009', '张三')" << unique;
    QTest::newRow("employee code with a blank") << "insert into lszyzd values ('0 9', '某人')" << check;
    QTest::newRow("unnamed department") << "insert into lsbmzd (lsbmzd_bh) values ('04')" << check;
    QTest::newRow("department name twice")
        << "insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('04', '销售部')" << unique;
    QTest::newRow("chinese department code")
        << "insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('0中', '甲')" << check;
}

void tst_CEmployeeService::bookRefusesBadRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    QString state;
    try {
        m_book.db().execute(sql);
    } catch (const CDbError &e) {
        state = e.sqlState();
    }
    QCOMPARE(state, sqlState);
}

void tst_CEmployeeService::nextCodeReadsTheNumericIndex()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("insert into lszyzd (lszyzd_bh, lszyzd_mc) select lpad(n::text, 6, '0'), 'E' || n "
                              "from generate_series(100, 5099) n"));
    db.execute(QStringLiteral("analyze lszyzd"));
    CRecordset rs = db.query(QStringLiteral("explain select coalesce(max((lszyzd_bh)::bigint), 0) from lszyzd\n"
                                            " where lszyzd_bh ~ '^[0-9]{1,15}$'"));
    QString plan;
    while (rs.next()) {
        plan += rs.text(0) + QLatin1Char('\n');
    }
    QVERIFY2(plan.contains(QStringLiteral("lszyzd_bh_num_idx")), qPrintable(plan));
    QCOMPARE(CEmployeeService(db).nextCode().value, QStringLiteral("5100"));
}

void tst_CEmployeeService::listsADepartmentWithItsDescendants_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("expected"); // code:department name
    QTest::newRow("root: those without one") << ""
                                             << ""
                                             << "004:";
    QTest::newRow("department with sub and dash code") << "01"
                                                       << ""
                                                       << "001:生产部,002:车间,005:";
    QTest::newRow("sub-department alone") << "0101"
                                          << ""
                                          << "002:车间";
    QTest::newRow("empty department") << "03"
                                      << ""
                                      << "";
    QTest::newRow("search by name ignores case") << ""
                                                 << "ANN"
                                                 << "002:车间";
    QTest::newRow("search by code") << ""
                                    << "00"
                                    << "001:生产部,002:车间,003:销售部,004:,005:";
    QTest::newRow("search text with a quote") << ""
                                              << "'"
                                              << "";
}

void tst_CEmployeeService::listsADepartmentWithItsDescendants()
{
    QFETCH(QString, department);
    QFETCH(QString, search);
    QFETCH(QString, expected);
    CEmployeeService service(m_book.db());
    const CSqlStatement s = search.isEmpty() ? service.listStatement(department) : service.searchStatement(search);
    CRecordset rs = m_book.db().query(s.sql, s.values);
    QStringList got;
    while (rs.next()) {
        got << rs.text(QStringLiteral("编号")) + QLatin1Char(':') + rs.text(QStringLiteral("部门"));
    }
    QCOMPARE(got.join(QLatin1Char(',')), expected);
}

void tst_CEmployeeService::nextCodeIsTheHighestNumberPlusOne_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("next");
    QTest::newRow("none stored") << ""
                                 << "001";
    QTest::newRow("past ten") << "001,002,003,004,005,006,007,008,009,010"
                              << "011";
    QTest::newRow("past 999") << "999,998"
                              << "1000";
    QTest::newRow("letters do not count") << "A99,007,X-1"
                                          << "008";
}

void tst_CEmployeeService::nextCodeIsTheHighestNumberPlusOne()
{
    QFETCH(QString, codes);
    QFETCH(QString, next);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from lszyzd"));
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        db.execute(QStringLiteral("insert into lszyzd (lszyzd_bh, lszyzd_mc) values (?, ?)"),
                   {code, QStringLiteral("员工") + code});
    }
    QCOMPARE(CEmployeeService(db).nextCode().value, next);
}

void tst_CEmployeeService::saveStoresTheDepartmentByCode()
{
    CEmployeeService service(m_book.db());
    auto added = line({QStringLiteral("006"), QStringLiteral("钱七"), QStringLiteral("车间"), QStringLiteral("男"),
                       QStringLiteral("139 0000"), QStringLiteral("O'Brien")});
    const CResultOf<QString> r = service.save(added.get(), 1, true);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(
        m_book.db()
            .scalar(QStringLiteral("select concat_ws('|', lszyzd_mc, lszyzd_bmbh, lszyzd_xb, lszyzd_dh, lszyzd_bz) "
                                   "from lszyzd where lszyzd_bh = '006'"))
            .toString(),
        QStringLiteral("钱七|0101|男|139 0000|O'Brien"));

    // an edit rewrites the name and the department, never the code
    auto edited = line({QStringLiteral("006"), QStringLiteral("钱八"), QStringLiteral(""), QStringLiteral("男")});
    const CResultOf<QString> e = service.save(edited.get(), 1, false);
    QVERIFY2(e.ok, qPrintable(e.message));
    QVERIFY(employees().contains(QStringLiteral("006:钱八:")));
    QVERIFY(!employees().contains(QStringLiteral("钱七")));
}

void tst_CEmployeeService::saveRefusalsWriteNothing_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("newCode");
    QTest::newRow("new line without a name") << true << QStringList{"006", "", "车间"} << "姓名不能为空"
                                             << "";
    QTest::newRow("edited line without a name") << false << QStringList{"001", " ", ""} << "码表内容不能为空"
                                                << "";
    QTest::newRow("unknown department") << true << QStringList{"006", "钱七", "研发部"}
                                        << "字段 [部门] 包含未定义的内容"
                                        << "";
    QTest::newRow("code with a blank") << true << QStringList{"0 6", "钱七", ""} << "含有非法字符!"
                                       << "";
    QTest::newRow("code taken") << true << QStringList{"003", "钱七", ""} << "编号 003 已被占用,已改为 006,请再次保存。"
                                << "006";
    QTest::newRow("name taken") << true << QStringList{"006", "李四", ""} << "名称重复!"
                                << "";
    QTest::newRow("name taken on an edit") << false << QStringList{"001", "李四", ""} << "名称重复!"
                                           << "";
    QTest::newRow("edited employee gone") << false << QStringList{"077", "钱七", ""} << "该记录已不存在!"
                                          << "";
    const QString nul = QString(QChar(0));
    QTest::newRow("name with a NUL") << true << QStringList{"006", QStringLiteral("钱") + nul + "七", ""}
                                     << "姓名 不能包含空字符(\\0)"
                                     << "";
    QTest::newRow("department with a NUL at the end") << true << QStringList{"006", "钱七", QStringLiteral("车间") + nul}
                                                      << "部门 不能包含空字符(\\0)"
                                                      << "";
    QTest::newRow("edited name one over") << false << QStringList{"001", QString(101, QChar(0x94B1)), ""}
                                          << "姓名 最长 100 个字符,现有 101 个字符"
                                          << "";
}

void tst_CEmployeeService::saveRefusalsWriteNothing()
{
    QFETCH(bool, isNew);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    QFETCH(QString, newCode);
    const QString before = employees();
    auto grid = line(cells);
    const CResultOf<QString> r = CEmployeeService(m_book.db()).save(grid.get(), 1, isNew);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    if (!newCode.isEmpty()) {
        QCOMPARE(r.value, newCode);
        QCOMPARE(r.field, QStringLiteral("code"));
    }
    QCOMPARE(employees(), before);
}

void tst_CEmployeeService::textRefusalNamesItsColumn_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const QString nul = QString(QChar(0));
    QTest::newRow("name") << QStringList{"006", QStringLiteral("钱") + nul, ""} << "姓名 不能包含空字符(\\0)"
                          << "name";
    QTest::newRow("department") << QStringList{"006", "钱七", nul} << "部门 不能包含空字符(\\0)"
                                << "department";
    QTest::newRow("sex") << QStringList{"006", "钱七", "", QStringLiteral("男") + nul} << "性别 不能包含空字符(\\0)"
                         << "性别";
    QTest::newRow("note one over") << QStringList{"006", "钱七", "", "", "", QString(201, QLatin1Char('x'))}
                                   << "备注 最长 200 个字符,现有 201 个字符"
                                   << "备注";
}

void tst_CEmployeeService::textRefusalNamesItsColumn()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const QString before = employees();
    auto grid = line(cells);
    const CResultOf<QString> r = CEmployeeService(m_book.db()).save(grid.get(), 1, true);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, field);
    QCOMPARE(employees(), before);
}

void tst_CEmployeeService::employeeNamedByADocumentIsKept_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("kept");
    QTest::newRow("stock receipt") << "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_jsrbh) "
                                      "values (1, 'A2', '20260101', '003')"
                                   << true;
    QTest::newRow("payment") << "insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_jsrbh) "
                                "values (1, 'W1', '20260101', '003')"
                             << true;
    QTest::newRow("another employee's order") << "insert into cgdd1 (cgdd1_lsbh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_jsrbh) "
                                                 "values (1, 'C1', '20260101', '001')"
                                              << false;
}

void tst_CEmployeeService::employeeNamedByADocumentIsKept()
{
    QFETCH(QString, document);
    QFETCH(bool, kept);
    m_book.db().execute(document);
    const CResult r = CEmployeeService(m_book.db()).removeEmployee(QStringLiteral("003"));
    QCOMPARE(r.ok, !kept);
    QCOMPARE(r.message, kept ? QStringLiteral("该项目已在系统中使用,不能删除!") : QString());
    QCOMPARE(employees().contains(QStringLiteral("003:")), kept);
    QCOMPARE(CEmployeeService(m_book.db()).removeEmployee(QStringLiteral("077")).message,
             QStringLiteral("该记录已不存在!"));
}

void tst_CEmployeeService::departmentDeleteRefusalsInOrder_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message"); // empty: deleted
    QTest::newRow("sub-departments before employees") << ""
                                                      << "01"
                                                      << "该类包含下级类别,不能删除!";
    QTest::newRow("employees") << ""
                               << "02"
                               << "该部门存在职员信息,不能删除!";
    QTest::newRow("a stock document") << "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_bmbh) "
                                         "values (1, 'A2', '20260101', '03')"
                                      << "03"
                                      << "该项目已在系统中使用,不能删除!";
    QTest::newRow("an order") << "insert into cgdd1 (cgdd1_lsbh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_bmbh) "
                                 "values (1, 'C1', '20260101', '03')"
                              << "03"
                              << "该项目已在系统中使用,不能删除!";
    QTest::newRow("a receipt of money") << "insert into skd1 (skd1_lsbh, skd1_pjlx, skd1_ywrq, skd1_bmbh) "
                                           "values (1, 'W3', '20260101', '03')"
                                        << "03"
                                        << "该项目已在系统中使用,不能删除!";
    QTest::newRow("unused") << ""
                            << "03"
                            << "";
    QTest::newRow("leaf after its employees left") << "update lszyzd set lszyzd_bmbh = '' where lszyzd_bmbh = '0101'"
                                                   << "0101"
                                                   << "";
    QTest::newRow("gone") << ""
                          << "09"
                          << "该记录已不存在!";
}

void tst_CEmployeeService::departmentDeleteRefusalsInOrder()
{
    QFETCH(QString, setup);
    QFETCH(QString, code);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    if (!setup.isEmpty()) {
        db.execute(setup);
    }
    const CResult r = CEmployeeService(db).removeDepartment(code);
    QCOMPARE(r.message, message);
    QCOMPARE(r.ok, message.isEmpty());
    const bool stored =
        db.scalar(QStringLiteral("select exists(select 1 from lsbmzd where lsbmzd_bh = ?)"), {code}).toBool();
    QCOMPARE(stored, !message.isEmpty() && code != QStringLiteral("09"));
    // the parent of a deleted sub-department is a leaf again, in the same transaction
    QCOMPARE(db.scalar(QStringLiteral("select lsbmzd_mx from lsbmzd where lsbmzd_bh = '01'")).toInt(),
             code == QStringLiteral("0101") ? 1 : 0);
    QCOMPARE(CEmployeeService(db).mayAddSub(QStringLiteral("02")).message,
             QStringLiteral("该类已存在部门信息,不能增加下级分类"));
    QVERIFY(CEmployeeService(db).mayAddSub(QStringLiteral("03")).ok);
}

void tst_CEmployeeService::twoUsersAddingEmployeesGetDistinctCodes()
{
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CEmployeeService firstService(first);
    CEmployeeService secondService(second);
    // both users were offered the same code
    const QString offered = firstService.nextCode().value;
    QCOMPARE(secondService.nextCode().value, offered);
    auto firstLine = line({offered, QStringLiteral("钱七"), QStringLiteral("销售部")});
    auto secondLine = line({offered, QStringLiteral("孙八"), QStringLiteral("销售部")});

    first.begin();
    QVERIFY(firstService.save(firstLine.get(), 1, true).ok);
    CResultOf<QString> secondResult;
    QVERIFY(LockRace::commitWhileWaiting(first, m_book.db(),
                                         [&] { secondResult = secondService.save(secondLine.get(), 1, true); }));

    QVERIFY(!secondResult.ok);
    QCOMPARE(secondResult.message, QStringLiteral("编号 006 已被占用,已改为 007,请再次保存。"));
    // the user saves again with the code put into the line
    secondLine->setText(1, 1, secondResult.value);
    QVERIFY(secondService.save(secondLine.get(), 1, true).ok);
    QVERIFY(employees().endsWith(QStringLiteral("006:钱七:02,007:孙八:02")));
}

void tst_CEmployeeService::departmentDeleteAndEmployeeSaveExactlyOneWins_data()
{
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<bool>("isNew");
    QTest::newRow("delete holds the department, new employee") << true << true;
    QTest::newRow("delete holds the department, moved employee") << true << false;
    QTest::newRow("save holds the department") << false << true;
}

void tst_CEmployeeService::departmentDeleteAndEmployeeSaveExactlyOneWins()
{
    QFETCH(bool, deleteFirst);
    QFETCH(bool, isNew);
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CEmployeeService firstService(first);
    CEmployeeService secondService(second);
    auto grid = line({isNew ? QStringLiteral("006") : QStringLiteral("004"),
                      isNew ? QStringLiteral("钱七") : QStringLiteral("王五"), QStringLiteral("财务部")});
    auto save = [&](CEmployeeService &s) -> CResult { return s.save(grid.get(), 1, isNew); };
    auto remove = [](CEmployeeService &s) { return s.removeDepartment(QStringLiteral("03")); };

    first.begin();
    const CResult firstResult = deleteFirst ? remove(firstService) : save(firstService);
    QVERIFY2(firstResult.ok, qPrintable(firstResult.message));
    CResult secondResult;
    QVERIFY(LockRace::commitWhileWaiting(
        first, m_book.db(), [&] { secondResult = deleteFirst ? save(secondService) : remove(secondService); }));

    QVERIFY(!secondResult.ok);
    QCOMPARE(secondResult.message,
             deleteFirst ? QStringLiteral("字段 [部门] 包含未定义的内容")
                         : QStringLiteral("该部门存在职员信息,不能删除!"));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select count(*) from lszyzd z where z.lszyzd_bmbh <> '' and z.lszyzd_bmbh <> "
                                        "'01-03' and not exists(select 1 from lsbmzd d where d.lsbmzd_bh = "
                                        "z.lszyzd_bmbh)"))
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(tst_CEmployeeService)
#include "tst_CEmployeeService.moc"
