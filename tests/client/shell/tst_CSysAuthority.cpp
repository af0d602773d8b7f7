#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CRightsService.h"
#include "CScriptedPrompts.h"
#include "CSysAuthority.h"
#include "ShellTestBook.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

// The users-and-rights editor on a real book, driven as a user drives it.
class tst_CSysAuthority : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithTheLastUsersMarks();
    void checkingAGroupSetsItsSubtree();
    void checksAreIgnoredWhileAdding();
    void aCheckOnAVanishedNodeIsRefused();
    void addSaveAndCancel();
    void deleteUser();
    void clearPassword_data();
    void clearPassword();

private:
    CDatabase &db() { return m_book.book.db(); }
    int idOf(const QString &code)
    {
        return db().scalar(QStringLiteral("select syswspace_id from syswspace where syswspace_bh = ?"), {code}).toInt();
    }
    std::unique_ptr<CSysAuthority> open()
    {
        auto view = std::make_unique<CSysAuthority>(CFormContext());
        view->resize(900, 600);
        view->show();
        return view;
    }
    // the user's current row by code, as a click on it picks it
    void clickUser(CSysAuthority &view, const QString &code)
    {
        CGridModel *model = view.grid()->gridModel();
        const int row = model->findRow(code, 1, 0, true, true);
        QVERIFY(row > 0);
        const QRect cell = view.grid()->visualRect(model->index(row, 1));
        QTest::mouseClick(view.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(view.currentUser(), code);
    }
    int grantedUnder(const QString &user, const QString &code)
    {
        return db()
            .scalar(QStringLiteral("select count(*) from syswspace where %1 <> 0 and "
                                   "starts_with(syswspace_bh, ?)")
                        .arg(user),
                    {code})
            .toInt();
    }

    ShellTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CSysAuthority::init()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("sysauth"));
    m_app = std::make_unique<CQVSoftApp>();
    m_book.logOn(*m_app, QStringLiteral("admin"));
}

void tst_CSysAuthority::cleanup()
{
    m_app.reset();
    m_book.book.drop();
}

