#include "CCategoryService.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

using Kind = CCategoryService::Kind;

// The category rules on a real book: the tree, the two dialogs' saves, deletion, leaf flags, and
// two users changing one tree at once.
class tst_CCategoryService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bookRefusesBadCategoryRows_data();
    void bookRefusesBadCategoryRows();
    void treeShowsCodesTwoLongerThanAShownParent();
    void addSubRefusalsWriteNothing_data();
    void addSubRefusalsWriteNothing();
    void addSubRemovesBlanksAndLeafFlagsFollowEveryChange();
    void removeRefusals_data();
    void removeRefusals();
    void addAndRenameByTheDictionary_data();
    void addAndRenameByTheDictionary();
    void namesWithQuotesAndBracketsStayIntact_data();
    void namesWithQuotesAndBracketsStayIntact();
    void disagreeingDictionaryRowsAreRefused();
    void addingUnderAParentBeingDeletedExactlyOneSucceeds_data();
    void addingUnderAParentBeingDeletedExactlyOneSucceeds();
    void twoUsersAddingOneCodeLeaveOneRow_data();
    void twoUsersAddingOneCodeLeaveOneRow();

private:
    QString goodsCategories(); // "code:name:mx" in code order

    CTestBook m_book;
};

void tst_CCategoryService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_category"));
}

void tst_CCategoryService::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from lswlzd; delete from lswllb; delete from zwdwzd; delete from zwdwlb;
delete from lszyzd; delete from lsbmzd; delete from lsmb; delete from lsmblb;
delete from iojcbdzd where iojcbdzd_bh >= 90;
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料'), ('0101', '钢材'), ('02', '半成品');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_lbbh) values ('M1', '轴', '02');
update lswllb set lswllb_mx = case when lswllb_bh = '01' then 0 else 1 end;
)"));
}

QString tst_CCategoryService::goodsCategories()
{
    return m_book.db()
        .scalar(QStringLiteral("select string_agg(lswllb_bh || ':' || lswllb_mc || ':' || lswllb_mx, ',' "
                               "order by lswllb_bh collate \"C\") from lswllb"))
        .toString();
}

void tst_CCategoryService::bookRefusesBadCategoryRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    const QString check = QStringLiteral("23514");
    const QString unique = QStringLiteral("23505");
    QTest::newRow("odd code") << "insert into lswllb (lswllb_bh, lswllb_mc) values ('031', '甲')" << check;
    QTest::newRow("code with a blank") << "insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('0 ', '甲')" << check;
    QTest::newRow("chinese code") << "insert into lswllb (lswllb_bh, lswllb_mc) values ('0中', '甲')" << check;
    QTest::newRow("unnamed") << "insert into zwdwlb (zwdwlb_bh) values ('05')" << check;
    QTest::newRow("name twice") << "insert into lswllb (lswllb_bh, lswllb_mc) values ('05', '钢材')" << unique;
    QTest::newRow("code table unnamed") << "insert into lsmblb values ('A', '')" << check;
    QTest::newRow("code table name twice") << "insert into lsmblb values ('A', '色'), ('B', '色')" << unique;
}

void tst_CCategoryService::bookRefusesBadCategoryRows()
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

void tst_CCategoryService::treeShowsCodesTwoLongerThanAShownParent()
{
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswllb (lswllb_bh, lswllb_mc) values ('0102', '紧固件'), ('0301', '无上级'), ('010201', '螺栓');
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '生产部'), ('011', '三位'), ('0101', '车间'), ('02', '销售部');
insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('B', '颜色'), ('A', '尺寸');
)"));
    CCategoryService service(m_book.db());
    auto shape = [&](Kind kind) {
        QStringList out;
        for (const CCategoryService::Node &n : service.tree(kind)) {
            out << QStringLiteral("%1<%2>%3 %4").arg(n.code, n.parent).arg(n.depth).arg(n.name);
        }
        return out.join(QLatin1Char(','));
    };
    QCOMPARE(shape(Kind::Goods),
             QStringLiteral("01<>1 原材料,0101<01>2 钢材,0102<01>2 紧固件,010201<0102>3 螺栓,"
                            "02<>1 半成品"));
    QCOMPARE(shape(Kind::Department), QStringLiteral("01<>1 生产部,0101<01>2 车间,02<>1 销售部"));
    QCOMPARE(shape(Kind::CodeTable), QStringLiteral("A<>1 尺寸,B<>1 颜色"));
}

