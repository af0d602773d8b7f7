#include "CBaseItemtype.h"
#include "CBaseSubTypeMod.h"
#include "CDatabase.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// What the dialog told the user, without the dialog itself.
QList<CScriptedPrompts::Entry> messages(const CScriptedPrompts &prompts)
{
    QList<CScriptedPrompts::Entry> out;
    for (const CScriptedPrompts::Entry &e : prompts.entries()) {
        if (e.kind != CPrompts::Kind::Dialog) {
            out << e;
        }
    }
    return out;
}
} // namespace

// The two category dialogs, driven as a user would through the scripted prompts: what they show
// on opening, a save, and a refusal that leaves the dialog open with what was typed.
class tst_CBaseItemtype : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void itemtypeOpensAndSaves_data();
    void itemtypeOpensAndSaves();
    void itemtypeRefusalKeepsTheDialogOpen();
    void subTypeModShowsTheParentAndSaves();
    void subTypeModRefusalsKeepTheDialogOpen_data();
    void subTypeModRefusalsKeepTheDialogOpen();

private:
    QString categories();

    CTestBook m_book;
};

void tst_CBaseItemtype::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_catdialog"));
}

void tst_CBaseItemtype::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from lswlzd; delete from lswllb;
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料'), ('0101', '钢材'), ('02', '半成品');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_lbbh) values ('M1', '轴', '02');
)"));
}

QString tst_CBaseItemtype::categories()
{
    return m_book.db()
        .scalar(QStringLiteral("select string_agg(lswllb_bh || ':' || lswllb_mc, ',' order by lswllb_bh) from lswllb"))
        .toString();
}

void tst_CBaseItemtype::itemtypeOpensAndSaves_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("code");    // handed to the dialog
    QTest::addColumn<QString>("caption"); // on opening
    QTest::addColumn<bool>("codeEnabled");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("typedCode");
    QTest::addColumn<QString>("after");
    QTest::newRow("new") << "1"
                         << ""
                         << "物料类别新增" << true << ""
                         << "03"
                         << "01:原材料,0101:钢材,02:半成品,03:新名";
    QTest::newRow("rename") << "2"
                            << "0101"
                            << "物料类别修改" << false << "钢材"
                            << ""
                            << "01:原材料,0101:新名,02:半成品";
}

void tst_CBaseItemtype::itemtypeOpensAndSaves()
{
    QFETCH(QString, mode);
    QFETCH(QString, code);
    QFETCH(QString, caption);
    QFETCH(bool, codeEnabled);
    QFETCH(QString, shownName);
    QFETCH(QString, typedCode);
    QFETCH(QString, after);

    CScriptedPrompts prompts;
    QString seenCaption;
    QString seenCode;
    QString seenName;
    bool seenEnabled = false;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseItemtype *>(d);
        seenCaption = dialog->windowTitle();
        seenCode = dialog->m_code->text();
        seenName = dialog->m_name->text();
        seenEnabled = dialog->m_code->isEnabled();
        if (codeEnabled) {
            dialog->m_code->setText(typedCode);
        }
        dialog->m_name->setText(QStringLiteral("新名"));
        dialog->m_ok->click();
        return dialog->result();
    });
    CBaseItemtype dialog;
    dialog.setDatabase(&m_book.db());
    dialog.m_strTable = QStringLiteral("LSWLLB");
    dialog.m_strKind = QStringLiteral("物料类别");
    dialog.m_strMode = mode;
    dialog.m_strCode = code;
    QCOMPARE(dialog.Run(), int(QDialog::Accepted));
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenCode, code);
    QCOMPARE(seenName, shownName);
    QCOMPARE(seenEnabled, codeEnabled);
    QVERIFY(messages(prompts).isEmpty());
    QCOMPARE(categories(), after);
}

