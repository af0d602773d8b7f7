#include "CPrintDesign.h"
#include "CReportDesigner.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QtTest>

using Slot = CPrintService::Slot;
using Doc = CReportDocument;

Q_DECLARE_METATYPE(CPrintService::Slot)

// The designer dialog over a real book: it reads and writes the template columns of reportlist.
class tst_CPrintDesign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void savesIntoItsSlotOnly_data();
    void savesIntoItsSlotOnly();
    void closesWithoutATemplateRow_data();
    void closesWithoutATemplateRow();
    void damagedTemplateIsKeptUntilSaved();
    void closingWithChanges_data();
    void closingWithChanges();
    void failedSaveKeepsTheDialogOpen();

private:
    CDatabase &db() { return m_book.db(); }
    QByteArray stored(Slot slot);
    // A started dialog on 采购入库单, shown so that closing it can be watched.
    std::unique_ptr<CPrintDesign> open(Slot slot);
    // A change in the design: the fields of the data statement, one column for each.
    void design(CPrintDesign &dialog);

    CTestBook m_book;
    const QString m_report = QStringLiteral("采购入库单");
};

void tst_CPrintDesign::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cprintdesign"));
}

void tst_CPrintDesign::init()
{
    QV_REQUIRE_DB();
    db().execute(QStringLiteral("update reportlist set reportlist_bbnr1 = null, reportlist_bbnr2 = null"));
}

void tst_CPrintDesign::cleanupTestCase()
{
    m_book.drop();
}

QByteArray tst_CPrintDesign::stored(Slot slot)
{
    return db()
        .scalar(QStringLiteral("select %1 from reportlist where reportlist_bbmc = ?").arg(CPrintService::columnOf(slot)),
                {m_report})
        .toByteArray();
}

std::unique_ptr<CPrintDesign> tst_CPrintDesign::open(Slot slot)
{
    auto dialog = std::make_unique<CPrintDesign>(db());
    dialog->setReportName(m_report);
    dialog->setTemplateSlot(slot);
    dialog->setDataStatement({QStringLiteral("select ?::text as \"单据号\", 1.5::numeric as \"数量\", true as \"审核\""),
                              {QStringLiteral("CR0001")}});
    dialog->setParameterNames({QStringLiteral("起始日期")});
    if (dialog->start()) {
        dialog->show();
    }
    return dialog;
}

void tst_CPrintDesign::design(CPrintDesign &dialog)
{
    QVERIFY(dialog.runAction(CReportDesigner::FieldsFromQuery));
    QVERIFY(dialog.runAction(CReportDesigner::ColumnsFromFields));
    QVERIFY(dialog.isModified());
}

void tst_CPrintDesign::savesIntoItsSlotOnly_data()
{
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<Slot>("other");
    QTest::newRow("template 1") << Slot::One << Slot::Two;
    QTest::newRow("template 2") << Slot::Two << Slot::One;
}

void tst_CPrintDesign::savesIntoItsSlotOnly()
{
    QFETCH(Slot, slot);
    QFETCH(Slot, other);
    CScriptedPrompts prompts;
    const QByteArray otherBytes("{\"format\": \"qv-report\", \"version\": 1}");
    db().execute(QStringLiteral("update reportlist set %1 = ? where reportlist_bbmc = ?").arg(CPrintService::columnOf(other)),
                 {otherBytes, m_report});

    auto dialog = open(slot);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->designer()->document().grid.present); // an empty column opens a report with a detail grid
    QVERIFY(!dialog->isModified());
    design(*dialog);
    const QList<Doc::Field> fields = dialog->designer()->document().fields;
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[1].type, Doc::FieldType::Number);
    QCOMPARE(fields[2].type, Doc::FieldType::Bool);

    QVERIFY(dialog->save());
    QVERIFY(!dialog->isModified());
    const CResultOf<Doc> back = Doc::load(stored(slot));
    QVERIFY2(back.ok, qPrintable(back.message));
    QVERIFY(back.value == dialog->designer()->document());
    QCOMPARE(stored(other), otherBytes);

    // saving again stores the last design
    dialog->designer()->addControl(Doc::Title, Doc::Control{});
    QVERIFY(dialog->save());
    QCOMPARE(Doc::load(stored(slot)).value.bands[Doc::Title].controls.size(), 1);
    QVERIFY(dialog->close());
    QVERIFY(prompts.entries().isEmpty());

    // opened again, the stored design is what the designer shows
    auto again = open(slot);
    QVERIFY(again->designer()->document() == Doc::load(stored(slot)).value);
}

