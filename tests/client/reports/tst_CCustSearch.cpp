#include "CChooseSupply.h"
#include "CCustBalance.h"
#include "CCustBalanceService.h"
#include "CCustSearch.h"
#include "CDatabase.h"
#include "CDefSearchName.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CSavedQueryService.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CXlsxReadBack.h"
#include "LockRace.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString kRefused = QStringLiteral("查询被拒绝!");
const QString kCustomerA = QStringLiteral("杭州新锐自动化设备有限公司");
const QString kCustomerB = QStringLiteral("O'Neil 贸易");
const QString kSupplier = QStringLiteral("上海宝联钢材贸易有限公司");
const QString kSlow = QStringLiteral("select pg_sleep(0.01), g from generate_series(1, 100000) g");
} // namespace

// The saved free queries of 自定义查询 and the customers' opening balances, through their services
// and their windows, on a real book.
class tst_CCustSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // saved queries
    void runRefusesTheWordsInAnyCase_data();
    void runRefusesTheWordsInAnyCase();
    void runShowsRowsAndChangesNothing_data();
    void runShowsRowsAndChangesNothing();
    void quotesAreStoredAsTypedAndLoadedBack();
    void overwriteAsksFirst_data();
    void overwriteAsksFirst();
    void deleteTakesTheNameSelectedBeforeTheSave();
    void namesAreChecked_data();
    void namesAreChecked();
    void nameDialogWantsAName();
    void twoSavesOfOneNameLeaveOneRow();
    void exportWritesTheGrid();
    void runAnswersWhileItGoesAndStopsOnEscape();

    // opening balances
    void balanceIsRoundedHalfAwayFromZero_data();
    void balanceIsRoundedHalfAwayFromZero();
    void newRowSavedTwiceIsInsertedOnce();
    void unknownCustomerStopsAtItsRow_data();
    void unknownCustomerStopsAtItsRow();
    void deleteRowTouchesOnlySavedRows();
    void dialogPicksSavesAndReloads();

private:
    int count(const QString &sql, const QVariantList &values = {});
    QString text(const QString &sql, const QVariantList &values = {});
    // Answers the name dialog with name (Cancel for a null name); every other dialog is rejected.
    static void nameWith(CScriptedPrompts &prompts, const QString &name);
    static QStringList items(const QComboBox *combo);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CCustSearch::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_ccustsearch"));
    m_book.db().execute(QStringLiteral("insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh)\n"
                                       "values ('K001', ?, '02', '02'), ('K002', ?, '02', '02'),\n"
                                       "       ('G001', ?, '01', '01')"),
                        {kCustomerA, kCustomerB, kSupplier});
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    // the application server hands out the reader beside the owner
    const CDbParams reader = m_book.readerParams();
    m_app->m_linkState.setLogIn({QString(), QString(), QString(), reader.user, reader.password});
}

void tst_CCustSearch::init()
{
    QV_REQUIRE_DB();
    m_book.db().execute(QStringLiteral("delete from u_userdefreport"));
    m_book.db().execute(QStringLiteral("delete from s_balancebegin"));
}

void tst_CCustSearch::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

int tst_CCustSearch::count(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

QString tst_CCustSearch::text(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toString();
}

void tst_CCustSearch::nameWith(CScriptedPrompts &prompts, const QString &name)
{
    prompts.setDialogHandler([name](QDialog *dialog) {
        auto *named = qobject_cast<CDefSearchName *>(dialog);
        if (!named || name.isNull()) {
            return int(QDialog::Rejected);
        }
        named->m_edit->setText(name);
        named->accept();
        return named->result();
    });
}

QStringList tst_CCustSearch::items(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) {
        list << combo->itemText(i);
    }
    return list;
}

// ---------------------------------------------------------------- saved queries

