#include "CDataEdit.h"
#include "CDatabase.h"
#include "CEntryPickers.h"
#include "CFrameServices.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QtTest>

namespace {
// The calendar call of the main window, recorded.
class FakeFrame : public CFrameServices
{
public:
    FakeFrame() { setInstance(this); }
    ~FakeFrame() override { setInstance(nullptr); }

    RunResult RunCommand(const QString &) override { return RunResult::Unknown; }
    QWidget *PopupCalendar(const QString &dateText, const QPoint &screenPos, const QString &mode,
                           QObject *target) override
    {
        ++calls;
        m_dateText = dateText;
        m_pos = screenPos;
        m_mode = mode;
        m_target = target;
        return nullptr;
    }
    void OpenBillByType(const QString &, const QString &) override { }
    void OpenUserReport(const QString &) override { }
    void RefreshStatusBar() override { }

    int calls = 0;
    QString m_dateText;
    QPoint m_pos;
    QString m_mode;
    QObject *m_target = nullptr;
};

// The pickers of the documents layer, answering from a script.
class FakePickers : public CEntryPickers
{
public:
    FakePickers() { setInstance(this); }
    ~FakePickers() override { setInstance(nullptr); }

    std::optional<QString> openPartnerPicker(const QString &filter, QWidget *parent) override
    {
        calls << QStringLiteral("partner:") + filter;
        m_parent = parent;
        return answer;
    }
    std::optional<QString> openItemPicker(const QString &lookupCode, bool tree, QWidget *parent) override
    {
        calls << QStringLiteral("item:%1:%2").arg(lookupCode).arg(tree ? 1 : 0);
        m_parent = parent;
        return answer;
    }

    QStringList calls;
    QWidget *m_parent = nullptr;
    std::optional<QString> answer = QStringLiteral("岚沃五金");
};

// Keys written as text: digits and other characters type themselves; B Backspace, D Delete,
// L/R arrows, H Home, E End; ^x is Ctrl+x.
void type(QWidget *w, const QString &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('^') && i + 1 < keys.size()) {
            const char letter = keys.at(++i).toLatin1();
            QTest::keyClick(w, Qt::Key(Qt::Key_A + (letter - 'a')), Qt::ControlModifier);
            continue;
        }
        switch (c.unicode()) {
        case 'B':
            QTest::keyClick(w, Qt::Key_Backspace);
            break;
        case 'D':
            QTest::keyClick(w, Qt::Key_Delete);
            break;
        case 'L':
            QTest::keyClick(w, Qt::Key_Left);
            break;
        case 'R':
            QTest::keyClick(w, Qt::Key_Right);
            break;
        case 'H':
            QTest::keyClick(w, Qt::Key_Home);
            break;
        case 'E':
            QTest::keyClick(w, Qt::Key_End);
            break;
        default:
            QTest::keyClick(w, c.toLatin1());
            break;
        }
    }
}

void loseFocus(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}
} // namespace

// The entry edit: the typing rules of its date and number modes, the date written back when the
// field is left, the calendar and pickers of a right click, and its field colour.
class tst_CDataEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void newDateFieldShowsTheMask();
    void dateTyping_data();
    void dateTyping();
    void dateLeftNormalised_data();
    void dateLeftNormalised();
    void numberTyping_data();
    void numberTyping();
    void pasteAndComposedTextAreRefused();
    void plainAndLookupModesTypeFreely();

    void rightClickOnDateOpensTheCalendar();
    void browseActsAsRightClickAtTheCorner();
    void rightClickOnNumberOrEmptyLookupDoesNothing();
    void lookupOpensTheRegisteredPicker();
    void lookupReadsTreeFlagAndFilterFromTheBook();
    void fieldIsLightBlue();

private:
    CTestBook m_book;
};

void tst_CDataEdit::initTestCase()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("20991231"));
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.create(QStringLiteral("tst_cdataedit"));
    m_book.db().execute(QStringLiteral("update iojcbdzd set iojcbdzd_sxxs = 1 where iojcbdzd_bzbh = 'BMBZ'"));
}

void tst_CDataEdit::cleanupTestCase()
{
    m_book.drop();
}