void tst_CCategoryService::addSubRefusalsWriteNothing_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("编号或名称不能为空!");
    const QString prefix = QStringLiteral("子类编号应以 '01' 起始,例如 '0101'");
    QTest::newRow("no code") << "01"
                             << ""
                             << "板材" << empty;
    QTest::newRow("blank name") << "01"
                                << "0102"
                                << " \u3000 " << empty;
    QTest::newRow("parent holds items") << "02"
                                        << "0201"
                                        << "毛坯"
                                        << "该类中已存在明细,无法新增下级!";
    QTest::newRow("chinese in code") << "01"
                                     << "01板"
                                     << "板材"
                                     << "含有非法字符!";
    QTest::newRow("underscore in code") << "01"
                                        << "01_2"
                                        << "板材"
                                        << "含有非法字符!";
    QTest::newRow("other parent's prefix") << "01"
                                           << "0201"
                                           << "板材" << prefix;
    QTest::newRow("two levels down") << "01"
                                     << "010101"
                                     << "板材" << prefix;
    QTest::newRow("one character more") << "01"
                                        << "011"
                                        << "板材" << prefix;
    QTest::newRow("top of three") << ""
                                  << "031"
                                  << "板材"
                                  << "类别编号应为两位,例如 '01'";
    QTest::newRow("code taken") << "01"
                                << "0101"
                                << "板材"
                                << "编号0101重复!";
    QTest::newRow("top code taken") << ""
                                    << "02"
                                    << "成品"
                                    << "编号02重复!";
    QTest::newRow("name taken") << "01"
                                << "0102"
                                << "钢 材"
                                << "名称重复!";
    QTest::newRow("parent gone") << "05"
                                 << "0501"
                                 << "板材"
                                 << "该记录已不存在!";
    QTest::newRow("name with a NUL in the middle")
        << "01"
        << "0102" << (QStringLiteral("板") + QChar(0) + QStringLiteral("材")) << "下级名称 不能包含空字符(\\0)";
    QTest::newRow("name with a NUL at the end")
        << "01"
        << "0102" << (QStringLiteral("板材") + QChar(0)) << "下级名称 不能包含空字符(\\0)";
    QTest::newRow("name one over") << "01"
                                   << "0102" << QString(101, QChar(0x677F)) << "下级名称 最长 100 个字符,现有 101 个字符";
}

void tst_CCategoryService::addSubRefusalsWriteNothing()
{
    QFETCH(QString, parent);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString before = goodsCategories();
    const CResult r = CCategoryService(m_book.db()).addSub(Kind::Goods, parent, code, name);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(goodsCategories(), before);
    QVERIFY(!m_book.db().inTransaction());
}

void tst_CCategoryService::addSubRemovesBlanksAndLeafFlagsFollowEveryChange()
{
    CCategoryService service(m_book.db());
    QVERIFY(
        service.addSub(Kind::Goods, QStringLiteral("01"), QStringLiteral(" 01 02"), QStringLiteral("冷轧 板\t材")).ok);
    QVERIFY(service.addSub(Kind::Goods, QString(), QStringLiteral("03"), QStringLiteral("包装物")).ok);
    QVERIFY(service.addSub(Kind::Goods, QStringLiteral("03"), QStringLiteral("0301"), QStringLiteral("木箱")).ok);
    QCOMPARE(goodsCategories(),
             QStringLiteral("01:原材料:0,0101:钢材:1,0102:冷轧板材:1,02:半成品:1,03:包装物:0,0301:木箱:1"));
    QVERIFY(service.remove(Kind::Goods, QStringLiteral("0301")).ok);
    QCOMPARE(goodsCategories(), QStringLiteral("01:原材料:0,0101:钢材:1,0102:冷轧板材:1,02:半成品:1,03:包装物:1"));
    // the partners' tree keeps its own flags
    QVERIFY(service.addSub(Kind::Partner, QString(), QStringLiteral("01"), QStringLiteral("供应商")).ok);
    QVERIFY(service.addSub(Kind::Partner, QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("钢厂")).ok);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(zwdwlb_bh || ':' || zwdwlb_mx, ',' order by zwdwlb_bh) "
                                        "from zwdwlb"))
                 .toString(),
             QStringLiteral("01:0,0101:1"));
}

