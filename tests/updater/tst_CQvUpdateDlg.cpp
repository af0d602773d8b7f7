#include "CAppVersion.h"
#include "CLanUpdate.h"
#include "CProfile.h"
#include "CQvUpdateApp.h"
#include "CQvUpdateDlg.h"
#include "CScriptedPrompts.h"
#include "CUpdateRoad.h"
#include "CWebUpdate.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// A road that plays a fixed story; with holdUntilStop it waits for a stop first, as a long
// download would.
class CScriptedRoad : public CUpdateRoad
{
public:
    using Step = std::function<void(CScriptedRoad &)>;

    CScriptedRoad(const CUpdateSettings &settings, Step story, std::shared_ptr<std::atomic<bool>> sawStop = {})
        : CUpdateRoad(settings)
        , m_story(std::move(story))
        , m_sawStop(std::move(sawStop))
    {
    }

    void run() override
    {
        if (m_sawStop) {
            const QDeadlineTimer deadline(20000);
            while (!stopRequested() && !deadline.hasExpired()) {
                QThread::msleep(5);
            }
            m_sawStop->store(stopRequested());
            addStatusRow(QStringLiteral("升级已中止!"));
            finish(false);
            return;
        }
        m_story(*this);
        finish(true);
    }

    using CUpdateRoad::addRow;
    using CUpdateRoad::setAction;

private:
    Step m_story;
    std::shared_ptr<std::atomic<bool>> m_sawStop;
};

// The dialog with its road made by the test.
class CTestUpdateDlg : public CQvUpdateDlg
{
public:
    using Factory = std::function<CUpdateRoad *(const CUpdateSettings &)>;

    CTestUpdateDlg(CQvUpdateApp *app, Factory factory)
        : CQvUpdateDlg(app)
        , m_factory(std::move(factory))
    {
    }

    CUpdateRoad *defaultRoad(const CUpdateSettings &settings) { return CQvUpdateDlg::createRoad(settings); }

    int m_runs = 0;

protected:
    CUpdateRoad *createRoad(const CUpdateSettings &settings) override
    {
        ++m_runs;
        return m_factory ? m_factory(settings) : nullptr;
    }

private:
    Factory m_factory;
};

QStringList rowTexts(const QTreeWidget *list, int row)
{
    QStringList texts;
    const QTreeWidgetItem *item = list->topLevelItem(row);
    for (int c = 0; item && c < 4; ++c) {
        texts << item->text(c);
    }
    return texts;
}

} // namespace

class tst_CQvUpdateDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsAndTexts();
    void typingSelectsItsSource_data();
    void typingSelectsItsSource();
    void serverIpCountsEmptyFieldAsZero_data();
    void serverIpCountsEmptyFieldAsZero();
    void serverFieldsStartFromTheRememberedAddress_data();
    void serverFieldsStartFromTheRememberedAddress();
    void untitledPromptCarriesTheProgramName();
    void settingsComeFromProgramAndDialog();
    void checkedSourceChoosesRoad_data();
    void checkedSourceChoosesRoad();
    void roadRowsFillTheFourColumns();
    void promptsGoThroughPrompts_data();
    void promptsGoThroughPrompts();
    void closeRequestClosesAfterItsPrompt();
    void secondStartClearsRows();
    void leavingDuringRunStopsIt_data();
    void leavingDuringRunStopsIt();
    void aboutShowsBuildVersion();

private:
    static void waitForRunEnd(CQvUpdateDlg &dlg);
    std::unique_ptr<CScriptedPrompts> m_prompts;
    std::unique_ptr<CQvUpdateApp> m_app;
};

void tst_CQvUpdateDlg::init()
{
    m_prompts = std::make_unique<CScriptedPrompts>();
    CPrompts::setProgramTitle(CQvUpdateApp::displayName()); // as the program's start sets it
    m_app = std::make_unique<CQvUpdateApp>();
    m_app->m_strUpdateAddress = QStringLiteral("http://update.example.cn/jxc/");
    m_app->m_strSevName = QStringLiteral("dbhost,5433");
    m_app->m_strLogName = QStringLiteral("qvrole");
    m_app->m_strLogPwd = QStringLiteral("口令");
}

