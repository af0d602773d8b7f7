#include "CReportDesignItem.h"
#include "CReportDesigner.h"
#include "CReportRenderer.h"
#include "CScriptedPrompts.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using Doc = CReportDocument;

namespace {
Doc::Control textBox(double left, double top)
{
    Doc::Control c;
    c.text = QStringLiteral("单据号:");
    c.left = left;
    c.top = top;
    c.width = 2;
    c.height = 0.6;
    return c;
}

QList<Doc::Field> someFields()
{
    return {{QStringLiteral("单据号"), Doc::FieldType::Text},
            {QStringLiteral("数量"), Doc::FieldType::Number},
            {QStringLiteral("审核"), Doc::FieldType::Bool}};
}

Doc withGrid()
{
    Doc d;
    d.grid.present = true;
    return d;
}
} // namespace

class tst_CReportDesigner : public QObject
{
    Q_OBJECT

private slots:
    void editsAreUndoable();
    void dragMovesAndCornerResizes();
    void stretchedTitlePrintsWhereItIsPlaced();
    void leavingTheTextBoxKeepsAStretch_data();
    void leavingTheTextBoxKeepsAStretch();
    void outOfRangeEditsAreRefused();
    void fieldsAndColumnsFromTheQuery();
    void pageSetupThroughItsDialog();
    void parameterNamesAndColumnLayout();
    void readOnlyActionsChangeNothing();
};

void tst_CReportDesigner::editsAreUndoable()
{
    CReportDesigner designer;
    designer.setDocument(withGrid());
    QVERIFY(!designer.isModified());

    const int i = designer.addControl(Doc::Header, textBox(1, 0.2));
    QCOMPARE(i, 0);
    QVERIFY(designer.isModified());
    QVERIFY(designer.document().bands[Doc::Header].present);
    QVERIFY(designer.itemOf(Doc::Header, 0) != nullptr);

    QVERIFY(designer.moveControl(Doc::Header, 0, 3.456, 0.5));
    QCOMPARE(designer.document().bands[Doc::Header].controls[0].left, 3.46);
    QVERIFY(designer.resizeControl(Doc::Header, 0, 4, 0.8));
    QCOMPARE(designer.document().bands[Doc::Header].controls[0].width, 4.0);
    QVERIFY(designer.setBandHeight(Doc::Header, 1.2));
    QVERIFY(designer.deleteControl(Doc::Header, 0));
    QVERIFY(designer.document().bands[Doc::Header].controls.isEmpty());

    QUndoStack *undo = designer.undoStack();
    undo->undo(); // the delete
    QCOMPARE(designer.document().bands[Doc::Header].controls.size(), 1);
    undo->undo(); // the band height
    undo->undo(); // the resize
    QCOMPARE(designer.document().bands[Doc::Header].controls[0].width, 2.0);
    QCOMPARE(designer.document().bands[Doc::Header].controls[0].left, 3.46);
    undo->undo(); // the move
    QCOMPARE(designer.document().bands[Doc::Header].controls[0].left, 1.0);
    undo->undo(); // the add
    QVERIFY(designer.document() == withGrid());
    QVERIFY(!designer.isModified());

    undo->redo();
    QVERIFY(designer.isModified());
    designer.setClean(); // as after a save
    QVERIFY(!designer.isModified());
    undo->undo();
    QVERIFY(designer.isModified()); // undoing past the save is a change again

    // the saved form keeps what was designed
    const CResultOf<Doc> back = Doc::load(designer.document().save());
    QVERIFY2(back.ok, qPrintable(back.message));
    QVERIFY(back.value == designer.document());
}