void tst_CCustSearch::runRefusesTheWordsInAnyCase_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Delete inside a literal") << "select zwdwzd_dwbh from zwdwzd where zwdwzd_dwmc <> 'Delete'" << false;
    QTest::newRow("DROP in capitals") << "DROP table zwdwzd" << false;
    QTest::newRow("DELETE in capitals") << "DELETE from zwdwzd" << true;
    QTest::newRow("DeLeTe in mixed case") << "DeLeTe from zwdwzd" << true;
    QTest::newRow("update inside a literal") << "select 'update' as word" << false;
    QTest::newRow("update inside an escape literal") << "select E'it\\'s update' as word" << false;
    QTest::newRow("update inside a dollar literal") << "select $q$ ' update $q$ as word" << false;
    QTest::newRow("update inside a quoted name") << "select 1 as \"Update\"" << false;
    QTest::newRow("update in comments") << "select 1 -- update\n/* a /* delete */ update */" << false;
    QTest::newRow("update inside a column name") << "select 1 as last_update, 2 as 更新update" << false;
    QTest::newRow("delete as the statement") << "delete from zwdwzd" << true;
    QTest::newRow("update right after a comment") << "/* x */UPDATE zwdwzd set zwdwzd_dwmc = ''" << true;
    QTest::newRow("row locks") << "select * from zwdwzd for Update" << true;
}

void tst_CCustSearch::runRefusesTheWordsInAnyCase()
{
    QFETCH(QString, sql);
    QFETCH(bool, refused);
    const CResult r = CSavedQueryService::checkRunnable(sql);
    QCOMPARE(r.ok, !refused);
    QCOMPARE(r.message, refused ? kRefused : QString());
}

void tst_CCustSearch::runShowsRowsAndChangesNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("shown"); // the grid's captions, then its rows, cells joined by '|'
    QTest::addColumn<QString>("prompt");    // the title or the text of the one box shown, empty for none
    const QStringList untouched{QStringLiteral("旧")};
    QTest::newRow("customers")
        << "select zwdwzd_dwbh as 编号, zwdwzd_dwmc from zwdwzd\nwhere zwdwzd_xzbh = '02'\norder by 1;\n"
        << QStringList{QStringLiteral("编号|zwdwzd_dwmc"), QStringLiteral("K001|") + kCustomerA,
                       QStringLiteral("K002|") + kCustomerB}
        << "";
    QTest::newRow("a quote in a literal")
        << "select count(*) as n from zwdwzd where zwdwzd_dwmc = 'O''Neil 贸易'" << QStringList{"n", "1"} << "";
    QTest::newRow("DROP passes the words, not the runner") << "DROP table zwdwzd" << untouched << "运行错误";
    QTest::newRow("DELETE is refused before it runs") << "DELETE from zwdwzd" << untouched << "查询被拒绝!";
    QTest::newRow("a second statement") << "select 1; drop table zwdwzd" << untouched << "运行错误";
    QTest::newRow("a writable CTE")
        << "with gone as (INSERT into zwdwzd (zwdwzd_dwbh) values ('K9') returning 1) select count(*) from gone"
        << untouched << "运行错误";
    QTest::newRow("update is refused before it runs")
        << "update zwdwzd set zwdwzd_dwmc = ''" << untouched << "查询被拒绝!";
}

void tst_CCustSearch::runShowsRowsAndChangesNothing()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, shown);
    QFETCH(QString, prompt);
    CScriptedPrompts prompts;
    CCustSearch view;
    CGridModel *model = view.m_grid->gridModel();
    model->setCols(1);
    model->setFixedRows(1);
    model->setRows(1);
    model->setText(0, 0, QStringLiteral("旧"));
    view.m_sqlEdit->setPlainText(sql);
    view.m_run->click();
    QVERIFY(view.waitForRun(20000));
    QStringList lines;
    for (int r = 0; r < model->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->cols(); ++c) {
            cells << model->text(r, c);
        }
        lines << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(lines, shown);
    QCOMPARE(prompts.entries().size(), prompt.isEmpty() ? 0 : 1);
    if (!prompt.isEmpty()) {
        const CScriptedPrompts::Entry &box = prompts.entries().at(0);
        QVERIFY2(box.title == prompt || box.text == prompt, qPrintable(box.title + QLatin1Char(':') + box.text));
    }
    QCOMPARE(count(QStringLiteral("select count(*) from zwdwzd")), 3);
    QCOMPARE(view.m_sqlEdit->toPlainText(), sql);
}