void tst_CCategoryService::removeRefusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("sub-categories") << int(Kind::Goods) << "01"
                                    << "该类包含下级类别,不能删除!";
    QTest::newRow("materials") << int(Kind::Goods) << "02"
                               << "该类包含明细信息,不能删除!";
    QTest::newRow("no such category") << int(Kind::Goods) << "09"
                                      << "该记录已不存在!";
    QTest::newRow("nothing selected") << int(Kind::Goods) << ""
                                      << "该记录已不存在!";
    QTest::newRow("employees") << int(Kind::Department) << "05"
                               << "该类包含明细信息,不能删除!";
    QTest::newRow("code table entries") << int(Kind::CodeTable) << "C1"
                                        << "该类包含明细信息,不能删除!";
}

void tst_CCategoryService::removeRefusals()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(QString, message);
    m_book.db().executeScript(QStringLiteral(R"(
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('05', '生产部');
insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh) values ('001', '张三', '05');
insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('C1', '颜色');
insert into lsmb (lsmb_mbbh, lsmb_mbmc, lsmb_lbbh) values ('R', '红', 'C1');
)"));
    const CResult r = CCategoryService(m_book.db()).remove(Kind(kind), code);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select (select count(*) from lswllb) + (select count(*) from lsbmzd) "
                                        "+ (select count(*) from lsmblb)"))
                 .toInt(),
             5);
}