void tst_CReportDesigner::dragMovesAndCornerResizes()
{
    CReportDesigner designer;
    designer.addControl(Doc::Header, textBox(1, 0.2));
    const double ppcm = designer.pixelsPerCm();

    auto drag = [&](QPointF from, QPointF delta) {
        CReportDesignItem *item = designer.itemOf(Doc::Header, 0);
        QVERIFY(item != nullptr);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setPos(from);
        press.setScenePos(item->mapToScene(from));
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(item->mapToScene(from) + delta);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setScenePos(move.scenePos());
        designer.scene()->sendEvent(item, &press);
        designer.scene()->sendEvent(item, &move);
        designer.scene()->sendEvent(item, &release);
    };

    // the middle of the box moves it by 2 cm right and 0.5 cm down
    drag(QPointF(5, 5), QPointF(2 * ppcm, 0.5 * ppcm));
    Doc::Control c = designer.document().bands[Doc::Header].controls[0];
    QCOMPARE(c.left, 3.0);
    QCOMPARE(c.top, 0.7);
    QCOMPARE(c.width, 2.0);

    // the corner handle widens it by 1 cm and leaves the place
    const QRectF r = designer.itemOf(Doc::Header, 0)->rect();
    drag(r.bottomRight() - QPointF(2, 2), QPointF(1 * ppcm, 0));
    c = designer.document().bands[Doc::Header].controls[0];
    QCOMPARE(c.width, 3.0);
    QCOMPARE(c.height, 0.6);
    QCOMPARE(c.left, 3.0);
    QCOMPARE(designer.undoStack()->count(), 3);
}

void tst_CReportDesigner::stretchedTitlePrintsWhereItIsPlaced()
{
    Doc d;
    Doc::Band &title = d.bands[Doc::Title];
    title.present = true;
    title.height = 1;
    Doc::Control heading = textBox(0, 0);
    heading.text = QStringLiteral("库存余额月报");
    heading.width = 8.2; // the automatic layout's narrow box
    heading.height = 0.9;
    heading.stretch = true;
    title.controls << heading;
    d.bands[Doc::Header].present = true; // something to print under the title
    d.bands[Doc::Header].height = 1;
    d.bands[Doc::Header].controls << textBox(0, 0);
    CReportDesigner designer;
    designer.setDocument(d);
    const double ppcm = designer.pixelsPerCm();
    const double printable = d.page.printableWidth();

    // the canvas shows the stretched box where it prints: across the printable width
    CReportDesignItem *item = designer.itemOf(Doc::Title, 0);
    QVERIFY(qAbs(item->rect().width() - printable * ppcm) < 1);

    auto drag = [&](QPointF from, QPointF delta) {
        CReportDesignItem *it = designer.itemOf(Doc::Title, 0);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setPos(from);
        press.setScenePos(it->mapToScene(from));
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(it->mapToScene(from) + delta);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setScenePos(move.scenePos());
        designer.scene()->sendEvent(it, &press);
        designer.scene()->sendEvent(it, &move);
        designer.scene()->sendEvent(it, &release);
    };
    // narrowed to 6 cm from the corner, then dragged 2 cm right: the box is 2..8 cm, centred
    const QRectF r = designer.itemOf(Doc::Title, 0)->rect();
    drag(r.bottomRight() - QPointF(2, 2), QPointF((6 - printable) * ppcm, 0));
    drag(QPointF(5, 5), QPointF(2 * ppcm, 0));
    const Doc::Control placed = designer.document().bands[Doc::Title].controls.at(0);
    QVERIFY(!placed.stretch);
    QCOMPARE(placed.left, 2.0);
    QCOMPARE(placed.width, 6.0);
    QCOMPARE(placed.align, Doc::Align::Center);
    QVERIFY(qAbs(designer.itemOf(Doc::Title, 0)->pos().x() - designer.itemOf(Doc::Header, 0)->pos().x() - 2 * ppcm) <
            1);

    // the printout centres the title in that box, not on the page
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("title.pdf"));
    CReportRenderer renderer(designer.document(), CReportData());
    QVERIFY(renderer.renderPdf(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">库存余额月报</word>)re"));
    const QRegularExpressionMatch m = word.match(html);
    QVERIFY2(m.hasMatch(), qPrintable(html));
    const double centreCm = (m.captured(1).toDouble() + m.captured(2).toDouble()) / 2 / 72 * 2.54;
    QVERIFY2(qAbs(centreCm - (d.page.marginLeft + 5)) < 0.3, qPrintable(QString::number(centreCm)));
}