void tst_CCustSearch::quotesAreStoredAsTypedAndLoadedBack()
{
    const QString name = QStringLiteral("客户'清单");
    const QString sql = QStringLiteral("select zwdwzd_dwbh from zwdwzd where zwdwzd_dwmc = 'O''Neil 贸易'");
    CScriptedPrompts prompts;
    CCustSearch view;
    view.m_sqlEdit->setPlainText(sql);
    nameWith(prompts, name);
    view.m_save->click();
    QCOMPARE(view.m_sqlEdit->toPlainText(), sql); // the edit keeps the text as typed
    QCOMPARE(text(QStringLiteral("select sqlstring from u_userdefreport where udefname = ?"), {name}), sql);
    QCOMPARE(items(view.m_names), QStringList{name});
    QCOMPARE(view.m_names->currentIndex(), -1);

    view.m_sqlEdit->clear();
    view.m_names->setCurrentIndex(0);
    prompts.answerYes();
    emit view.m_names->activated(0);
    QCOMPARE(view.m_sqlEdit->toPlainText(), sql);
    QCOMPARE(prompts.count(CPrompts::Kind::Question), 1);
    QCOMPARE(prompts.lastText(), QStringLiteral("加载该查询语句吗?"));
    QCOMPARE(prompts.count(CPrompts::Kind::Warning) + prompts.count(CPrompts::Kind::Information), 0);
}

void tst_CCustSearch::overwriteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps the old text") << false;
    QTest::newRow("yes takes the new one") << true;
}

void tst_CCustSearch::overwriteAsksFirst()
{
    QFETCH(bool, yes);
    const QString name = QStringLiteral("客户一览");
    CScriptedPrompts prompts;
    CCustSearch view;
    nameWith(prompts, name);
    view.m_sqlEdit->setPlainText(QStringLiteral("select 1"));
    view.m_save->click();
    view.m_sqlEdit->setPlainText(QStringLiteral("select 2"));
    view.m_names->setCurrentIndex(0);
    prompts.answer(yes ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    view.m_save->click();
    QCOMPARE(prompts.lastText(), QStringLiteral("已存在相同命名的查询，覆盖吗?"));
    QCOMPARE(text(QStringLiteral("select string_agg(sqlstring, '|') from u_userdefreport")),
             yes ? QStringLiteral("select 2") : QStringLiteral("select 1"));
    // the list is read again either way, without a selection
    QCOMPARE(items(view.m_names), QStringList{name});
    QCOMPARE(view.m_names->currentIndex(), -1);
}

void tst_CCustSearch::deleteTakesTheNameSelectedBeforeTheSave()
{
    CSavedQueryService service(m_book.db());
    QVERIFY(service.saveNew(QStringLiteral("甲"), QStringLiteral("select 1")).value);
    QVERIFY(service.saveNew(QStringLiteral("乙"), QStringLiteral("select 2")).value);
    CScriptedPrompts prompts;
    CCustSearch view;
    QCOMPARE(view.m_names->count(), 2);
    view.m_names->setCurrentIndex(view.m_names->findText(QStringLiteral("甲")));
    nameWith(prompts, QStringLiteral("丙"));
    view.m_sqlEdit->setPlainText(QStringLiteral("select 3"));
    view.m_save->click();
    QCOMPARE(view.m_names->currentIndex(), -1);
    prompts.answerYes();
    view.m_delete->click();
    QCOMPARE(prompts.lastText(), QStringLiteral("确定删除方案 '甲' 吗?"));
    QCOMPARE(text(QStringLiteral("select string_agg(udefname, '|' order by sqlstring) from u_userdefreport")),
             QStringLiteral("乙|丙"));
    QCOMPARE(view.m_names->count(), 2);

    // answering No deletes nothing
    prompts.answerNo();
    view.m_delete->click();
    QCOMPARE(count(QStringLiteral("select count(*) from u_userdefreport")), 2);
}

void tst_CCustSearch::namesAreChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << "" << "select 1" << "名称不能为空" << "";
    QTest::newRow("blanks only") << "   " << "select 1" << "名称不能为空" << "";
    QTest::newRow("101 characters") << QString(101, QChar(u'名')) << "select 1" << "名称不能超过100个字符!" << "";
    QTest::newRow("100 characters") << QString(100, QChar(u'名')) << "select 1" << "" << QString(100, QChar(u'名'));
    QTest::newRow("trailing blanks dropped") << "月报 " << "select 1" << "" << "月报";
    QTest::newRow("no statement") << "月报" << " \n " << "查询语句不能为空!" << "";
    QTest::newRow("quote and backslash") << "a'b\\c" << "select 1" << "" << "a'b\\c";
}

