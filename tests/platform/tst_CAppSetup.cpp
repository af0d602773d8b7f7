#include "CAppSetup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLibraryInfo>
#include <QToolButton>
#include <QtTest>

// Every program speaks Chinese, also on a desktop whose environment says LANG=C.
class tst_CAppSetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void datePickerSpeaksChinese();
    void qtOwnTextsAreChinese();
};

void tst_CAppSetup::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    CAppSetup::initUi(*qApp, QStringLiteral("tst_CAppSetup"));
}

void tst_CAppSetup::datePickerSpeaksChinese()
{
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QDateEdit edit(QDate(2026, 12, 1));
    edit.setCalendarPopup(true);
    QCalendarWidget *calendar = edit.calendarWidget();
    QVERIFY(calendar);
    auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    QCOMPARE(month->text(), QStringLiteral("十二月"));
    QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
}

void tst_CAppSetup::qtOwnTextsAreChinese()
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm"))) {
        QSKIP("Qt's Chinese translations are not installed");
    }
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

QTEST_MAIN(tst_CAppSetup)
#include "tst_CAppSetup.moc"
