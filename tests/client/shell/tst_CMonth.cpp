#include "CAboutDlg.h"
#include "CAppVersion.h"
#include "CMonth.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

class tst_CMonth : public QObject
{
    Q_OBJECT
private slots:
    void parsesFieldText_data();
    void parsesFieldText();
    void formatsByMode_data();
    void formatsByMode();
    void opensOnFieldDateAndDeliversToEdit();
    void deliversIntoGridCurrentCell();
    void escapeDeliversNothing();
    void targetGoneBeforeDelivery();
    void clickElsewhereDeliversNothing();
    void openPicksTargetByKind();
    void staysOnTheScreen_data();
    void staysOnTheScreen();
    void popupAtTheRightEdgeIsOnScreen();
    void aboutShowsThreeFieldVersion();
};

void tst_CMonth::parsesFieldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("dots, no zeros") << "2012.3.5" << QDate(2012, 3, 5);
    QTest::newRow("dashes") << "2012-03-05" << QDate(2012, 3, 5);
    QTest::newRow("mixed") << "2012.03-05" << QDate(2012, 3, 5);
    QTest::newRow("11 characters") << " 2012.03.05" << QDate(2012, 3, 5);
    QTest::newRow("over 11 characters") << "2012.03.05   " << QDate();
    QTest::newRow("no such day") << "2012.2.30" << QDate();
    QTest::newRow("eight digits") << "20120305" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "2012.xx.05" << QDate();
}

void tst_CMonth::parsesFieldText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(CMonth::parseDateText(text), date);
}

void tst_CMonth::formatsByMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << "0"
                       << "2012.03.07";
    QTest::newRow("1") << "1"
                       << "20120307";
    QTest::newRow("2") << "2"
                       << "2012-03-07";
    QTest::newRow("anything else") << "x"
                                   << "2012-03-07";
}

void tst_CMonth::formatsByMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QCOMPARE(CMonth::formatDate(QDate(2012, 3, 7), mode), text);
}

void tst_CMonth::opensOnFieldDateAndDeliversToEdit()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("2012.3.5"));
    QPointer<CMonth> month = new CMonth(&edit);
    month->setDateText(edit.text());
    month->setPosition(QPoint(40, 60));
    month->setTargetEdit(&edit);
    month->popup();
    QCOMPARE(month->calendar()->selectedDate(), QDate(2012, 3, 5));
    QVERIFY((month->pos() - QPoint(40, 60)).manhattanLength() <= 4); // the platform may add its frame
    month->calendar()->setSelectedDate(QDate(2012, 3, 7));
    emit month->calendar()->clicked(QDate(2012, 3, 7));
    QCOMPARE(edit.text(), QStringLiteral("2012.03.07"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(month.isNull()); // gone with its window
}

void tst_CMonth::deliversIntoGridCurrentCell()
{
    QStandardItemModel model(3, 2);
    QTableView grid;
    grid.setModel(&model);
    grid.setCurrentIndex(model.index(1, 1));
    auto *month = new CMonth;
    month->setDateText(QStringLiteral("2012.2.30")); // no such day: opens on today
    month->setMode(QStringLiteral("2"));
    month->setTargetGrid(&grid);
    month->popup();
    QCOMPARE(month->calendar()->selectedDate(), QDate::currentDate());
    month->calendar()->setSelectedDate(QDate(2012, 3, 7));
    month->deliver();
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("2012-03-07"));
    QVERIFY(model.index(0, 1).data().isNull());
}

void tst_CMonth::escapeDeliversNothing()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("2012.3.5"));
    QPointer<CMonth> month = new CMonth;
    month->setDateText(edit.text());
    month->setTargetEdit(&edit);
    month->popup();
    QTest::keyClick(month.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(month.isNull());
    QCOMPARE(edit.text(), QStringLiteral("2012.3.5"));
}

void tst_CMonth::targetGoneBeforeDelivery()
{
    auto *edit = new QLineEdit;
    QPointer<CMonth> month = new CMonth;
    month->setTargetEdit(edit);
    month->popup();
    delete edit; // the form closed meanwhile
    month->deliver();
    QCOMPARE(month->dateText(), CMonth::formatDate(QDate::currentDate(), QStringLiteral("0")));
}