void tst_CQvUpdateDlg::cleanup()
{
    m_app.reset();
    m_prompts.reset();
    CPrompts::setProgramTitle(QString());
}

void tst_CQvUpdateDlg::waitForRunEnd(CQvUpdateDlg &dlg)
{
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isRunning(), 10000);
}

void tst_CQvUpdateDlg::controlsAndTexts()
{
    CQvUpdateDlg dlg(m_app.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("在线升级工具"));
    QVERIFY(!dlg.windowIcon().isNull());
    QStringList groups;
    for (const QGroupBox *box : dlg.findChildren<QGroupBox *>()) {
        groups << box->title();
    }
    QCOMPARE(groups, (QStringList{QStringLiteral("升级位置选择"), QStringLiteral("最新文件检测")}));
    auto *picture = dlg.findChild<QLabel *>(QStringLiteral("pictureLabel"));
    QVERIFY(picture && !picture->pixmap().isNull());

    QCOMPARE(dlg.webRadio()->text(), QStringLiteral("从网站升级"));
    QCOMPARE(dlg.lanRadio()->text(), QStringLiteral("从服务器端升级"));
    QVERIFY(dlg.webRadio()->isChecked());
    QVERIFY(!dlg.lanRadio()->isChecked());
    QCOMPARE(dlg.urlEdit()->text(), QStringLiteral("http://update.example.cn/jxc/"));
    QCOMPARE(dlg.serverIp(), QStringLiteral("192.168.0.0"));
    // a field takes 0 to 255 only
    for (int i = 0; i < 4; ++i) {
        QLineEdit *field = dlg.ipField(i);
        QVERIFY(field);
        field->clear();
        QTest::keyClicks(field, QStringLiteral("256"));
        QCOMPARE(field->text(), QStringLiteral("25"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("2551"));
        QCOMPARE(field->text(), QStringLiteral("255"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("1x"));
        QCOMPARE(field->text(), QStringLiteral("1"));
    }

    QTreeWidget *list = dlg.list();
    QCOMPARE(list->columnCount(), 4);
    const QTreeWidgetItem *header = list->headerItem();
    QCOMPARE((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
             (QStringList{QStringLiteral("文件名"), QStringLiteral("最新版本"), QStringLiteral("状态"),
                          QStringLiteral("操作")}));
    QCOMPARE(list->columnWidth(0), 105);
    QCOMPARE(list->columnWidth(1), 80);
    QCOMPARE(list->columnWidth(2), 70);
    QVERIFY(list->header()->stretchLastSection());
    QVERIFY(!list->rootIsDecorated());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(list->allColumnsShowFocus());

    QCOMPARE(dlg.startButton()->text(), QStringLiteral("开始升级"));
    QVERIFY(dlg.startButton()->isDefault());
    QCOMPARE(dlg.exitButton()->text(), QStringLiteral("退出"));
    QCOMPARE(dlg.contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(dlg.actions().contains(dlg.aboutAction()));
    QCOMPARE(dlg.aboutAction()->text(), QStringLiteral("关于 QvUpdate(&A)..."));
}

void tst_CQvUpdateDlg::typingSelectsItsSource_data()
{
    QTest::addColumn<int>("field"); // -1: the web address, 0..3: a field of the server's address
    QTest::addColumn<bool>("web");
    QTest::newRow("web address") << -1 << true;
    QTest::newRow("first address field") << 0 << false;
    QTest::newRow("last address field") << 3 << false;
}

void tst_CQvUpdateDlg::typingSelectsItsSource()
{
    QFETCH(int, field);
    QFETCH(bool, web);
    CQvUpdateDlg dlg(m_app.get());
    // start from the other source
    (web ? dlg.lanRadio() : dlg.webRadio())->setChecked(true);
    QLineEdit *edit = field < 0 ? dlg.urlEdit() : dlg.ipField(field);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(dlg.webRadio()->isChecked(), web);
    QCOMPARE(dlg.lanRadio()->isChecked(), !web);
    QCOMPARE(dlg.isWebSource(), web);
}

void tst_CQvUpdateDlg::serverIpCountsEmptyFieldAsZero_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("ip");
    QTest::newRow("preset") << QStringList{"192", "168", "0", "0"} << "192.168.0.0";
    QTest::newRow("typed") << QStringList{"10", "1", "20", "254"} << "10.1.20.254";
    QTest::newRow("empty fields") << QStringList{"172", "", "5", ""} << "172.0.5.0";
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << "0.0.0.0";
    QTest::newRow("leading zeros") << QStringList{"010", "001", "000", "255"} << "10.1.0.255";
}

void tst_CQvUpdateDlg::serverIpCountsEmptyFieldAsZero()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, ip);
    CQvUpdateDlg dlg(m_app.get());
    for (int i = 0; i < 4; ++i) {
        dlg.ipField(i)->clear();
        QTest::keyClicks(dlg.ipField(i), fields.at(i));
    }
    QCOMPARE(dlg.serverIp(), ip);
    QCOMPARE(dlg.settingsForRun().serverIp, ip);
}

void tst_CQvUpdateDlg::serverFieldsStartFromTheRememberedAddress_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dotted address") << "10.1.2.30" << "10.1.2.30";
    QTest::newRow("blanks and leading zeros") << " 010.1.2.3 " << "10.1.2.3";
    QTest::newRow("host name") << "server-host" << "192.168.0.0";
    QTest::newRow("field over 255") << "10.1.2.300" << "192.168.0.0";
    QTest::newRow("three fields") << "10.1.2" << "192.168.0.0";
    QTest::newRow("nothing") << "" << "192.168.0.0";
}