void tst_CSysAuthority::opensWithTheLastUsersMarks()
{
    CScriptedPrompts prompts;
    db().execute(QStringLiteral("update syswspace set u1 = 0 where syswspace_bh = '000203'"));
    db().execute(QStringLiteral("update syswspace set admin = 0 where syswspace_bh = '000201'"));
    auto view = open();
    QCOMPARE(view->windowTitle(), QStringLiteral("用户及权限设置"));
    const CGridModel *model = view->grid()->gridModel();
    QCOMPARE(model->text(0, 0), QStringLiteral("用户编号"));
    QCOMPARE(model->text(0, 1), QStringLiteral("姓名"));
    QCOMPARE(view->currentUser(), QStringLiteral("u1"));

    const int rows = db().scalar(QStringLiteral("select count(*) from syswspace")).toInt();
    int items = 0;
    for (QTreeWidgetItemIterator it(view->tree()); *it; ++it) {
        ++items;
    }
    QCOMPARE(items, rows);
    const int form = idOf(QStringLiteral("000203"));
    QCOMPARE(view->itemOf(form)->text(0), QStringLiteral("采购入库单(%1)").arg(form));
    QCOMPARE(view->itemOf(form)->parent(), view->itemOf(idOf(QStringLiteral("0002"))));
    QCOMPARE(view->itemOf(form)->checkState(0), Qt::Unchecked);
    QCOMPARE(view->itemOf(idOf(QStringLiteral("000201")))->checkState(0), Qt::Checked);
    // a rights key with a line feed reads with a blank
    const QString reversal = db().scalar(QStringLiteral("select syswspace_id || '|' || syswspace_mc from syswspace "
                                                        "where strpos(syswspace_mc, E'\\n') > 0 limit 1"))
                                 .toString();
    QVERIFY(!reversal.isEmpty());
    const int reversalId = reversal.section('|', 0, 0).toInt();
    QCOMPARE(view->itemOf(reversalId)->text(0),
             QStringLiteral("%1(%2)").arg(reversal.section('|', 1).replace('\n', ' ')).arg(reversalId));

    clickUser(*view, QStringLiteral("admin"));
    QCOMPARE(view->itemOf(form)->checkState(0), Qt::Checked);
    QCOMPARE(view->itemOf(idOf(QStringLiteral("000201")))->checkState(0), Qt::Unchecked);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CSysAuthority::checkingAGroupSetsItsSubtree()
{
    CScriptedPrompts prompts;
    db().execute(QStringLiteral("update syswspace set u1 = 0 where starts_with(syswspace_bh, '0002')"));
    auto view = open();
    QCOMPARE(view->currentUser(), QStringLiteral("u1"));
    const int subtree =
        db().scalar(QStringLiteral("select count(*) from syswspace where starts_with(syswspace_bh, '0002')")).toInt();
    QTreeWidgetItem *group = view->itemOf(idOf(QStringLiteral("0002")));
    const int before = db().scalar(QStringLiteral("select count(*) from syswspace where u1 <> 0")).toInt();

    group->setCheckState(0, Qt::Checked); // as the user's click on the box
    QCOMPARE(grantedUnder(QStringLiteral("u1"), QStringLiteral("0002")), subtree);
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from syswspace where u1 <> 0")).toInt(), before + subtree);
    // rights-only rows included, and the tree shows the re-read
    const int auditId = db().scalar(QStringLiteral("select syswspace_id from syswspace where syswspace_mc = "
                                                   "'采购入库单审核'"))
                            .toInt();
    QVERIFY(auditId > 0);
    QCOMPARE(view->itemOf(auditId)->checkState(0), Qt::Checked);

    group->setCheckState(0, Qt::Unchecked);
    QCOMPARE(grantedUnder(QStringLiteral("u1"), QStringLiteral("0002")), 0);
    QCOMPARE(view->itemOf(auditId)->checkState(0), Qt::Unchecked);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CSysAuthority::checksAreIgnoredWhileAdding()
{
    CScriptedPrompts prompts;
    auto view = open();
    view->action(CSysAuthority::AddUser)->trigger();
    CGridModel *model = view->grid()->gridModel();
    const int newRow = model->rows() - 1;
    model->setText(newRow, 0, QStringLiteral("u1")); // another user's code typed
    // the new row cannot be left
    const QRect other = view->grid()->visualRect(model->index(1, 1));
    QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(model->row(), newRow);
    QTreeWidgetItem *group = view->itemOf(idOf(QStringLiteral("0002")));
    QCOMPARE(group->checkState(0), Qt::Checked);
    group->setCheckState(0, Qt::Unchecked);
    QCOMPARE(group->checkState(0), Qt::Checked);
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from syswspace where u1 = 0")).toInt(), 0);
}

void tst_CSysAuthority::aCheckOnAVanishedNodeIsRefused()
{
    CScriptedPrompts prompts;
    db().execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                                "  syswspace_loc, syswspace_jdbz) values ('3010', '临时文件夹', 2, 0, 3, 1)"));
    const int id = idOf(QStringLiteral("3010"));
    auto view = open();
    QTreeWidgetItem *folder = view->itemOf(id);
    QCOMPARE(folder->checkState(0), Qt::Unchecked);
    CDatabase other(m_book.book.params());
    other.execute(QStringLiteral("delete from syswspace where syswspace_id = ?"), {id});
    const int before = db().scalar(QStringLiteral("select count(*) from syswspace where u1 <> 0")).toInt();

    folder->setCheckState(0, Qt::Checked);
    QCOMPARE(prompts.lastText(), CRightsService::nodeGoneText());
    QTRY_COMPARE(view->itemOf(id), nullptr); // the tree is read again
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from syswspace where u1 <> 0")).toInt(), before);
}