void tst_CMonth::clickElsewhereDeliversNothing()
{
    QWidget form;
    form.resize(400, 300);
    auto *edit = new QLineEdit(QStringLiteral("2012.3.5"), &form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPointer<CMonth> month = CMonth::open(edit->text(), form.mapToGlobal(QPoint(10, 10)), QStringLiteral("0"), edit);
    QVERIFY(month);
    QVERIFY(month->isVisible());
    month->calendar()->setSelectedDate(QDate(2012, 3, 9));
    // a press outside the calendar, as the user going on in the form (through the window system)
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(390, 290));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(month.isNull());
    QCOMPARE(edit->text(), QStringLiteral("2012.3.5"));
}

void tst_CMonth::openPicksTargetByKind()
{
    QStandardItemModel model(2, 2);
    QTableView grid;
    grid.setModel(&model);
    grid.setCurrentIndex(model.index(0, 1));
    CMonth *month = CMonth::open(QStringLiteral("2012-03-05"), QPoint(0, 0), QStringLiteral("1"), &grid);
    QVERIFY(month);
    QCOMPARE(month->parentWidget(), &grid); // goes with the grid's window
    QCOMPARE(month->calendar()->selectedDate(), QDate(2012, 3, 5));
    month->deliver();
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("20120305"));

    QObject other;
    QVERIFY(!CMonth::open(QString(), QPoint(), QString(), &other));
    QVERIFY(!CMonth::open(QString(), QPoint(), QString(), nullptr));
}

void tst_CMonth::staysOnTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 1024, 768);
    const QRect second(1024, 0, 1280, 1024); // a second screen right of the first
    QTest::newRow("room enough") << screen << QPoint(100, 200) << QPoint(100, 200);
    QTest::newRow("past the right edge") << screen << QPoint(900, 200) << QPoint(1024 - 250, 200);
    QTest::newRow("just fits at the right edge") << screen << QPoint(774, 200) << QPoint(774, 200);
    QTest::newRow("past the bottom") << screen << QPoint(100, 700) << QPoint(100, 768 - 180);
    QTest::newRow("past both") << screen << QPoint(1000, 760) << QPoint(774, 588);
    QTest::newRow("left of the screen") << screen << QPoint(-40, 10) << QPoint(0, 10);
    QTest::newRow("under a top panel") << QRect(0, 24, 1024, 744) << QPoint(10, 5) << QPoint(10, 24);
    QTest::newRow("right edge of the second screen") << second << QPoint(2250, 300) << QPoint(2304 - 250, 300);
    QTest::newRow("wider than the screen") << QRect(0, 0, 200, 768) << QPoint(50, 10) << QPoint(0, 10);
}

void tst_CMonth::staysOnTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, placed);
    QCOMPARE(CMonth::placeOnScreen(wanted, QSize(250, 180), available), placed);
}

void tst_CMonth::popupAtTheRightEdgeIsOnScreen()
{
    QLineEdit edit;
    const QRect available = edit.screen()->availableGeometry();
    QPointer<CMonth> month = new CMonth(&edit);
    month->setPosition(QPoint(available.right() - 5, available.top() + 10));
    month->setTargetEdit(&edit);
    month->popup();
    QVERIFY(available.contains(month->frameGeometry()));
    month->close();
}

void tst_CMonth::aboutShowsThreeFieldVersion()
{
    CAboutDlg about;
    const QStringList parts = CAppVersion::current().split(QLatin1Char('.'));
    QVERIFY(parts.size() >= 3);
    const QString expected =
        QStringLiteral("%1.%2.%3 ").arg(parts.at(0).toInt()).arg(parts.at(1).toInt()).arg(parts.at(2).toInt());
    QCOMPARE(CAboutDlg::versionLine(), expected);
    QCOMPARE(about.shownVersion(), expected);
}

QTEST_MAIN(tst_CMonth)
#include "tst_CMonth.moc"
