#include "BillFormFixture.h"
#include "CBaseItem.h"
#include "CBaseItemTree.h"
#include "CChooseGoods.h"
#include "CChooseSupply.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

// How the pickers look on the demonstration book once filled as a user fills them: whole-row
// lists whose columns show their captions and contents uncut, codes to the left and quantities
// to the right, and a first size near the dialog's own. With QV_PICKER_GRABS set to a folder,
// each dialog is also saved there as a picture.
class tst_CPickerLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void materialPicker_data();
    void materialPicker();
    void partnerPicker();
    void listPicker();
    void treePicker();

private:
    // Every visible column of the list shows its caption and cells uncut; the captions named in
    // left lean left and those in right lean right on every data line.
    static void checkList(CGridForm *list, const QStringList &left, const QStringList &right);
    static void checkSize(QDialog *dialog, QSize least);
    static void grab(QDialog *dialog, const QString &name);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CPickerLook::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("pickerlook"), true);
    m_app = BillFormFixture::app(m_book);
}

void tst_CPickerLook::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CPickerLook::checkList(CGridForm *list, const QStringList &left, const QStringList &right)
{
    QCoreApplication::processEvents(); // the view takes the model's widths when it is next idle
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    const CGridModel *m = list->gridModel();
    QVERIFY(m->rows() > m->fixedRows());
    const QFontMetrics metrics(list->font());
    const QFontMetrics captionMetrics(list->horizontalHeader()->font());
    for (int c = 0; c < m->cols(); ++c) {
        if (list->isColumnHidden(c)) {
            continue;
        }
        const QString caption = m->text(0, c);
        const int width = list->columnWidth(c);
        QVERIFY2(width >= captionMetrics.horizontalAdvance(caption) + 6,
                 qPrintable(QStringLiteral("%1: %2 px").arg(caption).arg(width)));
        for (int r = m->fixedRows(); r < m->rows(); ++r) {
            const QString text = m->data(m->index(r, c), Qt::DisplayRole).toString();
            QVERIFY2(width >= metrics.horizontalAdvance(text) + 6,
                     qPrintable(QStringLiteral("%1 '%2': %3 px").arg(caption, text).arg(width)));
            const auto align = m->data(m->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
            if (left.contains(caption)) {
                QVERIFY2(align & Qt::AlignLeft, qPrintable(caption + QLatin1Char(' ') + text));
            } else if (right.contains(caption)) {
                QVERIFY2(align & Qt::AlignRight, qPrintable(caption + QLatin1Char(' ') + text));
            }
        }
    }
}

void tst_CPickerLook::checkSize(QDialog *dialog, QSize least)
{
    QVERIFY2(dialog->width() >= least.width() && dialog->height() >= least.height(),
             qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
    QVERIFY(dialog->width() <= least.width() * 2 && dialog->height() <= least.height() * 2);
}

void tst_CPickerLook::grab(QDialog *dialog, const QString &name)
{
    const QString folder = qEnvironmentVariable("QV_PICKER_GRABS");
    if (!folder.isEmpty()) {
        dialog->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

void tst_CPickerLook::materialPicker_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pick a code") << 0;
    QTest::newRow("materials") << 1;
    QTest::newRow("stock lines") << 2;
}

void tst_CPickerLook::materialPicker()
{
    QFETCH(int, mode);
    CScriptedPrompts prompts;
    CChooseGoods picker;
    picker.m_nMode = mode;
    QVERIFY(picker.Open());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTreeWidgetItem *category =
        picker.m_tree->findItems(QStringLiteral("0102"), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
    QVERIFY(category);
    picker.m_tree->setCurrentItem(category);
    checkList(picker.m_goods, {QStringLiteral("物料编号"), QStringLiteral("类别编号")}, {});
    if (mode == 2) {
        picker.OnGoodsClick(picker.m_goods->gridModel()->fixedRows(), 1);
        checkList(picker.m_stock, {QStringLiteral("物料编号"), QStringLiteral("批号")},
                  {QStringLiteral("库存数量"), QStringLiteral("实际辅数")});
    }
    checkSize(&picker, {700, 450});
    grab(&picker, QStringLiteral("choosegoods%1").arg(mode));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CPickerLook::partnerPicker()
{
    CScriptedPrompts prompts;
    CChooseSupply picker;
    picker.FillCategoryTree();
    QVERIFY(picker.LoadPartnerColumns());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.m_tree->setCurrentItem(picker.m_tree->topLevelItem(0));
    checkList(picker.m_grid, {QStringLiteral("往来户编号"), QStringLiteral("类别")}, {});
    checkSize(&picker, {740, 450});
    grab(&picker, QStringLiteral("choosesupply"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CPickerLook::listPicker()
{
    CScriptedPrompts prompts;
    CBaseItem picker;
    picker.m_strLookupName = QStringLiteral("仓库信息");
    QVERIFY(picker.LoadList());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    checkList(picker.m_grid, {QStringLiteral("编号"), QStringLiteral("名称")}, {});
    checkSize(&picker, {420, 380});
    grab(&picker, QStringLiteral("baseitem"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CPickerLook::treePicker()
{
    CScriptedPrompts prompts;
    CBaseItemTree picker;
    picker.m_strLookupCode = QStringLiteral("ZYBZ");
    QVERIFY(picker.LoadDefinition());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.m_tree->topLevelItemCount() > 0);
    // every item reads whole in the tree's first size
    const QFontMetrics metrics(picker.m_tree->font());
    for (QTreeWidgetItemIterator it(picker.m_tree); *it; ++it) {
        const QRect rect = picker.m_tree->visualItemRect(*it);
        QVERIFY2(rect.left() + metrics.horizontalAdvance((*it)->text(0)) < picker.m_tree->viewport()->width(),
                 qPrintable((*it)->text(0)));
    }
    checkSize(&picker, {300, 320});
    grab(&picker, QStringLiteral("baseitemtree"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

QTEST_MAIN(tst_CPickerLook)
#include "tst_CPickerLook.moc"