void tst_CCategoryService::addAndRenameByTheDictionary_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("after");   // the table afterwards, "code:name" in code order
    const QString goods = QStringLiteral("01:原材料,0101:钢材,02:半成品");
    QTest::newRow("add top") << "add"
                             << "LSWLLB"
                             << "03"
                             << " 包装物 "
                             << "" << goods + ",03:包装物";
    QTest::newRow("add code taken") << "add"
                                    << "LSWLLB"
                                    << "01"
                                    << "别名"
                                    << "编号01重复!" << goods;
    QTest::newRow("add name taken") << "add"
                                    << "lswllb"
                                    << "03"
                                    << "钢材"
                                    << "名称重复!" << goods;
    QTest::newRow("add empty name") << "add"
                                    << "LSWLLB"
                                    << "03"
                                    << " "
                                    << "编号或名称不能为空!" << goods;
    QTest::newRow("add bad chars") << "add"
                                   << "LSWLLB"
                                   << "0'"
                                   << "x"
                                   << "含有非法字符!" << goods;
    QTest::newRow("add top of four") << "add"
                                     << "LSWLLB"
                                     << "0301"
                                     << "x"
                                     << "类别编号应为两位,例如 '01'" << goods;
    QTest::newRow("add flat code") << "add"
                                   << "LSMBLB"
                                   << "ABC"
                                   << "颜色"
                                   << ""
                                   << "ABC:颜色";
    QTest::newRow("rename keeps the code") << "rename"
                                           << "LSWLLB"
                                           << "0101"
                                           << "型材"
                                           << ""
                                           << "01:原材料,0101:型材,02:半成品";
    QTest::newRow("rename to a taken name") << "rename"
                                            << "LSWLLB"
                                            << "0101"
                                            << "半成品"
                                            << "名称重复!" << goods;
    QTest::newRow("rename to its own name") << "rename"
                                            << "LSWLLB"
                                            << "0101"
                                            << "钢材"
                                            << "" << goods;
    QTest::newRow("rename a deleted one") << "rename"
                                          << "LSWLLB"
                                          << "09"
                                          << "x"
                                          << "该记录已不存在!" << goods;
    QTest::newRow("rename with nothing selected") << "rename"
                                                  << "LSWLLB"
                                                  << ""
                                                  << "x"
                                                  << "编号或名称不能为空!" << goods;
    // 200 GBK bytes in a varchar(100)
    QTest::newRow("add name at its limit, Chinese")
        << "add"
        << "LSWLLB"
        << "03" << QString(100, QChar(0x7BB1)) << "" << goods + ",03:" + QString(100, QChar(0x7BB1));
    QTest::newRow("add name one over") << "add"
                                       << "LSWLLB"
                                       << "03" << QString(101, QChar(0x7BB1)) << "名称 最长 100 个字符,现有 101 个字符"
                                       << goods;
    QTest::newRow("add name with a NUL") << "add"
                                         << "LSWLLB"
                                         << "03" << (QStringLiteral("包") + QChar(0) + QStringLiteral("装"))
                                         << "名称 不能包含空字符(\\0)" << goods;
    QTest::newRow("add flat code one over") << "add"
                                            << "LSMBLB" << QString(41, QLatin1Char('A')) << "颜色"
                                            << "编号 最长 40 个字符,现有 41 个字符"
                                            << "";
    QTest::newRow("rename one over") << "rename"
                                     << "LSWLLB"
                                     << "0101" << QString(101, QLatin1Char('x'))
                                     << "名称 最长 100 个字符,现有 101 个字符" << goods;
    QTest::newRow("rename with a NUL at the end")
        << "rename"
        << "LSWLLB"
        << "0101" << (QStringLiteral("型材") + QChar(0)) << "名称 不能包含空字符(\\0)" << goods;
    QTest::newRow("unknown table") << "add"
                                   << "LSXXLB"
                                   << "01"
                                   << "x"
                                   << "字典中没有类别表LSXXLB的编号和名称字段!" << goods;
}

void tst_CCategoryService::addAndRenameByTheDictionary()
{
    QFETCH(QString, op);
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, after);
    CCategoryService service(m_book.db());
    const CResult r = op == QLatin1String("add") ? service.add(table, code, name) : service.rename(table, code, name);
    QCOMPARE(r.message, message);
    QCOMPARE(r.ok, message.isEmpty());
    const QString t = table.toLower() == QLatin1String("lsmblb") ? QStringLiteral("lsmblb") : QStringLiteral("lswllb");
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(%1_bh || ':' || %1_mc, ',' order by %1_bh) from %1").arg(t))
                 .toString(),
             after);
}

void tst_CCategoryService::namesWithQuotesAndBracketsStayIntact_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("brackets") << "华为(深圳)";
}

void tst_CCategoryService::namesWithQuotesAndBracketsStayIntact()
{
    QFETCH(QString, name);
    CCategoryService service(m_book.db());
    QVERIFY(service.add(QStringLiteral("ZWDWLB"), QStringLiteral("01"), name).ok);
    QVERIFY(
        service.addSub(Kind::Partner, QStringLiteral("01"), QStringLiteral("0101"), name + QStringLiteral("分部")).ok);
    QVERIFY(service.rename(QStringLiteral("ZWDWLB"), QStringLiteral("01"), name + name).ok);
    const CResultOf<CCategoryService::Entry> loaded = service.load(QStringLiteral("ZWDWLB"), QStringLiteral("01"));
    QVERIFY(loaded.ok && loaded.value.found);
    QCOMPARE(loaded.value.name, name + name);
    const QList<CCategoryService::Node> tree = service.tree(Kind::Partner);
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree.at(1).name, name + QStringLiteral("分部"));
    // a name repeated with its quote is still recognised as taken
    QCOMPARE(service.addSub(Kind::Partner, QString(), QStringLiteral("02"), name + name).message,
             QStringLiteral("名称重复!"));
}