void tst_CDataEdit::newDateFieldShowsTheMask()
{
    CDataEdit edit;
    QCOMPARE(edit.GetEditMode(), int(CDataEdit::ModePlain));
    QCOMPARE(edit.text(), QString());
    edit.SetEditMode(CDataEdit::ModeDate);
    QCOMPARE(edit.text(), QStringLiteral("    .  .  "));
    QCOMPARE(edit.maxLength(), 10);
    QVERIFY(!edit.IsBrowseButtonEnabled());

    CDataEdit loaded;
    loaded.setText(QStringLiteral("2024.03.15"));
    loaded.SetEditMode(CDataEdit::ModeDate);
    QCOMPARE(loaded.text(), QStringLiteral("2024.03.15"));
}

void tst_CDataEdit::dateTyping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretAfter");

    const QString mask = QStringLiteral("    .  .  ");
    const QString date = QStringLiteral("2024.03.15");
    QTest::newRow("eight digits fill the mask, jumping both dots") << mask << 0 << "20240315"
                                                                   << "2024.03.15" << 10;
    QTest::newRow("digit types over") << date << 2 << "3"
                                      << "2034.03.15" << 3;
    QTest::newRow("digit before a dot jumps it") << date << 3 << "7"
                                                 << "2027.03.15" << 5;
    QTest::newRow("digit on the year dot goes after it") << date << 4 << "9"
                                                         << "2024.93.15" << 6;
    QTest::newRow("digit on the month dot goes after it") << date << 7 << "2"
                                                          << "2024.03.25" << 9;
    QTest::newRow("digit at the end is refused") << date << 10 << "5" << date << 10;
    QTest::newRow("backspace blanks the character before") << date << 3 << "B"
                                                           << "20 4.03.15" << 2;
    QTest::newRow("backspace before the year dot") << date << 4 << "B"
                                                   << "202 .03.15" << 3;
    QTest::newRow("backspace at the end") << date << 10 << "B"
                                          << "2024.03.1 " << 9;
    QTest::newRow("backspace just after a dot only moves") << date << 5 << "B" << date << 4;
    QTest::newRow("backspace just after the month dot only moves") << date << 8 << "B" << date << 7;
    QTest::newRow("backspace at the start does nothing") << date << 0 << "B" << date << 0;
    QTest::newRow("two backspaces blank the day") << date << 10 << "BB"
                                                  << "2024.03.  " << 8;
    QTest::newRow("delete just before a dot does nothing") << date << 4 << "D" << date << 4;
    QTest::newRow("delete before the month dot does nothing") << date << 7 << "D" << date << 7;
    QTest::newRow("delete in the year keeps the dots") << date << 0 << "D"
                                                       << "024 .03.15" << 0;
    QTest::newRow("delete in the month keeps the dots") << date << 5 << "D"
                                                        << "2024.3 .15" << 5;
    QTest::newRow("delete in the day shortens it") << date << 8 << "D"
                                                   << "2024.03.5" << 8;
    QTest::newRow("letters, blanks, signs and controls are swallowed") << date << 2 << "a -./^a^z^x" << date << 2;
    QTest::newRow("arrows, Home and End move") << date << 0 << "RRRL" << date << 2;
    QTest::newRow("End then backspace") << date << 0 << "EB"
                                        << "2024.03.1 " << 9;
    QTest::newRow("typing after Home") << date << 6 << "H19"
                                       << "1924.03.15" << 2;
}

void tst_CDataEdit::dateTyping()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, caretAfter);
    CDataEdit edit;
    edit.SetEditMode(CDataEdit::ModeDate);
    edit.setText(start);
    edit.setCursorPosition(caret);
    type(&edit, keys);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.cursorPosition(), caretAfter);
}

void tst_CDataEdit::dateLeftNormalised_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("one-digit month and day") << "2024. 5. 1"
                                             << "2024.05.01";
    QTest::newRow("cleared field") << "    .  .  "
                                   << "0000.00.00";
    QTest::newRow("short year") << "  24.12.31"
                                << "0024.12.31";
    QTest::newRow("blank day") << "2024.3 .  "
                               << "2024.03.00";
    QTest::newRow("digit after a blank is cut") << "2 24.03.15"
                                                << "0002.03.15";
    QTest::newRow("no dots at all") << "2024"
                                    << "2024.00.00";
    QTest::newRow("complete date stays") << "2024.03.15"
                                         << "2024.03.15";
}

void tst_CDataEdit::dateLeftNormalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(CDataEdit::NormalisedDate(typed), kept);
    CDataEdit edit;
    edit.SetEditMode(CDataEdit::ModeDate);
    edit.setText(typed);
    loseFocus(&edit);
    QCOMPARE(edit.text(), kept);

    CDataEdit number; // only date fields are rewritten
    number.SetEditMode(CDataEdit::ModeNumber);
    number.setText(typed);
    loseFocus(&number);
    QCOMPARE(number.text(), typed);
}