void tst_CCustSearch::namesAreChecked()
{
    QFETCH(QString, name);
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    CSavedQueryService service(m_book.db());
    const CResultOf<bool> r = service.saveNew(name, sql);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message);
    QCOMPARE(text(QStringLiteral("select coalesce(string_agg(udefname, '|'), '') from u_userdefreport")), stored);
    if (r.ok) {
        QCOMPARE(service.load(name).value, sql);
        QVERIFY(service.remove(name).ok);
        QCOMPARE(count(QStringLiteral("select count(*) from u_userdefreport")), 0);
    }
}

void tst_CCustSearch::nameDialogWantsAName()
{
    CScriptedPrompts prompts;
    CDefSearchName dialog;
    dialog.setName(QStringLiteral("旧名"));
    QCOMPARE(dialog.m_edit->text(), QStringLiteral("旧名"));
    dialog.m_edit->clear();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("名称不能为空")});
    QVERIFY(dialog.m_strName.isEmpty());
    dialog.m_edit->setText(QStringLiteral("新名"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strName, QStringLiteral("新名"));

    // Cancel in the view ends the save
    CCustSearch view;
    view.m_sqlEdit->setPlainText(QStringLiteral("select 1"));
    nameWith(prompts, QString());
    view.m_save->click();
    QCOMPARE(count(QStringLiteral("select count(*) from u_userdefreport")), 0);
}

void tst_CCustSearch::twoSavesOfOneNameLeaveOneRow()
{
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    first.begin();
    QVERIFY(CSavedQueryService(first).saveNew(QStringLiteral("并发"), QStringLiteral("select 1")).value);
    CResultOf<bool> late;
    const bool waited = LockRace::commitWhileWaiting(first, m_book.db(), [&] {
        late = CSavedQueryService(second).saveNew(QStringLiteral("并发"), QStringLiteral("select 2"));
    });
    QVERIFY(waited);
    QVERIFY(late.ok);
    QVERIFY(!late.value); // the second user is asked whether to overwrite
    QCOMPARE(text(QStringLiteral("select string_agg(sqlstring, '|') from u_userdefreport")), QStringLiteral("select 1"));
}

void tst_CCustSearch::exportWritesTheGrid()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("out"));
    QString proposed;
    QString opened;
    m_app->m_saveFileChooser = [&](const QString &p) {
        proposed = p;
        return target;
    };
    m_app->m_fileOpener = [&](const QString &p) {
        opened = p;
        return true;
    };
    CScriptedPrompts prompts;
    CCustSearch view;
    CGridModel *model = view.m_grid->gridModel();
    model->setCols(2);
    model->setFixedRows(1);
    model->setRows(2);
    model->setText(0, 0, QStringLiteral("编号"));
    model->setText(0, 1, QStringLiteral("名称"));
    model->setText(1, 0, QStringLiteral("K001"));
    model->setText(1, 1, kCustomerA);
    view.m_export->click();
    m_app->m_saveFileChooser = nullptr;
    m_app->m_fileOpener = nullptr;
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("自定义查询导出.xlsx"));
    QCOMPARE(opened, target + QStringLiteral(".xlsx"));
    CXlsxReadBack book;
    QString error;
    QVERIFY2(book.read(opened, &error), qPrintable(error));
    QCOMPARE(book.text(0, 0), QStringLiteral("编号"));
    QCOMPARE(book.text(1, 1), kCustomerA);
    QCOMPARE(prompts.entries().size(), 0);
}