void tst_CQvUpdateDlg::serverFieldsStartFromTheRememberedAddress()
{
    QFETCH(QString, remembered);
    QFETCH(QString, shown);
    m_app->m_strServerIp = remembered;
    CQvUpdateDlg dlg(m_app.get());
    QCOMPARE(dlg.serverIp(), shown);
    QCOMPARE(dlg.settingsForRun().serverIp, shown);
}

void tst_CQvUpdateDlg::untitledPromptCarriesTheProgramName()
{
    CTestUpdateDlg dlg(m_app.get(), [](const CUpdateSettings &settings) {
        return new CScriptedRoad(settings, [](CScriptedRoad &road) {
            road.prompt(CUpdateRoad::Prompt::Warning, QStringLiteral("服务器返回错误 404!"));
        });
    });
    dlg.show();
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    waitForRunEnd(dlg);
    QTRY_VERIFY(!m_prompts->entries().isEmpty());
    QCOMPARE(m_prompts->entries().constLast().title, QStringLiteral("在线升级工具"));
}

void tst_CQvUpdateDlg::settingsComeFromProgramAndDialog()
{
    CQvUpdateDlg dlg(m_app.get());
    dlg.urlEdit()->setText(QStringLiteral("  http://10.0.0.9:8080  "));
    const CUpdateSettings settings = dlg.settingsForRun();
    QCOMPARE(settings.programFolder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QCOMPARE(settings.runningProgram, QCoreApplication::applicationFilePath());
    QCOMPARE(settings.configPath, CProfile::configPath(settings.programFolder));
    QCOMPARE(settings.webBase, QStringLiteral("http://10.0.0.9:8080"));
    QCOMPARE(settings.registerParams.host, QStringLiteral("dbhost"));
    QCOMPARE(settings.registerParams.port, 5433);
    QCOMPARE(settings.registerParams.user, QStringLiteral("qvrole"));
    QCOMPARE(settings.registerParams.password, QStringLiteral("口令"));
    QCOMPARE(settings.registerParams.database, m_app->m_strRegisterDb);
    QVERIFY(settings.pacing);
}

void tst_CQvUpdateDlg::checkedSourceChoosesRoad_data()
{
    QTest::addColumn<bool>("web");
    QTest::newRow("web") << true;
    QTest::newRow("server") << false;
}

void tst_CQvUpdateDlg::checkedSourceChoosesRoad()
{
    QFETCH(bool, web);
    CTestUpdateDlg dlg(m_app.get(), {});
    (web ? dlg.webRadio() : dlg.lanRadio())->setChecked(true);
    std::unique_ptr<CUpdateRoad> road(dlg.defaultRoad(dlg.settingsForRun()));
    QCOMPARE(qobject_cast<CWebUpdate *>(road.get()) != nullptr, web);
    QCOMPARE(qobject_cast<CLanUpdate *>(road.get()) != nullptr, !web);
    QCOMPARE(road->settings().serverIp, QStringLiteral("192.168.0.0"));
}

void tst_CQvUpdateDlg::roadRowsFillTheFourColumns()
{
    CUpdateSettings given;
    CTestUpdateDlg dlg(m_app.get(), [&given](const CUpdateSettings &settings) {
        given = settings;
        return new CScriptedRoad(settings, [](CScriptedRoad &road) {
            const int program =
                road.addRow(QStringLiteral("LiraSoft"), QStringLiteral("1.0.2.0"), QStringLiteral("更新"));
            road.addRow(QStringLiteral("报表模板.rpt"), QStringLiteral("2026121309"), QStringLiteral("新增"));
            road.addRow(QStringLiteral("Vostrel"), QStringLiteral("1.0.1.0"), QStringLiteral("不需更新"));
            road.setAction(program, QStringLiteral("下载中..."));
            road.setAction(program, QStringLiteral("更新成功"));
            road.setAction(1, QStringLiteral("更新失败"));
            road.addStatusRow(QStringLiteral("升级未完成!"));
        });
    });
    dlg.show();
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    waitForRunEnd(dlg);
    QVERIFY(given.pacing); // the dialog's own settings; the scripted road ignores them

    QTreeWidget *list = dlg.list();
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(rowTexts(list, 0), (QStringList{"LiraSoft", "1.0.2.0", "更新", "更新成功"}));
    QCOMPARE(rowTexts(list, 1), (QStringList{"报表模板.rpt", "2026121309", "新增", "更新失败"}));
    QCOMPARE(rowTexts(list, 2), (QStringList{"Vostrel", "1.0.1.0", "不需更新", ""}));
    QCOMPARE(rowTexts(list, 3), (QStringList{"升级未完成!", "", "", ""}));
    QVERIFY(dlg.startButton()->isEnabled());
    QVERIFY(dlg.isVisible());
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_CQvUpdateDlg::promptsGoThroughPrompts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shown");
    QTest::newRow("information") << int(CUpdateRoad::Prompt::Information) << int(CPrompts::Kind::Information);
    QTest::newRow("warning") << int(CUpdateRoad::Prompt::Warning) << int(CPrompts::Kind::Warning);
    QTest::newRow("error") << int(CUpdateRoad::Prompt::Error) << int(CPrompts::Kind::Error);
}

void tst_CQvUpdateDlg::promptsGoThroughPrompts()
{
    QFETCH(int, kind);
    QFETCH(int, shown);
    CTestUpdateDlg dlg(m_app.get(), [kind](const CUpdateSettings &settings) {
        return new CScriptedRoad(settings, [kind](CScriptedRoad &road) {
            road.prompt(CUpdateRoad::Prompt(kind), QStringLiteral("无法连接到远程主机!"), QStringLiteral("在线升级"));
        });
    });
    dlg.show();
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    waitForRunEnd(dlg);
    QTRY_VERIFY(!m_prompts->entries().isEmpty());
    const CScriptedPrompts::Entry entry = m_prompts->entries().constLast();
    QCOMPARE(int(entry.kind), shown);
    QCOMPARE(entry.text, QStringLiteral("无法连接到远程主机!"));
    QCOMPARE(entry.title, QStringLiteral("在线升级"));
    QVERIFY(dlg.isVisible());
}

void tst_CQvUpdateDlg::closeRequestClosesAfterItsPrompt()
{
    CTestUpdateDlg dlg(m_app.get(), [](const CUpdateSettings &settings) {
        return new CScriptedRoad(settings, [](CScriptedRoad &road) {
            road.prompt(CUpdateRoad::Prompt::Error, QStringLiteral("数据库连接失败"));
            road.requestClose();
        });
    });
    dlg.show();
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 10000);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(m_prompts->lastText(), QStringLiteral("数据库连接失败"));
    QVERIFY(!dlg.isRunning());
}