void tst_CDataEdit::numberTyping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << ""
                            << "120"
                            << "120";
    QTest::newRow("a second point is refused") << ""
                                               << "1.2.3"
                                               << "1.23";
    QTest::newRow("a point when one is there") << "0.5"
                                               << "E."
                                               << "0.5";
    QTest::newRow("minus at the start") << ""
                                        << "-5"
                                        << "-5";
    QTest::newRow("minus at any position") << "12"
                                           << "E-"
                                           << "12-";
    QTest::newRow("a second minus is refused") << "-1"
                                               << "E-"
                                               << "-1";
    QTest::newRow("letters and blanks are refused") << ""
                                                    << "1a b,2e"
                                                    << "12";
    QTest::newRow("Ctrl+C and Ctrl+V are refused") << "7"
                                                   << "^a^c^v^x"
                                                   << "7";
    QTest::newRow("backspace and delete edit") << "123"
                                               << "EBHD"
                                               << "2";
}

void tst_CDataEdit::numberTyping()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    CDataEdit edit;
    edit.SetEditMode(CDataEdit::ModeNumber);
    edit.setText(start);
    edit.setCursorPosition(0);
    type(&edit, keys);
    QCOMPARE(edit.text(), text);
}

void tst_CDataEdit::pasteAndComposedTextAreRefused()
{
    for (const int mode : {int(CDataEdit::ModeDate), int(CDataEdit::ModeNumber)}) {
        CDataEdit edit;
        edit.SetEditMode(mode);
        const QString before = edit.text();
        QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!edit.acceptDrops());
        for (const QKeySequence &paste : QKeySequence::keyBindings(QKeySequence::Paste)) {
            QTest::keySequence(&edit, paste);
        }
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit.text(), before);

        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("１２"));
        QCoreApplication::sendEvent(&edit, &composed);
        QCOMPARE(edit.text(), before);
    }
}

void tst_CDataEdit::plainAndLookupModesTypeFreely()
{
    for (const int mode : {int(CDataEdit::ModePlain), int(CDataEdit::ModeLookup)}) {
        CDataEdit edit;
        edit.SetEditMode(mode);
        QVERIFY(edit.testAttribute(Qt::WA_InputMethodEnabled));
        type(&edit, QStringLiteral("a.1-"));
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QStringLiteral("a.1-20991231"));
    }
}

