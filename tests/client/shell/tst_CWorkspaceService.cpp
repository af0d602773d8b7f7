#include "CCommandTable.h"
#include "CDatabase.h"
#include "CTestBook.h"
#include "CWorkspaceService.h"

#include <QtTest>

#include <thread>

using Node = CWorkspaceService::Node;

class tst_CWorkspaceService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void treesShowHeldRowsUnderHeldParents_data();
    void treesShowHeldRowsUnderHeldParents();
    void treeOfUserWithoutColumnFails_data();
    void treeOfUserWithoutColumnFails();
    void seedLeavesNameCommands();
    void foldersTakeTheNextCodeForTheirCreator();
    void parallelFoldersGetDistinctCodes();
    void badFolderNamesChangeNothing_data();
    void badFolderNamesChangeNothing();
    void folderNameAtItsLimitIsStoredWhole_data();
    void folderNameAtItsLimitIsStoredWhole();
    void ninetyFirstFolderRefused();
    void deleteFolder_data();
    void deleteFolder();
    void reportLeafTest();
    void searchKeepsMatchingReportsWithTheirFolders_data();
    void searchKeepsMatchingReportsWithTheirFolders();

private:
    int rowCount();
    void addRow(const QString &code, const QString &name, bool leaf, int u1 = 1);
    static QStringList labels(const QList<Node> &rows);
    CTestBook m_book;
};

void tst_CWorkspaceService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("workspace"));
    m_book.db().executeScript(QStringLiteral("alter table syswspace add column u1 smallint not null default 0;\n"
                                             "insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('U1', '张三');\n"));
}

void tst_CWorkspaceService::init()
{
    m_book.db().executeScript(QStringLiteral("delete from zddbb1;\n"
                                             "delete from syswspace where syswspace_loc = 3 and syswspace_js > 1;\n"
                                             "update syswspace set u1 = 0, admin = 1;\n"));
}

void tst_CWorkspaceService::cleanupTestCase()
{
    m_book.drop();
}

int tst_CWorkspaceService::rowCount()
{
    return m_book.db().scalar(QStringLiteral("select count(*) from syswspace")).toInt();
}

void tst_CWorkspaceService::addRow(const QString &code, const QString &name, bool leaf, int u1)
{
    m_book.db().execute(
        QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                       "  syswspace_loc, syswspace_jdbz, u1) values (?, ?, ?, ?, 3, ?, ?)"),
        {code, name, int(code.size() / 2), leaf ? 1 : 0, leaf ? 0 : 1, u1});
}

QStringList tst_CWorkspaceService::labels(const QList<Node> &rows)
{
    QStringList out;
    for (const Node &n : rows) {
        out << QStringLiteral("%1 %2 %3%4")
                   .arg(n.code, n.name)
                   .arg(n.depth)
                   .arg(n.leaf ? QString() : QStringLiteral("+"));
    }
    return out;
}

void tst_CWorkspaceService::treesShowHeldRowsUnderHeldParents_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("held"); // the user's column is 1 on these names only
    QTest::addColumn<int>("tree");
    QTest::addColumn<QStringList>("expected");

    const QStringList mixed = {QStringLiteral("业务单据总览"),   QStringLiteral("采购订单"),
                               QStringLiteral("仓库管理"),       QStringLiteral("完工入库单"),
                               QStringLiteral("完工入库单新增"), QStringLiteral("基础资料维护")};
    // 采购订单 without its group, and the rights-only 完工入库单新增, stay hidden
    QTest::newRow("groups and rights-only rows")
        << "U1" << mixed << 1
        << QStringList{QStringLiteral("0001 业务单据总览 1"), QStringLiteral("0003 仓库管理 1+"),
                       QStringLiteral("000301 完工入库单 2")};
    QTest::newRow("the user's other tree") << "u1" << mixed << 2 << QStringList{QStringLiteral("1002 基础资料维护 1+")};
    // admin passes every rights check, yet its trees filter by its column like anyone's
    QTest::newRow("admin column 0 hides")
        << "admin" << QStringList{QStringLiteral("系统设置"), QStringLiteral("账套选项")} << 2
        << QStringList{QStringLiteral("1001 系统设置 1+"), QStringLiteral("100101 账套选项 2")};
    QTest::newRow("nothing held") << "u1" << QStringList() << 3 << QStringList();
}