// A slow query runs while the window answers (the text can be edited, the grid waits); Esc stops it
// through the server without a box, and a window closed during a run cancels it and ends its session.
void tst_CCustSearch::runAnswersWhileItGoesAndStopsOnEscape()
{
    CScriptedPrompts prompts;
    const QString reader = m_book.readerParams().user;
    const auto readerSessions = [&] {
        return count(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and usename = ?"),
                     {m_book.name(), reader});
    };
    auto view = std::make_unique<CCustSearch>();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    view->activateWindow();
    CGridModel *model = view->m_grid->gridModel();
    model->setCols(1);
    model->setRows(1);
    model->setText(0, 0, QStringLiteral("旧"));
    view->m_sqlEdit->setPlainText(kSlow);
    view->m_run->click();
    QVERIFY(view->isRunning());
    QVERIFY(!view->m_run->isEnabled());
    QVERIFY(view->m_cancel->isEnabled());
    QVERIFY(!view->m_grid->isEnabled());
    QVERIFY(!view->m_status->text().isEmpty());
    QTest::qWait(300);
    QVERIFY(view->isRunning());
    view->m_sqlEdit->setFocus();
    // typing goes on while the statement runs (QTest types ASCII only; an input method brings the rest)
    QTest::keyClicks(view->m_sqlEdit, QStringLiteral(" -- waiting"));
    view->m_sqlEdit->insertPlainText(QStringLiteral(" 等待中"));
    QVERIFY2(view->m_sqlEdit->toPlainText().contains(QStringLiteral("waiting 等待中")), qPrintable(view->m_sqlEdit->toPlainText()));
    const QString grab = qEnvironmentVariable("QV_GRAB"); // pictures of the walk, when asked for
    if (!grab.isEmpty()) {
        view->grab().save(grab + QStringLiteral("-running.png"));
    }
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(view->m_sqlEdit, Qt::Key_Escape);
    QVERIFY(view->waitForRun(20000));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(view->m_status->text(), QStringLiteral("查询已取消"));
    if (!grab.isEmpty()) {
        view->grab().save(grab + QStringLiteral("-cancelled.png"));
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(model->text(0, 0), QStringLiteral("旧"));
    QVERIFY(view->m_run->isEnabled() && view->m_grid->isEnabled() && !view->m_cancel->isEnabled());

    // the next run is whole again
    view->m_sqlEdit->setPlainText(QStringLiteral("select 42 as n"));
    view->m_run->click();
    QVERIFY(view->waitForRun(20000));
    QCOMPARE(model->text(1, 0), QStringLiteral("42"));

    view->m_sqlEdit->setPlainText(kSlow);
    view->m_run->click();
    QTest::qWait(300);
    QVERIFY(view->isRunning());
    clock.restart();
    view.reset();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(readerSessions(), 0);
}

// ---------------------------------------------------------------- opening balances

void tst_CCustSearch::balanceIsRoundedHalfAwayFromZero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("12.346") << "12.346" << "12.35";
    QTest::newRow("12.345 half up") << "12.345" << "12.35";
    QTest::newRow("-12.345 half away from zero") << "-12.345" << "-12.35";
    QTest::newRow("0.005") << "0.005" << "0.01";
    QTest::newRow("empty is zero") << "" << "0.00";
    QTest::newRow("beyond a double's digits") << "1234567890123456.785" << "1234567890123456.79";
    QTest::newRow("too large for the column") << "9999999999999999.995" << "";
}