void tst_CCategoryService::disagreeingDictionaryRowsAreRefused()
{
    m_book.db().execute(QStringLiteral(
        "insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd) "
        "values (99, 'WLLB2', '物料类别', 'lswllb', 'LSWLLB_BH', 'LSWLLB_JS')"));
    const CResult r =
        CCategoryService(m_book.db()).rename(QStringLiteral("LSWLLB"), QStringLiteral("01"), QStringLiteral("新名"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("字典中类别表LSWLLB的编号和名称字段不一致!"));
    QVERIFY(goodsCategories().startsWith(QStringLiteral("01:原材料")));
}

void tst_CCategoryService::addingUnderAParentBeingDeletedExactlyOneSucceeds_data()
{
    QTest::addColumn<bool>("deleteFirst");
    QTest::newRow("delete holds the parent") << true;
    QTest::newRow("add holds the parent") << false;
}

void tst_CCategoryService::addingUnderAParentBeingDeletedExactlyOneSucceeds()
{
    QFETCH(bool, deleteFirst);
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CCategoryService firstService(first);
    CCategoryService secondService(second);
    auto add = [](CCategoryService &s) {
        return s.addSub(Kind::Goods, QStringLiteral("0101"), QStringLiteral("010101"), QStringLiteral("板材"));
    };
    auto remove = [](CCategoryService &s) { return s.remove(Kind::Goods, QStringLiteral("0101")); };

    // the first user's change stays uncommitted while the second one's waits for it
    first.begin();
    const CResult firstResult = deleteFirst ? remove(firstService) : add(firstService);
    QVERIFY2(firstResult.ok, qPrintable(firstResult.message));
    CResult secondResult;
    QVERIFY(LockRace::commitWhileWaiting(
        first, m_book.db(), [&] { secondResult = deleteFirst ? add(secondService) : remove(secondService); }));

    QVERIFY(!secondResult.ok);
    QCOMPARE(secondResult.message,
             deleteFirst ? QStringLiteral("该记录已不存在!") : QStringLiteral("该类包含下级类别,不能删除!"));
    QCOMPARE(goodsCategories(),
             deleteFirst ? QStringLiteral("01:原材料:1,02:半成品:1")
                         : QStringLiteral("01:原材料:0,0101:钢材:0,010101:板材:1,02:半成品:1"));
}

void tst_CCategoryService::twoUsersAddingOneCodeLeaveOneRow_data()
{
    QTest::addColumn<bool>("subDialog");
    QTest::addColumn<QString>("message");
    QTest::newRow("sub-category dialog") << true << "编号03重复!";
    QTest::newRow("category dialog") << false << "编号重复，请拟定一个新编号。";
}

void tst_CCategoryService::twoUsersAddingOneCodeLeaveOneRow()
{
    QFETCH(bool, subDialog);
    QFETCH(QString, message);
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CCategoryService firstService(first);
    CCategoryService secondService(second);
    auto add = [&](CCategoryService &s, const QString &name) {
        return subDialog ? s.addSub(Kind::Goods, QString(), QStringLiteral("03"), name)
                         : s.add(QStringLiteral("LSWLLB"), QStringLiteral("03"), name);
    };

    first.begin();
    QVERIFY(add(firstService, QStringLiteral("包装物")).ok);
    CResult secondResult;
    QVERIFY(LockRace::commitWhileWaiting(first, m_book.db(),
                                         [&] { secondResult = add(secondService, QStringLiteral("辅料")); }));

    QVERIFY(!secondResult.ok);
    QVERIFY(!secondResult.failure);
    QCOMPARE(secondResult.message, message);
    QCOMPARE(goodsCategories(), QStringLiteral("01:原材料:0,0101:钢材:1,02:半成品:1,03:包装物:1"));
}

QTEST_GUILESS_MAIN(tst_CCategoryService)
#include "tst_CCategoryService.moc"