void tst_CWorkspaceService::treesShowHeldRowsUnderHeldParents()
{
    QFETCH(QString, user);
    QFETCH(QStringList, held);
    QFETCH(int, tree);
    QFETCH(QStringList, expected);
    const QString column = user.toLower();
    m_book.db().execute(QStringLiteral("update syswspace set %1 = 0").arg(column));
    m_book.db().execute(QStringLiteral("update syswspace set %1 = 1 where syswspace_mc = any(?::text[])").arg(column),
                        {CDatabase::textArray(held)});

    const CResultOf<QList<Node>> rows = CWorkspaceService(m_book.db()).treeRows(tree, user);
    QVERIFY2(rows.ok, qPrintable(rows.message));
    QCOMPARE(labels(rows.value), expected);
}

void tst_CWorkspaceService::treeOfUserWithoutColumnFails_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("no column") << "nobody";
    QTest::newRow("no identifier") << "a-b; drop table syswspace";
}

void tst_CWorkspaceService::treeOfUserWithoutColumnFails()
{
    QFETCH(QString, user);
    const CResultOf<QList<Node>> rows = CWorkspaceService(m_book.db()).treeRows(1, user);
    QVERIFY(!rows.ok);
    QVERIFY(rows.failure);
    QVERIFY(!rows.message.isEmpty());
    QVERIFY(rowCount() > 0);
}

// Every function a tree of the seed shows runs a main-window command of its name.
void tst_CWorkspaceService::seedLeavesNameCommands()
{
    for (int tree : {1, 2}) {
        const CResultOf<QList<Node>> rows = CWorkspaceService(m_book.db()).treeRows(tree, QStringLiteral("admin"));
        QVERIFY(rows.ok);
        const int shown = m_book.db()
                              .scalar(QStringLiteral("select count(*) from syswspace where syswspace_loc = ? and "
                                                     "syswspace_btn = 0 and syswspace_mx = 1 and syswspace_js > 1"),
                                      {tree})
                              .toInt();
        int leaves = 0;
        for (const Node &n : rows.value) {
            if (n.leaf) {
                ++leaves;
                QVERIFY2(CCommandTable::instance().commandForName(n.name) != 0, qPrintable(n.name));
            }
        }
        QCOMPARE(leaves, shown);
    }
}

void tst_CWorkspaceService::foldersTakeTheNextCodeForTheirCreator()
{
    CWorkspaceService service(m_book.db());
    const CResultOf<QString> first = service.newFolder(QStringLiteral("U1"), QStringLiteral("月报"));
    QVERIFY2(first.ok, qPrintable(first.message));
    QCOMPARE(first.value, QStringLiteral("3010"));
    const CResultOf<QString> second = service.newFolder(QStringLiteral("U1"), QStringLiteral("  年报 "));
    QCOMPARE(second.value, QStringLiteral("3011"));

    CRecordset rs = m_book.db().query(
        QStringLiteral("select syswspace_mc, syswspace_js, syswspace_mx, syswspace_jdbz, syswspace_btn, u1, admin\n"
                       "  from syswspace where syswspace_bh = '3011'"));
    QVERIFY(rs.next());
    QCOMPARE(rs.text(0), QStringLiteral("年报"));
    QCOMPARE((QList<int>{rs.value(1).toInt(), rs.value(2).toInt(), rs.value(3).toInt(), rs.value(4).toInt(),
                         rs.value(5).toInt(), rs.value(6).toInt()}),
             (QList<int>{2, 0, 1, 0, 1, 0}));
    // at once in its creator's tree, in nobody else's
    QCOMPARE(labels(service.treeRows(3, QStringLiteral("u1")).value),
             (QStringList{QStringLiteral("3010 月报 1+"), QStringLiteral("3011 年报 1+")}));
    QCOMPARE(service.treeRows(3, QStringLiteral("admin")).value.size(), 0);
}