void tst_CDataEdit::rightClickOnDateOpensTheCalendar()
{
    FakeFrame frame;
    QWidget window;
    auto *edit = new CDataEdit(&window);
    edit->SetEditMode(CDataEdit::ModeDate);
    edit->setText(QStringLiteral("2024.03.15"));
    edit->setGeometry(30, 40, 120, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(edit, Qt::RightButton, {}, QPoint(7, 5));
    QCOMPARE(frame.calls, 1);
    QCOMPARE(frame.m_dateText, QStringLiteral("2024.03.15"));
    QCOMPARE(frame.m_pos, edit->mapToGlobal(QPoint(7, 5)));
    QCOMPARE(frame.m_mode, QStringLiteral("0")); // the calendar writes "yyyy.mm.dd"
    QCOMPARE(frame.m_target, edit);
    QCOMPARE(edit->text(), QStringLiteral("2024.03.15"));

    edit->setReadOnly(true); // a locked field opens nothing
    QTest::mouseClick(edit, Qt::RightButton, {}, QPoint(7, 5));
    QCOMPARE(frame.calls, 1);
}

void tst_CDataEdit::browseActsAsRightClickAtTheCorner()
{
    FakeFrame frame;
    CDataEdit edit;
    edit.SetEditMode(CDataEdit::ModeDate);
    edit.move(50, 60);
    edit.EnableBrowseButton(true, QStringLiteral("..."));
    QVERIFY(edit.IsBrowseButtonEnabled());
    QCOMPARE(edit.BrowseAction()->text(), QStringLiteral("..."));
    edit.BrowseAction()->trigger();
    QCOMPARE(frame.calls, 1);
    QCOMPARE(frame.m_pos, edit.mapToGlobal(QPoint(0, 0)));
    QCOMPARE(frame.m_dateText, QStringLiteral("    .  .  "));
}

void tst_CDataEdit::rightClickOnNumberOrEmptyLookupDoesNothing()
{
    FakeFrame frame;
    FakePickers pickers;
    CScriptedPrompts prompts;
    CDataEdit number;
    number.SetEditMode(CDataEdit::ModeNumber);
    number.SetLookupCode(QStringLiteral("WLBZ"));
    number.setText(QStringLiteral("12"));
    QTest::mouseClick(&number, Qt::RightButton);

    CDataEdit lookup;
    lookup.SetEditMode(CDataEdit::ModeLookup);
    lookup.setText(QStringLiteral("x"));
    QTest::mouseClick(&lookup, Qt::RightButton);

    CDataEdit plain;
    QTest::mouseClick(&plain, Qt::RightButton);

    QCOMPARE(frame.calls, 0);
    QCOMPARE(pickers.calls, QStringList());
    QCOMPARE(number.text(), QStringLiteral("12"));
    QCOMPARE(lookup.text(), QStringLiteral("x"));
    QCOMPARE(prompts.entries().size(), 0);
}

void tst_CDataEdit::lookupOpensTheRegisteredPicker()
{
    CScriptedPrompts prompts;
    CDataEdit edit;
    edit.SetEditMode(CDataEdit::ModeLookup);
    edit.SetLookupCode(QStringLiteral("WLBZ"));
    edit.setText(QStringLiteral("old"));
    // without registered pickers the browse does nothing
    QTest::mouseClick(&edit, Qt::RightButton);
    QCOMPARE(edit.text(), QStringLiteral("old"));
    QVERIFY(!edit.OpenLookup(QStringLiteral("WLBZ"), false));

    FakePickers pickers;
    QVERIFY(edit.OpenLookup(QStringLiteral("WLBZ"), true));
    QCOMPARE(pickers.calls, QStringList{QStringLiteral("item:WLBZ:1")});
    QCOMPARE(pickers.m_parent, &edit);
    QCOMPARE(edit.text(), QStringLiteral("岚沃五金"));
    QCOMPARE(edit.cursorPosition(), 0); // a name longer than the field shows from its start

    pickers.answer.reset(); // cancel leaves the text
    edit.setText(QStringLiteral("old"));
    QVERIFY(!edit.OpenLookup(QStringLiteral("KHBZ"), false));
    QCOMPARE(pickers.calls.last(), QStringLiteral("partner:"));
    QCOMPARE(edit.text(), QStringLiteral("old"));
}

void tst_CDataEdit::lookupReadsTreeFlagAndFilterFromTheBook()
{
    QV_REQUIRE_DB();
    CQVSoftApp app;
    app.m_pConnection = std::make_unique<CDatabase>(m_book.params());
    CScriptedPrompts prompts;
    FakePickers pickers;

    CDataEdit department;
    department.SetEditMode(CDataEdit::ModeLookup);
    department.SetLookupCode(QStringLiteral("BMBZ"));
    QTest::mouseClick(&department, Qt::RightButton);

    CDataEdit material;
    material.SetEditMode(CDataEdit::ModeLookup);
    material.SetLookupCode(QStringLiteral("WLBZ"));
    material.EnableBrowseButton();
    material.BrowseAction()->trigger();

    CDataEdit supplier;
    supplier.SetEditMode(CDataEdit::ModeLookup);
    supplier.SetLookupCode(QStringLiteral("GYSBZ"));
    QTest::mouseClick(&supplier, Qt::RightButton);

    QCOMPARE(pickers.calls,
             (QStringList{QStringLiteral("item:BMBZ:1"), QStringLiteral("item:WLBZ:0"),
                          QStringLiteral("partner: and ZWDWZD_XZBH='01'")}));
    QCOMPARE(supplier.text(), QStringLiteral("岚沃五金"));
    QCOMPARE(prompts.entries().size(), 0);
}

void tst_CDataEdit::fieldIsLightBlue()
{
    for (const int mode : {int(CDataEdit::ModePlain), int(CDataEdit::ModeLookup), int(CDataEdit::ModeNumber)}) {
        CDataEdit edit;
        edit.SetEditMode(mode);
        edit.resize(120, 24);
        QCOMPARE(edit.palette().color(QPalette::Base), QColor(167, 196, 243));
        const QImage image = edit.grab().toImage();
        QCOMPARE(image.pixelColor(60, 12), QColor(167, 196, 243));
    }
}

QTEST_MAIN(tst_CDataEdit)
#include "tst_CDataEdit.moc"
