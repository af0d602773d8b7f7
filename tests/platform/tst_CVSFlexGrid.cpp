#include "CScriptedPrompts.h"
#include "CVSFlexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The grid as a user drives it: typing, Enter, Tab and Esc in the cell editor, check boxes, the
// form's hooks that cancel or swallow, and the frozen captions while the lines scroll.
class tst_CVSFlexGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedKeyOpensTheEditorAndEnterCommitsOnce();
    void tabCommitsAndMovesRight();
    void clickOnAnotherCellCommitsOnce();
    void escapeDropsTheEntry();
    void refusedEntryIsShownAndLeavesTheCell_data();
    void refusedEntryIsShownAndLeavesTheCell();
    void numberAndDateEditorsTakeNoOtherText_data();
    void numberAndDateEditorsTakeNoOtherText();
    void keyInEditorZeroSwallowsTheKey();
    void keyDownZeroStopsSpaceToggling();
    void checkColumnTogglesOnlyWhenEditable_data();
    void checkColumnTogglesOnlyWhenEditable();
    void beforeEditCancelLeavesTheCell();
    void deleteClearsThroughCommit();
    void beforeRowColChangeCancelKeepsTheCell_data();
    void beforeRowColChangeCancelKeepsTheCell();
    void arrowKeysSkipHiddenAndFixedCells();
    void currentCellFollowsTheModelBothWays();
    void comboListChoosesTheEditor_data();
    void comboListChoosesTheEditor();
    void fixedRowsAndColumnsStayInViewWhenScrolled();
    void scrollToKeepsTheCellClearOfTheFixedRows();
    void userResizeWritesOnlyThatColumnsTwips();
    void hiddenRowsAndMergesFollowTheModel();

private:
    enum Col {
        ColNo,
        ColName,
        ColQty,
        ColDate,
        ColFlag,
        ColCount
    };

    CGridModel *model() const { return m_grid->gridModel(); }
    void goTo(int row, int col);
    QModelIndex cell(int row, int col) const { return model()->index(row, col); }
    QWidget *editor() const;
    QLineEdit *lineEditor() const;
    QTableView *overlay(const char *name) const { return m_grid->findChild<QTableView *>(QLatin1String(name)); }

    std::unique_ptr<CVSFlexGrid> m_grid;
    std::unique_ptr<CScriptedPrompts> m_prompts;
};

void tst_CVSFlexGrid::init()
{
    // the view complains when it is handed an editor it has already closed
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QAbstractItemView|QTableView")));
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_grid = std::make_unique<CVSFlexGrid>();
    CGridModel *m = model();
    m->setCols(ColCount);
    m->setRows(6);
    m->setFixedRows(1);
    m->setFixedCols(1);
    const QStringList captions{QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("数量"),
                               QStringLiteral("日期"), QStringLiteral("选择")};
    for (int c = 0; c < ColCount; ++c) {
        m->setText(0, c, captions[c]);
    }
    for (int r = 1; r < 6; ++r) {
        m->setText(r, ColNo, QString::number(r));
        m->setText(r, ColName, QStringLiteral("物料%1").arg(r));
        m->setText(r, ColQty, QString::number(r * 10));
        m->setText(r, ColDate, QStringLiteral("20260101"));
        m->setText(r, ColFlag, QStringLiteral("0"));
    }
    m->setColDataType(ColQty, CGridModel::TypeDouble);
    m->setColDataType(ColDate, CGridModel::TypeDate);
    m->setColDataType(ColFlag, CGridModel::TypeBoolean);
    m->setColAlignment(ColFlag, 4);
    m->setEditable(true);
    m_grid->resize(640, 300);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    m_grid->activateWindow();
    m_grid->setFocus();
    goTo(1, ColName);
}

void tst_CVSFlexGrid::cleanup()
{
    m_grid.reset();
    m_prompts.reset();
}

void tst_CVSFlexGrid::goTo(int row, int col)
{
    model()->setRow(row);
    model()->setCol(col);
    QCoreApplication::processEvents();
    QCOMPARE(m_grid->currentIndex(), cell(row, col));
}