void tst_CReportDesigner::leavingTheTextBoxKeepsAStretch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stretched");
    QTest::newRow("left without an edit") << QStringLiteral("库存余额月报") << true;
    QTest::newRow("text edited") << QStringLiteral("库存月报") << false;
}

void tst_CReportDesigner::leavingTheTextBoxKeepsAStretch()
{
    QFETCH(QString, typed);
    QFETCH(bool, stretched);
    Doc d;
    d.bands[Doc::Title].present = true;
    d.bands[Doc::Title].height = 1;
    Doc::Control heading = textBox(0, 0);
    heading.text = QStringLiteral("库存余额月报");
    heading.stretch = true;
    d.bands[Doc::Title].controls << heading;
    CReportDesigner designer;
    designer.setDocument(d);
    designer.selectControl(Doc::Title, 0);
    auto *text = designer.findChild<QLineEdit *>(QStringLiteral("controlText"));
    QVERIFY(text != nullptr);
    text->setText(typed);
    emit text->editingFinished();
    const Doc::Control after = designer.document().bands[Doc::Title].controls.at(0);
    QCOMPARE(after.stretch, stretched);
    QCOMPARE(after.text, typed);
    QCOMPARE(designer.undoStack()->count(), stretched ? 0 : 1);
    QCOMPARE(designer.isModified(), !stretched);
}

void tst_CReportDesigner::outOfRangeEditsAreRefused()
{
    CReportDesigner designer;
    designer.addControl(Doc::Title, textBox(0, 0));
    designer.setClean();
    QVERIFY(!designer.moveControl(Doc::Title, 1, 1, 1));
    QVERIFY(!designer.deleteControl(Doc::Header, 0));
    QVERIFY(!designer.resizeControl(-1, 0, 1, 1));
    QVERIFY(!designer.setBandHeight(Doc::BandCount, 1));
    QCOMPARE(designer.addControl(CReportDesigner::s_detailBand, textBox(0, 0)), -1);
    QVERIFY(!designer.executeAction(999));
    QVERIFY(!designer.isModified());
}

void tst_CReportDesigner::fieldsAndColumnsFromTheQuery()
{
    CReportDesigner designer;
    designer.setDocument(withGrid());
    QVERIFY(!designer.executeAction(CReportDesigner::FieldsFromQuery)); // nothing handed in
    QVERIFY(!designer.executeAction(CReportDesigner::ColumnsFromFields));
    QVERIFY(!designer.isModified());

    designer.setFieldList(someFields());
    QVERIFY(designer.executeAction(CReportDesigner::FieldsFromQuery));
    QVERIFY(designer.document().fields == someFields());
    QVERIFY(designer.document().grid.columns.isEmpty());

    QVERIFY(designer.executeAction(CReportDesigner::ColumnsFromFields));
    const QList<Doc::Column> &columns = designer.document().grid.columns;
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns[0].name, QStringLiteral("单据号"));
    QCOMPARE(columns[0].field, QStringLiteral("单据号"));
    QCOMPARE(columns[0].title, QStringLiteral("单据号"));
    QCOMPARE(columns[1].align, Doc::Align::Right);
    QCOMPARE(columns[2].format, QStringLiteral("bool"));
    QVERIFY(designer.document().validate().ok);
    QVERIFY(!designer.executeAction(CReportDesigner::ColumnsFromFields)); // again: nothing new

    designer.undoStack()->undo();
    QVERIFY(designer.document().grid.columns.isEmpty());
}