void tst_CBaseItemtype::itemtypeRefusalKeepsTheDialogOpen()
{
    CScriptedPrompts prompts;
    bool stayedOpen = false;
    QString keptCode;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseItemtype *>(d);
        dialog->m_code->setText(QStringLiteral("01"));
        dialog->m_name->setText(QStringLiteral("O'Brien"));
        dialog->m_ok->click();
        stayedOpen = dialog->result() != QDialog::Accepted;
        keptCode = dialog->m_code->text();
        dialog->m_code->setText(QStringLiteral("04"));
        dialog->m_ok->click();
        return dialog->result();
    });
    CBaseItemtype dialog;
    dialog.setDatabase(&m_book.db());
    dialog.m_strTable = QStringLiteral("LSWLLB");
    dialog.m_strKind = QStringLiteral("物料类别");
    dialog.m_strMode = QStringLiteral("1");
    QCOMPARE(dialog.Run(), int(QDialog::Accepted));
    QVERIFY(stayedOpen);
    QCOMPARE(keptCode, QStringLiteral("01"));
    const QList<CScriptedPrompts::Entry> told = messages(prompts);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).kind, CPrompts::Kind::Information);
    QCOMPARE(told.at(0).title, QStringLiteral("提示"));
    QCOMPARE(told.at(0).text, QStringLiteral("编号01重复!"));
    QCOMPARE(categories(), QStringLiteral("01:原材料,0101:钢材,02:半成品,04:O'Brien"));
}

void tst_CBaseItemtype::subTypeModShowsTheParentAndSaves()
{
    CScriptedPrompts prompts;
    QString caption;
    QString shownParent;
    bool parentEnabled = true;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseSubTypeMod *>(d);
        caption = dialog->windowTitle();
        shownParent = dialog->m_parent->currentText();
        parentEnabled = dialog->m_parent->isEnabled();
        dialog->m_code->setText(QStringLiteral("0102"));
        dialog->m_name->setText(QStringLiteral("华为(深圳) 件"));
        dialog->m_ok->click();
        return dialog->result();
    });
    CBaseSubTypeMod dialog;
    dialog.setDatabase(&m_book.db());
    dialog.m_strKind = QStringLiteral("物料类别");
    dialog.m_strParent = QStringLiteral("01");
    QCOMPARE(dialog.Run(), int(QDialog::Accepted));
    QCOMPARE(caption, QStringLiteral("增加下级"));
    QCOMPARE(shownParent, QStringLiteral("01"));
    QVERIFY(!parentEnabled);
    QVERIFY(messages(prompts).isEmpty());
    QCOMPARE(categories(), QStringLiteral("01:原材料,0101:钢材,0102:华为(深圳)件,02:半成品"));
}

void tst_CBaseItemtype::subTypeModRefusalsKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("prefix") << "01"
                            << "0201"
                            << "提示"
                            << "子类编号应以 '01' 起始,例如 '0101'";
    QTest::newRow("items under the parent") << "02"
                                            << "0201"
                                            << "警告"
                                            << "该类中已存在明细,无法新增下级!";
}

void tst_CBaseItemtype::subTypeModRefusalsKeepTheDialogOpen()
{
    QFETCH(QString, parent);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, text);
    CScriptedPrompts prompts;
    QString keptName;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseSubTypeMod *>(d);
        dialog->m_code->setText(code);
        dialog->m_name->setText(QStringLiteral("板材"));
        dialog->m_ok->click();
        keptName = dialog->m_name->text();
        return dialog->result();
    });
    CBaseSubTypeMod dialog;
    dialog.setDatabase(&m_book.db());
    dialog.m_strKind = QStringLiteral("物料类别");
    dialog.m_strParent = parent;
    QVERIFY(dialog.Run() != QDialog::Accepted);
    QCOMPARE(keptName, QStringLiteral("板材"));
    const QList<CScriptedPrompts::Entry> told = messages(prompts);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).kind, title == QStringLiteral("警告") ? CPrompts::Kind::Warning : CPrompts::Kind::Information);
    QCOMPARE(told.at(0).title, title);
    QCOMPARE(told.at(0).text, text);
    QCOMPARE(categories(), QStringLiteral("01:原材料,0101:钢材,02:半成品"));
}

QTEST_MAIN(tst_CBaseItemtype)
#include "tst_CBaseItemtype.moc"