QWidget *tst_CVSFlexGrid::editor() const
{
    // closed editors linger until deleted later: only the one on screen counts
    const QList<QWidget *> children = m_grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        if (w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Key presses that carry the characters, Chinese ones too (QTest::keyClicks takes ASCII only).
static void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

QLineEdit *tst_CVSFlexGrid::lineEditor() const
{
    QWidget *w = editor();
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        return line;
    }
    return w ? w->findChild<QLineEdit *>() : nullptr;
}

void tst_CVSFlexGrid::typedKeyOpensTheEditorAndEnterCommitsOnce()
{
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);
    QTest::keyClick(m_grid.get(), 'a');
    QVERIFY(m_grid->isEditing());
    QLineEdit *line = lineEditor();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("a")); // the key replaced the old text
    QTest::keyClicks(line, QStringLiteral("bc"));
    QTest::keyClick(line, Qt::Key_Return);

    QVERIFY(!m_grid->isEditing());
    QCOMPARE(model()->text(1, ColName), QStringLiteral("abc"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0), (QVariantList{1, int(ColName)}));
    QCOMPARE(m_grid->currentIndex(), cell(2, ColName)); // Enter went down
    QCoreApplication::processEvents();
    QCOMPARE(edited.count(), 1); // closing the editor committed nothing more
}

void tst_CVSFlexGrid::tabCommitsAndMovesRight()
{
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QLineEdit *line = lineEditor();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("物料1")); // F2 keeps the text to be changed
    QTest::keyClick(line, Qt::Key_End);
    QTest::keyClicks(line, QStringLiteral("X"));
    QTest::keyClick(line, Qt::Key_Tab);
    QVERIFY(!m_grid->isEditing());
    QCOMPARE(model()->text(1, ColName), QStringLiteral("物料1X"));
    QCOMPARE(m_grid->currentIndex(), cell(1, ColQty));
    QCOMPARE(model()->col(), int(ColQty));
}

void tst_CVSFlexGrid::clickOnAnotherCellCommitsOnce()
{
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);
    goTo(1, ColQty);
    QTest::keyClick(m_grid.get(), '7');
    QVERIFY(m_grid->isEditing());
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(cell(3, ColName)).center());
    QVERIFY(!m_grid->isEditing());
    QCOMPARE(model()->text(1, ColQty), QStringLiteral("7"));
    QCOMPARE(m_grid->currentIndex(), cell(3, ColName));
    QCoreApplication::processEvents();
    QCOMPARE(edited.count(), 1);
}

void tst_CVSFlexGrid::escapeDropsTheEntry()
{
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);
    QTest::keyClick(m_grid.get(), 'x');
    QVERIFY(lineEditor());
    QTest::keyClick(lineEditor(), Qt::Key_Escape);
    QVERIFY(!m_grid->isEditing());
    QCOMPARE(model()->text(1, ColName), QStringLiteral("物料1"));
    QCOMPARE(edited.count(), 0);
    QCOMPARE(m_grid->currentIndex(), cell(1, ColName));
}

void tst_CVSFlexGrid::refusedEntryIsShownAndLeavesTheCell_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::newRow("a bare minus sign") << int(ColQty) << QStringLiteral("-");
    QTest::newRow("a bare point") << int(ColQty) << QStringLiteral(".");
    QTest::newRow("month 13") << int(ColDate) << QStringLiteral("20261345");
    QTest::newRow("a year alone") << int(ColDate) << QStringLiteral("2026");
}