// A client that has taken the highest code holds the next one back until it commits.
void tst_CWorkspaceService::parallelFoldersGetDistinctCodes()
{
    CDatabase first(m_book.params());
    first.begin();
    const CResultOf<QString> a = CWorkspaceService(first).newFolder(QStringLiteral("u1"), QStringLiteral("甲"));
    QCOMPARE(a.value, QStringLiteral("3010"));

    CResultOf<QString> b;
    const CDbParams params = m_book.params();
    std::thread other([&] {
        CDatabase second(params);
        b = CWorkspaceService(second).newFolder(QStringLiteral("admin"), QStringLiteral("乙"));
    });
    QElapsedTimer waited;
    waited.start();
    while (m_book.db()
                   .scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and not granted"))
                   .toInt() == 0 &&
           waited.elapsed() < 5000) {
        QThread::msleep(20);
    }
    first.commit();
    other.join();
    QVERIFY2(b.ok, qPrintable(b.message));
    QCOMPARE(b.value, QStringLiteral("3011"));
}

void tst_CWorkspaceService::badFolderNamesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("名称不能为空!");
    const QString chars = QStringLiteral("文件夹名称不能包含单引号或括号!");
    const QString duplicate = QStringLiteral("名称重复!");
    QTest::newRow("empty") << QString() << empty;
    QTest::newRow("blanks") << QStringLiteral("   ") << empty;
    QTest::newRow("quote") << QStringLiteral("老板's报表") << chars;
    QTest::newRow("parenthesis") << QStringLiteral("报表(新)") << chars;
    QTest::newRow("closing parenthesis") << QStringLiteral("报表)") << chars;
    QTest::newRow("51 characters") << QString(51, QChar(0x8868)) << QStringLiteral("文件夹名称不能超过50个字符!");
    QTest::newRow("a function's name") << QStringLiteral("采购订单") << duplicate;
    QTest::newRow("a folder's name") << QStringLiteral(" 旧文件夹") << duplicate;
    QTest::newRow("NUL in the middle") << (QStringLiteral("月") + QChar(0) + QStringLiteral("报"))
                                       << QStringLiteral("文件夹名称 不能包含空字符(\\0)");
    QTest::newRow("NUL at the end") << (QStringLiteral("月报") + QChar(0))
                                    << QStringLiteral("文件夹名称 不能包含空字符(\\0)");
}

void tst_CWorkspaceService::badFolderNamesChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    addRow(QStringLiteral("3010"), QStringLiteral("旧文件夹"), false);
    const int before = rowCount();
    const CResultOf<QString> made = CWorkspaceService(m_book.db()).newFolder(QStringLiteral("u1"), name);
    QVERIFY(!made.ok);
    QVERIFY(!made.failure);
    QCOMPARE(made.message, message);
    QCOMPARE(rowCount(), before);
    QVERIFY(!m_book.db().inTransaction());
}

void tst_CWorkspaceService::folderNameAtItsLimitIsStoredWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("50 Chinese characters") << QString(50, QChar(0x8868));
    // 𠀀 takes two UTF-16 units and is one character
    QTest::newRow("49 and one beyond the BMP") << QString(49, QChar(0x8868)) + QString::fromUtf8("\xF0\xA0\x80\x80");
}

void tst_CWorkspaceService::folderNameAtItsLimitIsStoredWhole()
{
    QFETCH(QString, name);
    const CResultOf<QString> made = CWorkspaceService(m_book.db()).newFolder(QStringLiteral("u1"), name);
    QVERIFY2(made.ok, qPrintable(made.message));
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select syswspace_mc from syswspace where syswspace_bh = ?"), {made.value})
                 .toString(),
             name);
}

