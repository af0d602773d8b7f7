#include "BillFormFixture.h"
#include "CChooseGoodsType.h"
#include "CDatabase.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// The category picker on a real book: the tree nests by the two-character rule in code order,
// a chosen category comes back as "code name", code and name, and a cancel returns nothing.
class tst_CChooseGoodsType : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void treeNestsByTheTwoCharacterRule();
    void chooseReturnsTheCategory_data();
    void chooseReturnsTheCategory();
    void nothingIsChosen_data();
    void nothingIsChosen();
    void emptyBookShowsAnEmptyTree();

private:
    // The dialog opened and shown, with the item of code current ("" for none).
    std::unique_ptr<CChooseGoodsType> opened(const QString &code);
    static QTreeWidgetItem *itemOf(QTreeWidget *tree, const QString &code);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CChooseGoodsType::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("choosegoodstype"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CChooseGoodsType::init()
{
    QV_REQUIRE_DB();
    // written out of order; 0301 has no parent and stands at the top
    m_book.db().executeScript(QStringLiteral(R"(
delete from lswllb;
insert into lswllb (lswllb_bh, lswllb_mc) values ('02', '密封件'), ('010101', '六角螺栓'), ('0102', '垫圈类'),
    ('01', '标准件'), ('0101', '螺栓类'), ('0301', '无上级'), ('0201', 'O''Ring 类');
)"));
}

void tst_CChooseGoodsType::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

std::unique_ptr<CChooseGoodsType> tst_CChooseGoodsType::opened(const QString &code)
{
    auto picker = std::make_unique<CChooseGoodsType>();
    if (!picker->Open()) {
        return nullptr;
    }
    picker->show();
    if (!QTest::qWaitForWindowExposed(picker.get())) {
        return nullptr;
    }
    if (!code.isEmpty()) {
        picker->m_tree->setCurrentItem(itemOf(picker->m_tree, code));
    }
    picker->m_tree->setFocus();
    return picker;
}

QTreeWidgetItem *tst_CChooseGoodsType::itemOf(QTreeWidget *tree, const QString &code)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == code) {
            return *it;
        }
    }
    return nullptr;
}

void tst_CChooseGoodsType::treeNestsByTheTwoCharacterRule()
{
    CScriptedPrompts prompts;
    CChooseGoodsType picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("选择-货品分类"));
    QVERIFY(picker.Open());
    QStringList shape;
    for (QTreeWidgetItemIterator it(picker.m_tree); *it; ++it) {
        const QTreeWidgetItem *parent = (*it)->parent();
        QVERIFY((*it)->isExpanded() || (*it)->childCount() == 0);
        shape << (parent ? parent->data(0, Qt::UserRole).toString() + QLatin1Char('>') : QString()) + (*it)->text(0);
    }
    QCOMPARE(shape,
             (QStringList{"01 标准件", "01>0101 螺栓类", "0101>010101 六角螺栓", "01>0102 垫圈类", "02 密封件",
                          "02>0201 O'Ring 类", "0301 无上级"}));
    QVERIFY(picker.m_strSelText.isEmpty());
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CChooseGoodsType::chooseReturnsTheCategory_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("how"); // button, enter or double-click
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("选中返回 on a leaf") << "010101"
                                        << "button"
                                        << "010101 六角螺栓"
                                        << "六角螺栓";
    QTest::newRow("Enter on a parent") << "01"
                                       << "enter"
                                       << "01 标准件"
                                       << "标准件";
    QTest::newRow("double click, a name with a blank") << "0201"
                                                       << "double-click"
                                                       << "0201 O'Ring 类"
                                                       << "O'Ring 类";
}

void tst_CChooseGoodsType::chooseReturnsTheCategory()
{
    QFETCH(QString, code);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, name);
    CScriptedPrompts prompts;
    auto picker = opened(how == QLatin1String("double-click") ? QString() : code);
    QVERIFY(picker);
    QTreeWidget *tree = picker->m_tree;
    if (how == QLatin1String("button")) {
        QTest::mouseClick(picker->m_ok, Qt::LeftButton);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(tree, Qt::Key_Return);
    } else {
        QTreeWidgetItem *item = itemOf(tree, code);
        QVERIFY(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(picker->result(), int(QDialog::Accepted));
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->m_strSelText, text);
    QCOMPARE(picker->m_strCode, code);
    QCOMPARE(picker->m_strName, name);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CChooseGoodsType::nothingIsChosen_data()
{
    QTest::addColumn<QString>("code"); // the current item, "" for none
    QTest::addColumn<QString>("how");  // 退出 or Escape
    QTest::newRow("退出 after a choice") << "0101"
                                         << "quit";
    QTest::newRow("Escape") << "02"
                            << "escape";
}

void tst_CChooseGoodsType::nothingIsChosen()
{
    QFETCH(QString, code);
    QFETCH(QString, how);
    auto picker = opened(code);
    QVERIFY(picker);
    if (how == QLatin1String("quit")) {
        QTest::mouseClick(picker->m_quit, Qt::LeftButton);
    } else {
        QTest::keyClick(picker->m_tree, Qt::Key_Escape);
    }
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->result(), int(QDialog::Rejected));
}

void tst_CChooseGoodsType::emptyBookShowsAnEmptyTree()
{
    m_book.db().executeScript(QStringLiteral("delete from lswllb"));
    CScriptedPrompts prompts;
    auto picker = opened(QString());
    QVERIFY(picker);
    QCOMPARE(picker->m_tree->topLevelItemCount(), 0);
    // neither Enter nor 选中返回 ends the dialog with nothing to return
    QTest::keyClick(picker->m_tree, Qt::Key_Return);
    QTest::mouseClick(picker->m_ok, Qt::LeftButton);
    QVERIFY(picker->isVisible());
    QVERIFY(picker->m_strSelText.isEmpty());
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

QTEST_MAIN(tst_CChooseGoodsType)
#include "tst_CChooseGoodsType.moc"