void tst_CVSFlexGrid::refusedEntryIsShownAndLeavesTheCell()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    goTo(2, col);
    const QString before = model()->text(2, col);
    QString expected;
    {
        CGridModel probe;
        probe.setCols(ColCount);
        probe.setRows(3);
        probe.setFixedRows(1);
        probe.setText(0, col, model()->text(0, col));
        probe.setColDataType(col, model()->colDataType(col));
        probe.setEditable(true);
        QVERIFY(!probe.commitEdit(2, col, typed, &expected));
    }
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);

    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QLineEdit *line = lineEditor();
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, typed);
    QCOMPARE(line->text(), typed); // the editor lets it through: the model judges the whole text
    QTest::keyClick(line, Qt::Key_Return);

    QCOMPARE(m_prompts->count(CPrompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->lastText(), expected);
    QCOMPARE(model()->text(2, col), before);
    QCOMPARE(edited.count(), 0);
    QVERIFY(m_grid->isEditing()); // left open to be corrected
    QCOMPARE(m_grid->currentIndex(), cell(2, col));

    // finished from code, the refused text is dropped with the same message
    m_grid->finishEditing(false);
    QVERIFY(!m_grid->isEditing());
    QCOMPARE(m_prompts->count(CPrompts::Kind::Warning), 2);
    QCOMPARE(model()->text(2, col), before);
}

void tst_CVSFlexGrid::numberAndDateEditorsTakeNoOtherText_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("number") << int(ColQty) << QStringLiteral("1a2.5元") << QStringLiteral("12.5")
                            << QStringLiteral("-3.25");
    QTest::newRow("date") << int(ColDate) << QStringLiteral("2026年.12x.31") << QStringLiteral("2026.12.31")
                          << QStringLiteral("20261231");
}

void tst_CVSFlexGrid::numberAndDateEditorsTakeNoOtherText()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, pasted);
    goTo(1, col);
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QLineEdit *line = lineEditor();
    QVERIFY(line);
    QVERIFY(!line->testAttribute(Qt::WA_InputMethodEnabled)); // no input method around the check
    line->clear();
    typeText(line, typed);
    QCOMPARE(line->text(), kept);

    line->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    line->paste();
    QCOMPARE(line->text(), QString());
    QGuiApplication::clipboard()->setText(pasted);
    line->paste();
    QCOMPARE(line->text(), pasted);
}

void tst_CVSFlexGrid::keyInEditorZeroSwallowsTheKey()
{
    QList<int> seen;
    connect(m_grid.get(), &CVSFlexGrid::keyInEditor, this, [&seen](int row, int col, int &key) {
        QCOMPARE(row, 1);
        QCOMPARE(col, int(ColName));
        seen << key;
        if (key == 'x') {
            key = 0;
        } else if (key == 'a') {
            key = 'A';
        }
    });
    QTest::keyClick(m_grid.get(), 'x'); // the key that opens the editor
    QVERIFY(m_grid->isEditing());
    QLineEdit *line = lineEditor();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("物料1"));
    QTest::keyClicks(line, QStringLiteral("a1x2"));
    QCOMPARE(line->text(), QStringLiteral("A12"));
    QCOMPARE(seen, (QList<int>{'x', 'a', '1', 'x', '2'}));
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(model()->text(1, ColName), QStringLiteral("A12"));
}

void tst_CVSFlexGrid::keyDownZeroStopsSpaceToggling()
{
    goTo(1, ColFlag);
    QList<int> keys;
    bool swallowSpace = false;
    connect(m_grid.get(), &CVSFlexGrid::keyDown, this, [&](int &key, Qt::KeyboardModifiers) {
        keys << key;
        if (swallowSpace && key == Qt::Key_Space) {
            key = 0;
        }
    });
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    QCOMPARE(model()->text(1, ColFlag), QStringLiteral("1"));
    swallowSpace = true;
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    QCOMPARE(model()->text(1, ColFlag), QStringLiteral("1"));
    QCOMPARE(keys, (QList<int>{Qt::Key_Space, Qt::Key_Space}));
    QVERIFY(!m_grid->isEditing());
}

void tst_CVSFlexGrid::checkColumnTogglesOnlyWhenEditable_data()
{
    QTest::addColumn<bool>("gridEditable");
    QTest::addColumn<bool>("colReadOnly");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("editable grid") << true << false << true;
    QTest::newRow("read-only column") << true << true << false;
    QTest::newRow("read-only grid") << false << false << false;
}