void tst_CQvUpdateDlg::secondStartClearsRows()
{
    CTestUpdateDlg dlg(m_app.get(), [&dlg](const CUpdateSettings &settings) {
        const QString name = dlg.m_runs == 1 ? QStringLiteral("LiraSoft") : QStringLiteral("Vostrel");
        return new CScriptedRoad(settings, [name](CScriptedRoad &road) {
            road.addRow(name, QStringLiteral("1.0.2.0"), QStringLiteral("更新"));
            road.addStatusRow(QStringLiteral("升级完成!"));
        });
    });
    dlg.show();
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    waitForRunEnd(dlg);
    QCOMPARE(rowTexts(dlg.list(), 0).value(0), QStringLiteral("LiraSoft"));
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    waitForRunEnd(dlg);
    QCOMPARE(dlg.list()->topLevelItemCount(), 2);
    QCOMPARE(rowTexts(dlg.list(), 0), (QStringList{"Vostrel", "1.0.2.0", "更新", ""}));
    QCOMPARE(rowTexts(dlg.list(), 1), (QStringList{"升级完成!", "", "", ""}));
    // a status row reads across the whole list; a file row keeps its columns
    QVERIFY(dlg.list()->topLevelItem(1)->isFirstColumnSpanned());
    QVERIFY(!dlg.list()->topLevelItem(0)->isFirstColumnSpanned());
}