void tst_CCustSearch::balanceIsRoundedHalfAwayFromZero()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QList<CCustBalanceService::Row> rows{{0, kCustomerA, typed}};
    const CResult r = CCustBalanceService(m_book.db()).save(rows);
    if (stored.isEmpty()) { // numeric(18,2) holds 16 digits before the point
        QVERIFY(!r.ok);
        QVERIFY(r.failure);
        QVERIFY(r.message.startsWith(QStringLiteral("第1行保存失败: ")));
        QCOMPARE(count(QStringLiteral("select count(*) from s_balancebegin")), 0);
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rows.at(0).balance, stored);
    QCOMPARE(text(QStringLiteral("select 余额::text from s_balancebegin where nid = ?"), {rows.at(0).nid}), stored);
}

void tst_CCustSearch::newRowSavedTwiceIsInsertedOnce()
{
    CCustBalanceService service(m_book.db());
    QList<CCustBalanceService::Row> rows{{0, kCustomerA, QStringLiteral("100")}, {0, QString(), QStringLiteral("5")}};
    QVERIFY(service.save(rows).ok);
    const qint64 nid = rows.at(0).nid;
    QVERIFY(nid > 0);
    QCOMPARE(rows.at(1).nid, 0); // a row without customer is skipped
    rows[0].customer = kCustomerB;
    rows[0].balance = QStringLiteral("200.5");
    QVERIFY(service.save(rows).ok);
    QCOMPARE(rows.at(0).nid, nid);
    QCOMPARE(text(QStringLiteral("select string_agg(nid || ':' || 客户id || ':' || 余额, '|') from s_balancebegin")),
             QStringLiteral("%1:K002:200.50").arg(nid));
    const CResultOf<QList<CCustBalanceService::Row>> loaded = service.load();
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.value.size(), 1);
    QCOMPARE(loaded.value.at(0).customer, kCustomerB);
    QCOMPARE(loaded.value.at(0).balance, QStringLiteral("200.50"));

    // a saved row deleted by another user meanwhile is not written back
    m_book.db().execute(QStringLiteral("delete from s_balancebegin"));
    const CResult gone = service.save(rows);
    QVERIFY(!gone.ok);
    QCOMPARE(gone.message, QStringLiteral("第1行已被其他用户删除,请重新打开!"));
    QCOMPARE(count(QStringLiteral("select count(*) from s_balancebegin")), 0);
}

void tst_CCustSearch::unknownCustomerStopsAtItsRow_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such partner") << "不存在公司" << "5" << "第2行客户「不存在公司」不存在!";
    QTest::newRow("a supplier") << kSupplier << "5" << QStringLiteral("第2行客户「%1」不存在!").arg(kSupplier);
    QTest::newRow("a quote in the name") << "x' or '1'='1" << "5" << "第2行客户「x' or '1'='1」不存在!";
    QTest::newRow("no amount") << kCustomerB << "12元" << "第2行余额「12元」不是有效的金额!";
}

void tst_CCustSearch::unknownCustomerStopsAtItsRow()
{
    QFETCH(QString, customer);
    QFETCH(QString, balance);
    QFETCH(QString, message);
    QList<CCustBalanceService::Row> rows{
        {0, kCustomerA, QStringLiteral("10")}, {0, customer, balance}, {0, kCustomerB, QStringLiteral("7")}};
    int failedRow = -1;
    const CResult r = CCustBalanceService(m_book.db()).save(rows, &failedRow);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(failedRow, 1);
    QVERIFY(rows.at(0).nid > 0);
    QCOMPARE(rows.at(1).nid, 0);
    QCOMPARE(rows.at(2).nid, 0);
    QCOMPARE(text(QStringLiteral("select string_agg(客户id || ':' || 余额, '|') from s_balancebegin")),
             QStringLiteral("K001:10.00"));
}