void tst_CVSFlexGrid::checkColumnTogglesOnlyWhenEditable()
{
    QFETCH(bool, gridEditable);
    QFETCH(bool, colReadOnly);
    QFETCH(bool, toggles);
    model()->setEditable(gridEditable);
    model()->setColReadOnly(ColFlag, colReadOnly);
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);
    const QString on = toggles ? QStringLiteral("1") : QStringLiteral("0");

    // a click on the box
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(cell(2, ColFlag)).center());
    QCOMPARE(m_grid->currentIndex(), cell(2, ColFlag));
    QCOMPARE(model()->text(2, ColFlag), on);
    // a click beside the box selects without toggling
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
                      m_grid->visualRect(cell(3, ColFlag)).topLeft() + QPoint(2, 2));
    QCOMPARE(m_grid->currentIndex(), cell(3, ColFlag));
    QCOMPARE(model()->text(3, ColFlag), QStringLiteral("0"));
    // Space
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    QCOMPARE(model()->text(3, ColFlag), on);
    QCOMPARE(edited.count(), toggles ? 2 : 0);
    QVERIFY(!m_grid->isEditing());
}

void tst_CVSFlexGrid::beforeEditCancelLeavesTheCell()
{
    QList<QPair<int, int>> asked;
    connect(m_grid.get(), &CVSFlexGrid::beforeEdit, this, [&asked](int row, int col, bool &cancel) {
        asked << qMakePair(row, col);
        cancel = true;
    });
    QTest::keyClick(m_grid.get(), 'z');
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QTest::keyClick(m_grid.get(), Qt::Key_Delete);
    m_grid->editCell();
    QVERIFY(!m_grid->isEditing());
    QCOMPARE(model()->text(1, ColName), QStringLiteral("物料1"));
    goTo(1, ColFlag);
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    QCOMPARE(model()->text(1, ColFlag), QStringLiteral("0"));
    QCOMPARE(asked.size(), 5);
    QCOMPARE(asked.last(), qMakePair(1, int(ColFlag)));
}

void tst_CVSFlexGrid::deleteClearsThroughCommit()
{
    goTo(2, ColQty);
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);
    QTest::keyClick(m_grid.get(), Qt::Key_Delete);
    QCOMPARE(model()->text(2, ColQty), QString());
    QCOMPARE(edited.count(), 1);
    QVERIFY(!m_grid->isEditing());

    model()->setColReadOnly(ColName, true);
    goTo(2, ColName);
    QTest::keyClick(m_grid.get(), Qt::Key_Delete);
    QTest::keyClick(m_grid.get(), 'q'); // nor does typing open an editor there
    QVERIFY(!m_grid->isEditing());
    QCOMPARE(model()->text(2, ColName), QStringLiteral("物料2"));
    QCOMPARE(edited.count(), 1);
}

void tst_CVSFlexGrid::beforeRowColChangeCancelKeepsTheCell_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("arrow key") << false;
    QTest::newRow("mouse click") << true;
}

void tst_CVSFlexGrid::beforeRowColChangeCancelKeepsTheCell()
{
    QFETCH(bool, byMouse);
    bool refuse = true;
    QList<QVariantList> asked;
    connect(m_grid.get(), &CVSFlexGrid::beforeRowColChange, this,
            [&](int oldRow, int oldCol, int newRow, int newCol, bool &cancel) {
                asked << QVariantList{oldRow, oldCol, newRow, newCol};
                cancel = refuse;
            });
    QSignalSpy moved(m_grid.get(), &CVSFlexGrid::afterRowColChange);
    const auto move = [&] {
        if (byMouse) {
            QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(cell(2, ColName)).center());
        } else {
            QTest::keyClick(m_grid.get(), Qt::Key_Down);
        }
    };
    move();
    QCOMPARE(asked, (QList<QVariantList>{{1, int(ColName), 2, int(ColName)}}));
    QCOMPARE(m_grid->currentIndex(), cell(1, ColName));
    QCOMPARE(model()->row(), 1);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(m_grid->selectionModel()->isSelected(cell(2, ColName)), false);

    refuse = false;
    move();
    QCOMPARE(m_grid->currentIndex(), cell(2, ColName));
    QCOMPARE(model()->row(), 2);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0), (QVariantList{1, int(ColName), 2, int(ColName)}));
}