void tst_CReportDesigner::pageSetupThroughItsDialog()
{
    CScriptedPrompts prompts;
    CReportDesigner designer;
    // rejected: nothing changes
    QVERIFY(!designer.executeAction(CReportDesigner::PageSetup));
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 1);

    prompts.setDialogHandler([](QDialog *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("paper"))->setCurrentText(QStringLiteral("A5"));
        dialog->findChild<QComboBox *>(QStringLiteral("orientation"))->setCurrentIndex(1);
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("marginLeft"))->setValue(2.5);
        return int(QDialog::Accepted);
    });
    QVERIFY(designer.executeAction(CReportDesigner::PageSetup));
    const Doc::Page &page = designer.document().page;
    QCOMPARE(page.paper, QStringLiteral("A5"));
    QCOMPARE(page.orientation, Doc::Orientation::Landscape);
    QCOMPARE(page.marginLeft, 2.5);
    QCOMPARE(page.marginTop, 1.5);

    // margins that leave no printable area are refused with a notice
    prompts.setDialogHandler([](QDialog *dialog) {
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("marginLeft"))->setValue(15);
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("marginRight"))->setValue(15);
        return int(QDialog::Accepted);
    });
    QVERIFY(!designer.executeAction(CReportDesigner::PageSetup));
    QCOMPARE(designer.document().page.marginLeft, 2.5);
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
}

void tst_CReportDesigner::parameterNamesAndColumnLayout()
{
    CScriptedPrompts prompts;
    CReportDesigner designer;
    designer.setDocument(withGrid());
    designer.setFieldList(someFields());
    designer.executeAction(CReportDesigner::ColumnsFromFields);

    prompts.setDialogHandler([](QDialog *dialog) {
        dialog->findChild<QPlainTextEdit *>(QStringLiteral("names"))
            ->setPlainText(QStringLiteral(" 起始日期\n\n截止日期\n起始日期\n"));
        return int(QDialog::Accepted);
    });
    QVERIFY(designer.executeAction(CReportDesigner::ParameterNames));
    QCOMPARE(designer.document().parameters, QStringList({QStringLiteral("起始日期"), QStringLiteral("截止日期")}));

    // retitle, narrow and hide, right-align, and move the last column first
    prompts.setDialogHandler([](QDialog *dialog) {
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("columns"));
        table->item(0, 1)->setText(QStringLiteral("单号"));
        table->item(0, 2)->setText(QStringLiteral("25"));
        table->item(0, 4)->setText(QStringLiteral("右"));
        table->item(1, 5)->setCheckState(Qt::Unchecked);
        table->item(1, 6)->setText(QStringLiteral("nonsense"));
        table->setCurrentCell(2, 0);
        dialog->findChild<QPushButton *>(QStringLiteral("up"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("up"))->click();
        return int(QDialog::Accepted);
    });
    QVERIFY(designer.executeAction(CReportDesigner::ColumnLayout));
    const QList<Doc::Column> &c = designer.document().grid.columns;
    QCOMPARE(c.size(), 3);
    QCOMPARE(c[0].name, QStringLiteral("审核"));
    QCOMPARE(c[1].name, QStringLiteral("单据号"));
    QCOMPARE(c[1].title, QStringLiteral("单号"));
    QCOMPARE(c[1].width, 25.0);
    QCOMPARE(c[1].align, Doc::Align::Right);
    QCOMPARE(c[2].visible, false);
    QCOMPARE(c[2].format, QStringLiteral("text")); // an unknown format keeps the old one
    QVERIFY(designer.document().validate().ok);
}

void tst_CReportDesigner::readOnlyActionsChangeNothing()
{
    CScriptedPrompts prompts;
    CReportDesigner designer;
    designer.setParameterNames({QStringLiteral("起始日期"), QStringLiteral("截止日期")});
    designer.setDataStatementText(QStringLiteral("select 1 as \"数量\""));
    QStringList shown;
    prompts.setDialogHandler([&shown](QDialog *dialog) {
        auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        shown << (text->isReadOnly() ? text->toPlainText() : QStringLiteral("editable"));
        return int(QDialog::Accepted);
    });
    QVERIFY(!designer.executeAction(CReportDesigner::ParameterStatement));
    QVERIFY(!designer.executeAction(CReportDesigner::ShowDataStatement));
    QCOMPARE(shown, QStringList({QStringLiteral("起始日期\n截止日期"), QStringLiteral("select 1 as \"数量\"")}));
    QVERIFY(!designer.isModified());
}

QTEST_MAIN(tst_CReportDesigner)
#include "tst_CReportDesigner.moc"
