#include "CCommandTable.h"
#include "CFormCommands.h"

#include <QSet>
#include <QtTest>

class tst_CCommandTable : public QObject
{
    Q_OBJECT
private slots:
    void menuHoldsEveryCommandOnce();
    void menuTitlesBracketTheirAccelerator();
    void keysFromRawText_data();
    void keysFromRawText();
    void namesRunTheirCommand_data();
    void namesRunTheirCommand();
    void idTableNeverOverflows();
    void laterItemWithSameKeyWins();
    void displayKeepsNameAndDropsPadding_data();
    void displayKeepsNameAndDropsPadding();
    void everyScreenCommandHasAnItem();
    void drillDownTypesMatchTheirForms();
    void aliasesResolveToTheirForm_data();
    void aliasesResolveToTheirForm();
};

void tst_CCommandTable::menuHoldsEveryCommandOnce()
{
    const CCommandTable &t = CCommandTable::instance();
    QCOMPARE(t.itemCount(), 95);
    const QList<int> ids = t.commandIds();
    QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), 95);
    QVERIFY(!t.hasItem(CCommandTable::HelpKeyCommand));
    QCOMPARE(t.rightsKey(CCommandTable::HelpKeyCommand), QString());
    QCOMPARE(t.names().size(), 95);
}

void tst_CCommandTable::menuTitlesBracketTheirAccelerator()
{
    // "帮助(&H)", never "帮助&H": the accelerator letter stands in brackets after the name
    const QRegularExpression title(QStringLiteral("^[^&()]+\\(&[A-Z]\\) ?$"));
    for (const CCommandTable::Node &popup : CCommandTable::instance().menu()) {
        QVERIFY2(title.match(popup.text).hasMatch(), qPrintable(popup.text));
    }
}

void tst_CCommandTable::keysFromRawText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("rightsKey");
    QTest::addColumn<QString>("mapKey");
    QTest::newRow("padded password") << 32964 << "修改密码         "
                                     << "修改密码"
                                     << "修改密码";
    QTest::newRow("exit with note") << 1089 << "退出               Ctrl+X "
                                    << "退出"
                                    << "退出";
    QTest::newRow("rights editor") << 32845 << "用户及权限管理            (&P)"
                                   << "用户及权限管理"
                                   << "用户及权限管理";
    QTest::newRow("material trailing blank") << 32966 << "物料 "
                                             << "物料"
                                             << "物料";
    QTest::newRow("cascade keeps accelerator") << 57650 << "重叠(&C)"
                                               << "重叠(&C)"
                                               << "重叠";
    QTest::newRow("arrange icons") << 57649 << "排列图标(&A)"
                                   << "排列图标(&A)"
                                   << "排列图标";
    QTest::newRow("plain") << 1135 << "采购入库单"
                           << "采购入库单"
                           << "采购入库单";
}

void tst_CCommandTable::keysFromRawText()
{
    QFETCH(int, id);
    QFETCH(QString, raw);
    QFETCH(QString, rightsKey);
    QFETCH(QString, mapKey);
    const CCommandTable &t = CCommandTable::instance();
    QCOMPARE(t.rawText(id), raw);
    QCOMPARE(t.rightsKey(id), rightsKey);
    QCOMPARE(CCommandTable::mapKeyOf(raw), mapKey);
    QCOMPARE(t.commandForName(mapKey), id);
}

void tst_CCommandTable::namesRunTheirCommand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("tree text with blanks") << "  往来户 " << 32967;
    QTest::newRow("window command by bare name") << "平铺" << 57651;
    QTest::newRow("accelerator spelling unknown") << "平铺(&T)" << 0;
    QTest::newRow("unknown") << "不存在的功能" << 0;
    QTest::newRow("popup title is no command") << "采购管理" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_CCommandTable::namesRunTheirCommand()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(CCommandTable::instance().commandForName(name), id);
}

void tst_CCommandTable::idTableNeverOverflows()
{
    QList<CCommandTable::Node> items;
    for (int i = 0; i < 320; ++i) {
        CCommandTable::Node n;
        n.id = 1000 + i;
        n.text = QStringLiteral("功能%1").arg(i);
        items << n;
    }
    CCommandTable::Node top;
    top.kind = CCommandTable::Node::Kind::Popup;
    top.text = QStringLiteral("大菜单");
    top.children = items;
    const CCommandTable t({top});
    QCOMPARE(t.itemCount(), 320);
    QCOMPARE(t.commandIds().size(), CCommandTable::MaxCommands);
    QCOMPARE(t.commandForName(QStringLiteral("功能299")), 1299);
    QCOMPARE(t.commandForName(QStringLiteral("功能300")), 0);
    QCOMPARE(t.rawText(1310), QStringLiteral("功能310")); // still on the menu
}