void tst_CSysAuthority::addSaveAndCancel()
{
    CScriptedPrompts prompts;
    auto view = open();
    CGridModel *model = view->grid()->gridModel();
    const int users = model->rows();
    const auto enabled = [&] {
        QString s;
        for (auto c : {CSysAuthority::Save, CSysAuthority::Cancel, CSysAuthority::AddUser, CSysAuthority::DeleteUser,
                       CSysAuthority::ClearPassword, CSysAuthority::Exit}) {
            s += view->action(c)->isEnabled() ? '1' : '0';
        }
        return s;
    };
    QCOMPARE(enabled(), QStringLiteral("001111"));
    QCOMPARE(view->toolBar()->actions().size(), 6);

    view->action(CSysAuthority::AddUser)->trigger();
    QCOMPARE(view->mode(), CMyFormView::Mode::Adding);
    QCOMPARE(enabled(), QStringLiteral("110001"));
    const int row = model->rows() - 1;
    QCOMPARE(row, users);
    model->setText(row, 0, QStringLiteral("U1"));
    model->setText(row, 1, QStringLiteral("王五"));
    view->action(CSysAuthority::Save)->trigger();
    QCOMPARE(prompts.lastText(), CRightsService::duplicateText());
    QCOMPARE(view->mode(), CMyFormView::Mode::Adding); // the typed row stays to be mended
    model->setText(row, 0, QStringLiteral("w#1"));
    view->action(CSysAuthority::Save)->trigger();
    QCOMPARE(prompts.lastText(), QStringLiteral("含有非法字符!"));

    model->setText(row, 0, QStringLiteral("w1"));
    view->action(CSysAuthority::Save)->trigger();
    QCOMPARE(prompts.lastText(), CRightsService::addedText());
    QCOMPARE(view->mode(), CMyFormView::Mode::Browsing);
    QCOMPARE(enabled(), QStringLiteral("001111"));
    QCOMPARE(view->currentUser(), QStringLiteral("w1"));
    QCOMPARE(db().scalar(QStringLiteral("select sysyhzd_mc from sysyhzd where sysyhzd_bh = 'w1'")).toString(),
             QStringLiteral("王五"));
    for (QTreeWidgetItemIterator it(view->tree()); *it; ++it) {
        QCOMPARE((*it)->checkState(0), Qt::Unchecked);
    }

    view->action(CSysAuthority::AddUser)->trigger();
    model->setText(model->rows() - 1, 0, QStringLiteral("w2"));
    view->action(CSysAuthority::Cancel)->trigger();
    QCOMPARE(view->mode(), CMyFormView::Mode::Browsing);
    QCOMPARE(model->rows(), users + 1);
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from sysyhzd")).toInt(), 3);
}

void tst_CSysAuthority::deleteUser()
{
    CScriptedPrompts prompts;
    QVERIFY(CRightsService(db()).addUser(QStringLiteral("w2"), QStringLiteral("赵六")).ok);
    auto view = open();
    QCOMPARE(view->currentUser(), QStringLiteral("w2"));

    prompts.answerNo();
    view->action(CSysAuthority::DeleteUser)->trigger();
    QCOMPARE(prompts.lastText(), QStringLiteral("确定要删除用户 '赵六'吗"));
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from sysyhzd")).toInt(), 3);

    prompts.answerYes();
    view->action(CSysAuthority::DeleteUser)->trigger();
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from sysyhzd where sysyhzd_bh = 'w2'")).toInt(), 0);
    QCOMPARE(view->grid()->gridModel()->findRow(QStringLiteral("w2"), 1, 0, true, true), -1);

    clickUser(*view, QStringLiteral("admin"));
    prompts.clear();
    view->action(CSysAuthority::DeleteUser)->trigger();
    QCOMPARE(prompts.texts(), QStringList{CRightsService::superUserText()});
}

void tst_CSysAuthority::clearPassword_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("selected user") << true;
    QTest::newRow("no user row") << false;
}

void tst_CSysAuthority::clearPassword()
{
    QFETCH(bool, selected);
    CScriptedPrompts prompts;
    for (const char *user : {"admin", "u1"}) {
        db().execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = ?"),
                     {CQVSoftApp::ShiftTextBack(QByteArrayLiteral("pw")), QString::fromLatin1(user)});
    }
    auto view = open();
    if (!selected) {
        view->grid()->gridModel()->setRow(0); // the caption row: no user
    }
    prompts.answerYes();
    view->action(CSysAuthority::ClearPassword)->trigger();
    QCOMPARE(prompts.lastText(),
             selected ? QStringLiteral("用户密码已清空!下次登录时生效。") : QStringLiteral("没有选中的用户"));
    QCOMPARE(db().scalar(QStringLiteral("select string_agg(sysyhzd_bh, ',' order by sysyhzd_bh) from sysyhzd "
                                        "where sysyhzd_psw is null"))
                 .toString(),
             selected ? QStringLiteral("u1") : QString());
}

QTEST_MAIN(tst_CSysAuthority)
#include "tst_CSysAuthority.moc"