void tst_CVSFlexGrid::arrowKeysSkipHiddenAndFixedCells()
{
    model()->setRowHidden(2, true);
    model()->setColHidden(ColQty, true);
    QTest::keyClick(m_grid.get(), Qt::Key_Up); // row 0 is the caption row
    QCOMPARE(m_grid->currentIndex(), cell(1, ColName));
    QTest::keyClick(m_grid.get(), Qt::Key_Left); // column 0 is the row numbers
    QCOMPARE(m_grid->currentIndex(), cell(1, ColName));
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QCOMPARE(m_grid->currentIndex(), cell(3, ColName));
    QTest::keyClick(m_grid.get(), Qt::Key_Right);
    QCOMPARE(m_grid->currentIndex(), cell(3, ColDate));
    QTest::keyClick(m_grid.get(), Qt::Key_Home);
    QCOMPARE(m_grid->currentIndex(), cell(3, ColName));
    QTest::keyClick(m_grid.get(), Qt::Key_PageUp);
    QCOMPARE(m_grid->currentIndex(), cell(1, ColName));
    // Tab at the end of a line goes on to the first data cell of the next one
    goTo(4, ColFlag);
    QTest::keyClick(m_grid.get(), Qt::Key_Tab);
    QCOMPARE(m_grid->currentIndex(), cell(5, ColName));
    QTest::keyClick(m_grid.get(), Qt::Key_Backtab);
    QCOMPARE(m_grid->currentIndex(), cell(4, ColFlag));
}

void tst_CVSFlexGrid::currentCellFollowsTheModelBothWays()
{
    QSignalSpy moved(m_grid.get(), &CVSFlexGrid::afterRowColChange);
    model()->setRow(4);
    QCOMPARE(m_grid->currentIndex(), cell(4, ColName));
    QCOMPARE(moved.count(), 1);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(cell(3, ColDate)).center());
    QCOMPARE(model()->row(), 3);
    QCOMPARE(model()->col(), int(ColDate));
    // a reset (the fills) keeps the model's cell
    model()->setRedraw(false);
    model()->setRows(8);
    model()->setRedraw(true);
    QCoreApplication::processEvents();
    QCOMPARE(m_grid->currentIndex(), cell(3, ColDate));
}

void tst_CVSFlexGrid::comboListChoosesTheEditor_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("combo");
    QTest::addColumn<bool>("typing");
    QTest::newRow("list with typing") << QStringLiteral("|甲|乙") << true << true;
    QTest::newRow("list only") << QStringLiteral("甲|乙") << true << false;
    QTest::newRow("cell button") << QStringLiteral("...") << false << true;
}

void tst_CVSFlexGrid::comboListChoosesTheEditor()
{
    QFETCH(QString, list);
    QFETCH(bool, combo);
    QFETCH(bool, typing);
    connect(m_grid.get(), &CVSFlexGrid::beforeEdit, this,
            [this, list](int, int col, bool &) { m_grid->setComboList(col == ColName ? list : QString()); });
    QSignalSpy buttons(m_grid.get(), &CVSFlexGrid::cellButtonClicked);
    QSignalSpy edited(m_grid.get(), &CVSFlexGrid::afterEdit);
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QWidget *w = editor();
    QVERIFY(w);
    auto *box = qobject_cast<QComboBox *>(w);
    QCOMPARE(box != nullptr, combo);
    if (box) {
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(1), QStringLiteral("乙"));
        QCOMPARE(box->isEditable(), typing);
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(model()->text(1, ColName), QStringLiteral("乙"));
    } else {
        auto *button = w->findChild<QToolButton *>();
        QVERIFY(button);
        // the form's picker writes the cell; the open editor shows it and Enter enters it
        connect(m_grid.get(), &CVSFlexGrid::cellButtonClicked, this,
                [this](int row, int col) { model()->setText(row, col, QStringLiteral("选中")); });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(buttons.count(), 1);
        QCOMPARE(buttons.at(0), (QVariantList{1, int(ColName)}));
        QVERIFY(m_grid->isEditing());
        QCOMPARE(lineEditor()->text(), QStringLiteral("选中"));
        QTest::keyClick(lineEditor(), Qt::Key_Return);
        QCOMPARE(model()->text(1, ColName), QStringLiteral("选中"));
    }
    QVERIFY(!m_grid->isEditing());
    QCoreApplication::processEvents();
    QCOMPARE(edited.count(), 1);
    // another column gets a plain editor again
    goTo(1, ColDate);
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit *>(editor()));
}