void tst_CPrintDesign::closesWithoutATemplateRow_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<int>("messages");
    QTest::newRow("no slot") << QStringLiteral("采购入库单") << Slot::None << 0;
    QTest::newRow("no row") << QStringLiteral("没有这张报表") << Slot::One << 1;
    QTest::newRow("a quote in the name") << QStringLiteral("x' or true or '") << Slot::One << 1;
}

void tst_CPrintDesign::closesWithoutATemplateRow()
{
    QFETCH(QString, report);
    QFETCH(Slot, slot);
    QFETCH(int, messages);
    CScriptedPrompts prompts;
    CPrintDesign dialog(db());
    dialog.setReportName(report);
    dialog.setTemplateSlot(slot);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(prompts.entries().size(), messages);
    if (messages > 0) {
        QVERIFY(prompts.lastText().contains(report));
    }
}

void tst_CPrintDesign::damagedTemplateIsKeptUntilSaved()
{
    CScriptedPrompts prompts;
    const QByteArray damaged("{\"format\": \"other\"");
    db().execute(QStringLiteral("update reportlist set reportlist_bbnr1 = ? where reportlist_bbmc = ?"), {damaged, m_report});

    auto dialog = open(Slot::One);
    QVERIFY(dialog->isVisible());
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY(prompts.lastText().contains(m_report));
    const Doc &shown = dialog->designer()->document();
    QVERIFY(shown.grid.present);
    QVERIFY(shown.grid.columns.isEmpty());
    QVERIFY(!dialog->isModified());
    QVERIFY(dialog->close()); // nothing changed: no question, nothing written
    QCOMPARE(stored(Slot::One), damaged);

    auto again = open(Slot::One);
    design(*again);
    QVERIFY(again->save());
    QVERIFY(Doc::load(stored(Slot::One)).ok);
}

void tst_CPrintDesign::closingWithChanges_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("questions");
    QTest::newRow("no change") << false << true << false << 0;
    QTest::newRow("yes saves") << true << true << true << 1;
    QTest::newRow("no discards") << true << false << false << 1;
}

void tst_CPrintDesign::closingWithChanges()
{
    QFETCH(bool, change);
    QFETCH(bool, yes);
    QFETCH(bool, saved);
    QFETCH(int, questions);
    CScriptedPrompts prompts;
    prompts.answer(yes ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    auto dialog = open(Slot::One);
    if (change) {
        design(*dialog);
    }
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(prompts.count(CPrompts::Kind::Question), questions);
    if (questions > 0) {
        QCOMPARE(prompts.entries().first().title, QStringLiteral("用户确认"));
        QCOMPARE(prompts.entries().first().text, QStringLiteral("保存当前修改吗?"));
    }
    QCOMPARE(!stored(Slot::One).isEmpty(), saved);
    if (saved) {
        QVERIFY(Doc::load(stored(Slot::One)).value == dialog->designer()->document());
    }
}

void tst_CPrintDesign::failedSaveKeepsTheDialogOpen()
{
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    auto dialog = open(Slot::One);
    design(*dialog);
    // the row goes while the designer is open
    db().execute(QStringLiteral("update reportlist set reportlist_bbmc = '改名' where reportlist_bbmc = ?"), {m_report});

    QVERIFY(!dialog->save());
    QCOMPARE(prompts.entries().last().title, QStringLiteral("运行错误"));
    QVERIFY(dialog->isModified());

    QVERIFY(!dialog->close()); // Yes, but the save fails: the design stays
    QVERIFY(dialog->isVisible());
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 2);

    db().execute(QStringLiteral("update reportlist set reportlist_bbmc = ? where reportlist_bbmc = '改名'"), {m_report});
    QVERIFY(dialog->close()); // now the save succeeds and the dialog ends
    QVERIFY(Doc::load(stored(Slot::One)).value == dialog->designer()->document());
}

QTEST_MAIN(tst_CPrintDesign)
#include "tst_CPrintDesign.moc"