void tst_CCommandTable::laterItemWithSameKeyWins()
{
    CCommandTable::Node a;
    a.id = 1;
    a.text = QStringLiteral("查询 (&Q)");
    CCommandTable::Node sep;
    sep.kind = CCommandTable::Node::Kind::Separator;
    CCommandTable::Node b;
    b.id = 2;
    b.text = QStringLiteral("查询");
    const CCommandTable t({a, sep, b});
    QCOMPARE(t.commandIds(), (QList<int>{1, 2}));
    QCOMPARE(t.commandForName(QStringLiteral("查询")), 2);
}

void tst_CCommandTable::displayKeepsNameAndDropsPadding_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exit") << "退出               Ctrl+X "
                          << "退出\tCtrl+X";
    QTest::newRow("rights editor") << "用户及权限管理            (&P)"
                                   << "用户及权限管理(&P)";
    QTest::newRow("password") << "修改密码         "
                              << "修改密码";
    QTest::newRow("popup") << "基础资料维护(&U) "
                           << "基础资料维护(&U)";
}

void tst_CCommandTable::displayKeepsNameAndDropsPadding()
{
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QCOMPARE(CCommandTable::displayText(raw), shown);
}

void tst_CCommandTable::everyScreenCommandHasAnItem()
{
    const CCommandTable &t = CCommandTable::instance();
    for (const CFormCommands::Route &s : CFormCommands::all()) {
        QVERIFY2(t.hasItem(s.id), qPrintable(QString::number(s.id)));
        if (s.kind == CFormCommands::Kind::Runs) {
            QVERIFY2(CFormCommands::resolve(s.id), qPrintable(QString::number(s.id)));
        }
    }
    // screen commands and frame commands together cover the menu
    const QList<int> frame = {
        CCommandTable::WorkspaceBarCommand, CCommandTable::BaseInfoBarCommand,  CCommandTable::UserReportBarCommand,
        CCommandTable::ReloginCommand,      CCommandTable::ExitCommand,         CCommandTable::CascadeCommand,
        CCommandTable::TileCommand,         CCommandTable::ArrangeIconsCommand, CCommandTable::HelpContentsCommand};
    for (int id : frame) {
        QVERIFY2(t.hasItem(id), qPrintable(QString::number(id)));
    }
    for (int id : t.commandIds()) {
        QVERIFY2(CFormCommands::find(id) || frame.contains(id), qPrintable(QString::number(id)));
    }
}

void tst_CCommandTable::drillDownTypesMatchTheirForms()
{
    QCOMPARE(CFormCommands::billTypes().size(), 22);
    for (const CFormCommands::BillType &type : CFormCommands::billTypes()) {
        const CFormCommands::Route *form = CFormCommands::resolve(type.command);
        QVERIFY2(form, qPrintable(type.typeName));
        QCOMPARE(form->formName, type.typeName);
        QCOMPARE(form->view, type.view);
        // the form's name is its menu item's text: the rights rows of the form's own commands use it
        QCOMPARE(CCommandTable::mapKeyOf(CCommandTable::instance().rawText(form->id)), type.typeName);
    }
    QVERIFY(!CFormCommands::billType(QStringLiteral("采购入库单查询")));
    QVERIFY(!CFormCommands::billType(QStringLiteral(" 采购入库单")));
}

void tst_CCommandTable::aliasesResolveToTheirForm_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("title");
    QTest::newRow("opening receivable") << 33154 << 33124 << "应收款单"
                                        << ""
                                        << "";
    QTest::newRow("opening other receipt list") << 33138 << 32972 << "其他入库单查询"
                                                << ""
                                                << "";
    QTest::newRow("provisional receipts list") << 33103 << 33103 << "采购入库单查询"
                                               << " and KCRKD1_QCBZ=1"
                                               << "期初暂估单查询";
    QTest::newRow("sales in transit list") << 33104 << 33104 << "销售出库单查询"
                                           << " and KCCKD1_QCBZ=1"
                                           << "在途销售单查询";
    QTest::newRow("sales order list") << 33038 << 33038 << "销售订单查询"
                                      << ""
                                      << "销售订单查询";
    QTest::newRow("stocktaking gain list") << 33099 << 33099 << "盘盈入库单查询"
                                           << ""
                                           << "";
}

void tst_CCommandTable::aliasesResolveToTheirForm()
{
    QFETCH(int, id);
    QFETCH(int, form);
    QFETCH(QString, formName);
    QFETCH(QString, condition);
    QFETCH(QString, title);
    const CFormCommands::Route *s = CFormCommands::resolve(id);
    QVERIFY(s);
    QCOMPARE(s->id, form);
    QCOMPARE(s->formName, formName);
    QCOMPARE(s->condition, condition);
    QCOMPARE(s->title, title);
}

QTEST_GUILESS_MAIN(tst_CCommandTable)
#include "tst_CCommandTable.moc"