void tst_CVSFlexGrid::fixedRowsAndColumnsStayInViewWhenScrolled()
{
    CGridModel *m = model();
    m->setRows(301);
    m->setCols(40);
    m->setText(0, 30, QStringLiteral("备注"));
    for (int r = 1; r < 301; ++r) {
        m->setText(r, ColNo, QString::number(r));
    }
    QCoreApplication::processEvents();
    QTableView *top = overlay("fixedRows");
    QTableView *left = overlay("fixedCols");
    QTableView *corner = overlay("fixedCorner");
    QVERIFY(top && left && corner);

    m_grid->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->maximum());
    m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    QVERIFY(m_grid->rowAt(0) > 200); // the lines scrolled well down

    const QRect area = m_grid->viewport()->geometry();
    const int rowPx = m_grid->rowHeight(0);
    const int colPx = m_grid->columnWidth(0);
    QVERIFY(top->isVisible() && left->isVisible() && corner->isVisible());
    QCOMPARE(top->geometry(), QRect(area.topLeft(), QSize(area.width(), rowPx)));
    QCOMPARE(left->geometry(), QRect(area.topLeft(), QSize(colPx, area.height())));
    QCOMPARE(corner->geometry(), QRect(area.topLeft(), QSize(colPx, rowPx)));

    // what lies at the top and left edges is still the caption row and the numbers column
    QCOMPARE(m_grid->rowAtPoint(QPoint(area.width() / 2, 1)), 0);
    QCOMPARE(m_grid->colAtPoint(QPoint(1, area.height() / 2)), int(ColNo));
    const int bottomRow = m_grid->rowAtPoint(QPoint(area.width() / 2, area.height() - 2));
    QVERIFY(bottomRow > 200);
    QCOMPARE(m_grid->rowAtPoint(QPoint(1, area.height() - 2)), bottomRow); // the numbers scroll with the lines

    // captions and numbers line up with the scrolled cells
    const int midCol = m_grid->colAtPoint(QPoint(area.width() / 2, area.height() / 2));
    QVERIFY(midCol > ColFlag);
    QCOMPARE(top->columnViewportPosition(midCol), m_grid->columnViewportPosition(midCol));
    QCOMPARE(left->rowViewportPosition(bottomRow), m_grid->rowViewportPosition(bottomRow));

    // and they are painted there, as captions
    const QImage shot = m_grid->grab().toImage();
    const QPoint inCaption = area.topLeft() + QPoint(m_grid->columnViewportPosition(midCol) + 3, 2);
    QCOMPARE(shot.pixelColor(inCaption), m_grid->palette().button().color());
    const QPoint inLine = inCaption + QPoint(0, rowPx + 3);
    QCOMPARE(shot.pixelColor(inLine), m_grid->palette().base().color());
}