void tst_CWorkspaceService::ninetyFirstFolderRefused()
{
    m_book.db().execute(QStringLiteral(
        "insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc,\n"
        "  syswspace_jdbz) select n::text, '文件夹' || n, 2, 0, 3, 1 from generate_series(3010, 3098) n"));
    CWorkspaceService service(m_book.db());
    QCOMPARE(service.newFolder(QStringLiteral("u1"), QStringLiteral("第九十个")).value, QStringLiteral("3099"));
    const int before = rowCount();
    const CResultOf<QString> refused = service.newFolder(QStringLiteral("u1"), QStringLiteral("第九十一个"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("文件夹数量已达上限!"));
    QCOMPARE(rowCount(), before);
}

void tst_CWorkspaceService::deleteFolder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("report leaf") << "301001" << false << QStringLiteral("报表不能删除!") << false;
    QTest::newRow("folder with a report")
        << "3010" << false << QStringLiteral("节点仓储报表存在子目录，不能删除!") << false;
    QTest::newRow("folder with a folder")
        << "3012" << false << QStringLiteral("节点上级存在子目录，不能删除!") << false;
    QTest::newRow("root") << "30" << true << QString() << false;
    QTest::newRow("no row") << "3050" << true << QString() << false;
    QTest::newRow("a tree-1 group") << "0002" << true << QString() << false;
    QTest::newRow("empty sub-folder") << "301201" << true << QStringLiteral("节点删除成功。") << true;
    QTest::newRow("empty folder") << "3011" << true << QStringLiteral("节点删除成功。") << true;
}

void tst_CWorkspaceService::deleteFolder()
{
    QFETCH(QString, code);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    addRow(QStringLiteral("3010"), QStringLiteral("仓储报表"), false);
    addRow(QStringLiteral("301001"), QStringLiteral("库存日报"), true);
    addRow(QStringLiteral("3011"), QStringLiteral("空文件夹"), false);
    addRow(QStringLiteral("3012"), QStringLiteral("上级"), false);
    addRow(QStringLiteral("301201"), QStringLiteral("下级"), false);
    m_book.db().execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc) values (1, '库存日报')"));
    const int before = rowCount();

    const CResult outcome = CWorkspaceService(m_book.db()).deleteFolder(code);
    QCOMPARE(outcome.ok, ok);
    QVERIFY(!outcome.failure);
    QCOMPARE(outcome.message, message);
    QCOMPARE(rowCount(), before - (deleted ? 1 : 0));
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select count(*) from syswspace where syswspace_bh = ?"), {code}).toInt(),
        deleted || code == QLatin1String("3050") ? 0 : 1);
}

void tst_CWorkspaceService::reportLeafTest()
{
    addRow(QStringLiteral("3010"), QStringLiteral("仓储报表"), false);
    addRow(QStringLiteral("301001"), QStringLiteral("库存日报"), true, 0); // held by nobody, still a report
    CWorkspaceService service(m_book.db());
    const QList<QPair<QString, bool>> cases = {{QStringLiteral("库存日报"), true},
                                               {QStringLiteral("仓储报表"), false},
                                               {QStringLiteral("采购订单"), false},
                                               {QStringLiteral("自定义报表"), false},
                                               {QStringLiteral("x' or '1'='1"), false}};
    for (const auto &c : cases) {
        const CResultOf<bool> leaf = service.isReportLeaf(c.first);
        QVERIFY(leaf.ok);
        QVERIFY2(leaf.value == c.second, qPrintable(c.first));
    }
}

void tst_CWorkspaceService::searchKeepsMatchingReportsWithTheirFolders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("empty shows all") << "" << QStringList{"3010", "301001", "301002", "3011", "301101", "3012"};
    QTest::newRow("two folders") << "月报" << QStringList{"3010", "301002", "3011", "301101"};
    QTest::newRow("any case") << "abc" << QStringList{"3010", "301001"};
    QTest::newRow("blanks around") << " 销售 " << QStringList{"3010", "301002"};
    QTest::newRow("folders do not match") << "仓库" << QStringList();
}

void tst_CWorkspaceService::searchKeepsMatchingReportsWithTheirFolders()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    const QList<Node> rows = {{"3010", "仓库", false, 1},      {"301001", "ABC库存日报", true, 2},
                              {"301002", "销售月报", true, 2}, {"3011", "仓库二", false, 1},
                              {"301101", "库存月报", true, 2}, {"3012", "空", false, 1}};
    QStringList found;
    for (const Node &n : CWorkspaceService::matchingReports(rows, text)) {
        found << n.code;
    }
    QCOMPARE(found, codes);
}

QTEST_GUILESS_MAIN(tst_CWorkspaceService)
#include "tst_CWorkspaceService.moc"