void tst_CCustSearch::deleteRowTouchesOnlySavedRows()
{
    CCustBalanceService service(m_book.db());
    QList<CCustBalanceService::Row> rows{{0, kCustomerA, QStringLiteral("1")}};
    QVERIFY(service.save(rows).ok);

    CScriptedPrompts prompts;
    CCustBalance dialog;
    QVERIFY(dialog.OnInitDialog());
    CGridModel *model = dialog.m_grid->gridModel();
    QCOMPARE(model->rows(), 2);
    dialog.m_addRow->click();
    QCOMPARE(model->rows(), 3);
    QCOMPARE(model->row(), 2);
    model->setText(2, CCustBalance::ColCustomer, kCustomerB);

    prompts.answerNo();
    dialog.m_deleteRow->click();
    QCOMPARE(model->rows(), 3);
    prompts.answerYes();
    dialog.m_deleteRow->click(); // the unsaved row: only the grid loses it
    QCOMPARE(prompts.lastText(), QStringLiteral("确定要删除吗?"));
    QCOMPARE(model->rows(), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from s_balancebegin")), 1);

    model->setRow(1);
    prompts.answerYes();
    dialog.m_deleteRow->click();
    QCOMPARE(model->rows(), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from s_balancebegin")), 0);
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 0);
}

void tst_CCustSearch::dialogPicksSavesAndReloads()
{
    CScriptedPrompts prompts;
    prompts.setDialogHandler([](QDialog *d) {
        auto *picker = qobject_cast<CChooseSupply *>(d);
        if (!picker) {
            return int(QDialog::Rejected);
        }
        picker->m_strPartnerCode = QStringLiteral("K002");
        picker->m_strPartnerName = kCustomerB;
        return int(QDialog::Accepted);
    });
    CCustBalance dialog;
    QVERIFY(dialog.OnInitDialog());
    QVERIFY(dialog.windowState() & Qt::WindowMaximized);
    QCOMPARE(dialog.m_title->font().pixelSize(), 19);
    QVERIFY(dialog.m_title->font().bold());
    CGridModel *model = dialog.m_grid->gridModel();
    dialog.m_addRow->click();
    emit dialog.m_grid->cellButtonClicked(1, CCustBalance::ColCustomer);
    QCOMPARE(model->text(1, CCustBalance::ColCustomer), kCustomerB);
    model->setText(1, CCustBalance::ColBalance, QStringLiteral("12.345"));
    dialog.m_save->click();
    QCOMPARE(prompts.lastText(), QStringLiteral("保存成功!"));
    QVERIFY(model->text(1, CCustBalance::ColNid).toLongLong() > 0);
    QCOMPARE(model->text(1, CCustBalance::ColBalance), QStringLiteral("12.35"));

    // a second save updates the same row; a new dialog reads it back
    dialog.m_save->click();
    QCOMPARE(count(QStringLiteral("select count(*) from s_balancebegin")), 1);
    CCustBalance again;
    QVERIFY(again.OnInitDialog());
    QCOMPARE(again.m_grid->gridModel()->rows(), 2);
    QCOMPARE(again.m_grid->gridModel()->text(1, CCustBalance::ColCustomer), kCustomerB);
    QCOMPARE(again.m_grid->gridModel()->text(1, CCustBalance::ColBalance), QStringLiteral("12.35"));

    // a refused row becomes the current one; the rows before it show their keys
    again.m_addRow->click();
    again.m_addRow->click();
    CGridModel *grid = again.m_grid->gridModel();
    grid->setText(2, CCustBalance::ColCustomer, kCustomerA);
    grid->setText(3, CCustBalance::ColCustomer, QStringLiteral("无名氏"));
    grid->setRow(1);
    again.m_save->click();
    QCOMPARE(prompts.lastText(), QStringLiteral("第3行客户「无名氏」不存在!"));
    QCOMPARE(grid->row(), 3);
    QVERIFY(grid->text(2, CCustBalance::ColNid).toLongLong() > 0);
    QCOMPARE(count(QStringLiteral("select count(*) from s_balancebegin")), 2);
}

QTEST_MAIN(tst_CCustSearch)
#include "tst_CCustSearch.moc"