void tst_CQvUpdateDlg::leavingDuringRunStopsIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("退出") << "exit";
    QTest::newRow("window closed") << "close";
    QTest::newRow("escape") << "escape";
}

void tst_CQvUpdateDlg::leavingDuringRunStopsIt()
{
    QFETCH(QString, how);
    auto sawStop = std::make_shared<std::atomic<bool>>(false);
    CTestUpdateDlg dlg(m_app.get(),
                       [sawStop](const CUpdateSettings &settings) { return new CScriptedRoad(settings, {}, sawStop); });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
    QVERIFY(dlg.isRunning());
    QVERIFY(!dlg.startButton()->isEnabled());
    // a second press while the run goes on starts nothing
    dlg.OnOK();
    QCOMPARE(dlg.m_runs, 1);

    if (how == QLatin1String("exit")) {
        QTest::mouseClick(dlg.exitButton(), Qt::LeftButton);
    } else if (how == QLatin1String("close")) {
        dlg.close();
    } else {
        QTest::keyClick(&dlg, Qt::Key_Escape);
    }
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.isRunning());
    QVERIFY(sawStop->load());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void tst_CQvUpdateDlg::aboutShowsBuildVersion()
{
    CQvUpdateDlg dlg(m_app.get());
    QString title;
    QString version;
    bool icon = false;
    m_prompts->setDialogHandler([&](QDialog *about) {
        title = about->windowTitle();
        if (auto *label = about->findChild<QLabel *>(QStringLiteral("versionLabel"))) {
            version = label->text();
        }
        if (auto *label = about->findChild<QLabel *>(QStringLiteral("iconLabel"))) {
            icon = !label->pixmap().isNull();
        }
        return int(QDialog::Accepted);
    });
    dlg.aboutAction()->trigger();
    QCOMPARE(title, QStringLiteral("关于 QvUpdate"));
    QVERIFY(!CAppVersion::current().isEmpty());
    QCOMPARE(version, QStringLiteral("QvUpdate %1 版").arg(CAppVersion::current()));
    QVERIFY(icon);
}

QTEST_MAIN(tst_CQvUpdateDlg)
#include "tst_CQvUpdateDlg.moc"