void tst_CVSFlexGrid::scrollToKeepsTheCellClearOfTheFixedRows()
{
    CGridModel *m = model();
    m->setRows(200);
    m->setFixedRows(2); // two caption rows
    m->setCols(30);
    QCoreApplication::processEvents();
    const int fixedHeight = m_grid->rowHeight(0) + m_grid->rowHeight(1);
    m_grid->verticalScrollBar()->setValue(100);
    m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->maximum());
    // the row at the top edge of the view is under the captions
    const int covered = m_grid->rowAt(1);
    QVERIFY(covered > 2);
    const QModelIndex target = cell(covered, ColName);
    m_grid->scrollTo(target);
    const QRect rect = m_grid->visualRect(target);
    QVERIFY2(rect.top() >= fixedHeight, qPrintable(QString::number(rect.top())));
    QVERIFY(rect.left() >= m_grid->columnWidth(0));
    QVERIFY(rect.bottom() < m_grid->viewport()->height());

    // moving up by key from the first line below the captions scrolls it into view
    goTo(covered + 2, ColName);
    m_grid->verticalScrollBar()->setValue(covered + 1);
    QTest::keyClick(m_grid.get(), Qt::Key_Up);
    QCOMPARE(m_grid->currentIndex(), cell(covered + 1, ColName));
    QVERIFY(m_grid->visualRect(m_grid->currentIndex()).top() >= fixedHeight);
}

void tst_CVSFlexGrid::userResizeWritesOnlyThatColumnsTwips()
{
    CGridModel *m = model();
    const int dpi = m_grid->logicalDpiX();
    const QList<int> twips{500, 1000, 1234, 1500, 777};
    for (int c = 0; c < ColCount; ++c) {
        m->setColWidth(c, twips[c]);
    }
    QCoreApplication::processEvents();
    for (int c = 0; c < ColCount; ++c) {
        QCOMPARE(m_grid->columnWidth(c), CGridModel::twipsToPixels(twips[c], dpi));
    }

    // drag the right border of the 数量 column in the caption row 30 pixels to the right
    QTableView *top = overlay("fixedRows");
    QVERIFY(top);
    const int before = m_grid->columnWidth(ColQty);
    const QPoint border(top->columnViewportPosition(ColQty) + before - 1, 5);
    QTest::mousePress(top->viewport(), Qt::LeftButton, {}, border);
    QMouseEvent drag(QEvent::MouseMove, QPointF(border + QPoint(30, 0)),
                     QPointF(top->viewport()->mapToGlobal(border + QPoint(30, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(top->viewport(), &drag);
    QTest::mouseRelease(top->viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    QCoreApplication::processEvents();

    QCOMPARE(m_grid->columnWidth(ColQty), before + 30);
    QCOMPARE(m->colWidth(ColQty), CGridModel::pixelsToTwips(before + 30, dpi));
    for (int c = 0; c < ColCount; ++c) {
        if (c != ColQty) {
            QCOMPARE(m->colWidth(c), twips[c]); // untouched: exactly what was stored
        }
    }
    QCOMPARE(top->columnWidth(ColQty), before + 30); // the captions follow
}

void tst_CVSFlexGrid::hiddenRowsAndMergesFollowTheModel()
{
    CGridModel *m = model();
    m->setRowHidden(3, true);
    m->setColHidden(ColDate, true);
    m->setRowHeight(5, CGridModel::kTotalsRowHeight);
    for (int r = 1; r < 4; ++r) {
        m->setText(r, ColName, QStringLiteral("同"));
    }
    m->setMergeCells(CGridModel::MergeFree);
    m->setMergeCol(ColName, true);
    QCoreApplication::processEvents();
    QVERIFY(m_grid->isRowHidden(3));
    QVERIFY(m_grid->isColumnHidden(ColDate));
    QVERIFY(overlay("fixedRows")->isColumnHidden(ColDate));
    QVERIFY(overlay("fixedCols")->isRowHidden(3));
    QCOMPARE(m_grid->rowHeight(5), CGridModel::twipsToPixels(CGridModel::kTotalsRowHeight, m_grid->logicalDpiY()));
    QCOMPARE(m_grid->rowSpan(1, ColName), 3);

    // a changed text splits the merged area again
    m->setText(2, ColName, QStringLiteral("异"));
    QCoreApplication::processEvents();
    QCOMPARE(m_grid->rowSpan(1, ColName), 1);

    m->setRowHidden(3, false);
    QCoreApplication::processEvents();
    QVERIFY(!m_grid->isRowHidden(3));
    QCOMPARE(m_grid->rowHeight(3), m_grid->rowHeight(1));
}

QTEST_MAIN(tst_CVSFlexGrid)
#include "tst_CVSFlexGrid.moc"
