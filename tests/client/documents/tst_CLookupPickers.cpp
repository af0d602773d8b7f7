#include "CBaseItem.h"
#include "CBaseItemMod.h"
#include "CBaseItemTree.h"
#include "CChooseDate.h"
#include "CChooseSupply.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDocumentPickers.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {
// The data lines of a picker's list as "code name".
QStringList gridLines(const CGridModel *g, const QString &codeCaption, const QString &nameCaption)
{
    QStringList lines;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        if (!g->text(r, g->findCol(codeCaption)).isEmpty()) {
            lines << g->text(r, g->findCol(codeCaption)) + QLatin1Char(' ') + g->text(r, g->findCol(nameCaption));
        }
    }
    return lines;
}

// The items of a tree picker, depth-first, each indented by two blanks per level.
void treeLines(QTreeWidgetItem *item, int depth, QStringList &lines)
{
    lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i) {
        treeLines(item->child(i), depth + 1, lines);
    }
}
QStringList treeLines(const QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        treeLines(tree->topLevelItem(i), 0, lines);
    }
    return lines;
}
QTreeWidgetItem *findItem(const QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void pressEnter(QDialog *dialog)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog, &enter);
}
} // namespace

// The partner picker and the code/name lookup pickers on a real book, driven through the
// registered pickers as the entry edits and document grids open them.
class tst_CLookupPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void partnerPicker_data();
    void partnerPicker();
    void itemPicker_data();
    void itemPicker();
    void listPicker_data();
    void listPicker();
    void entryEditOpensRegisteredPicker();
    void lookupNamesAreUnique();
    void itemMaintenance_data();
    void itemMaintenance();
    void chooseDate_data();
    void chooseDate();
    void keys_data();
    void keys();

private:
    QString filterOf(const QString &lookupCode);
    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    CDocumentPickers m_pickers;
};

void tst_CLookupPickers::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("lookpick"));
    m_book.db().executeScript(QStringLiteral(R"(
insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供应商'), ('0101', '钢材'), ('02', '客户');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh) values
    ('S01', '华南五金', '01', '01'), ('S02', 'O''Brien Steel', '0101', '01'), ('C01', '深圳创新', '02', '02');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('02', '成品仓'), ('01', '原料仓');
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('R', 'YS', '红色'), ('B', 'YS', '蓝色'), ('L', 'CC', '大号');
-- a tree lookup of the test's own; 0301 has no parent and stays out
create table tst_unit (tst_unit_bh varchar(20) primary key, tst_unit_mc varchar(40) not null);
create table tst_area (tst_area_bh varchar(20) primary key, tst_area_mc varchar(40) not null);
insert into tst_area values ('01', '华东'), ('0101', '上海'), ('0102', '杭州'), ('010201', '西湖'),
    ('02', '华南'), ('0201', '广州'), ('0301', '孤立');
insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_filter, iojcbdzd_sxxs)
values (101, 'TUBZ', '测试单位', 'TST_UNIT', 'TST_UNIT_BH', 'TST_UNIT_MC', '', 0),
       (100, 'DQBZ', '地区', 'TST_AREA', 'TST_AREA_BH', 'TST_AREA_MC', ' and tst_area_bh <> ''0201''', 1);
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
}

void tst_CLookupPickers::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

QString tst_CLookupPickers::filterOf(const QString &lookupCode)
{
    return m_book.db()
        .scalar(QStringLiteral("select iojcbdzd_filter from iojcbdzd where iojcbdzd_bzbh = ?"), {lookupCode})
        .toString();
}

void tst_CLookupPickers::partnerPicker_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("category"); // item text of the tree to choose, or "" to search
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("byEnter"); // Enter on the first line instead of a double click
    QTest::addColumn<QString>("picked");

    QTest::newRow("category with its sub-category")
        << "DWBZ"
        << "01 供应商"
        << "" << QStringList{"S01 华南五金", "S02 O'Brien Steel"} << false << "华南五金";
    QTest::newRow("sub-category") << "DWBZ"
                                  << "0101 钢材"
                                  << "" << QStringList{"S02 O'Brien Steel"} << true << "O'Brien Steel";
    QTest::newRow("category outside the filter") << "KHBZ"
                                                 << "01 供应商"
                                                 << "" << QStringList{} << true << "";
    QTest::newRow("apostrophe, any case") << "GYSBZ"
                                          << ""
                                          << "o'brien" << QStringList{"S02 O'Brien Steel"} << true << "O'Brien Steel";
    QTest::newRow("code only") << "DWBZ"
                               << ""
                               << "c0" << QStringList{"C01 深圳创新"} << false << "深圳创新";
    QTest::newRow("search outside the filter") << "KHBZ"
                                               << ""
                                               << "华南" << QStringList{} << true << "";
    QTest::newRow("SQL words stay text") << "DWBZ"
                                         << ""
                                         << "' or 1=1 --" << QStringList{} << true << "";
}

void tst_CLookupPickers::partnerPicker()
{
    QFETCH(QString, lookup);
    QFETCH(QString, category);
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    QFETCH(bool, byEnter);
    QFETCH(QString, picked);

    CScriptedPrompts prompts;
    QStringList seen;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CChooseSupply *>(d);
        if (!dialog) {
            return 0;
        }
        const QStringList roots = treeLines(dialog->m_tree);
        if (roots != QStringList{"01 供应商", "  0101 钢材", "02 客户"}) {
            qWarning() << roots;
            return 0;
        }
        if (!category.isEmpty()) {
            dialog->m_tree->setCurrentItem(findItem(dialog->m_tree, category));
        } else {
            dialog->m_search->setText(search);
        }
        CGridModel *g = dialog->m_grid->gridModel();
        seen = gridLines(g, QStringLiteral("往来户编号"), QStringLiteral("名称"));
        if (byEnter) {
            g->setRow(g->fixedRows());
            pressEnter(dialog);
        } else if (!seen.isEmpty()) {
            dialog->ChoosePartner(g->fixedRows());
        }
        return dialog->result();
    });
    const std::optional<QString> result = m_pickers.openPartnerPicker(filterOf(lookup), nullptr);
    QCOMPARE(seen, listed);
    QCOMPARE(result.has_value(), !picked.isEmpty());
    QCOMPARE(result.value_or(QString()), picked);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
}

void tst_CLookupPickers::itemPicker_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("choose"); // item text double-clicked; "" presses Enter on the current item
    QTest::addColumn<QString>("picked"); // "" for a cancelled picker
    QTest::addColumn<QString>("message");

    QTest::newRow("warehouse from the flat list") << "CKBZ" << false << ""
                                                  << "" << QStringList{"01 原料仓", "02 成品仓"} << "02 成品仓"
                                                  << "成品仓"
                                                  << "";
    QTest::newRow("flat search, Enter on the line") << "CKBZ" << false << ""
                                                    << "成品" << QStringList{"02 成品仓"} << ""
                                                    << "成品仓"
                                                    << "";
    QTest::newRow("flat search finding nothing, Enter") << "CKBZ" << false << ""
                                                        << "无此仓" << QStringList{} << ""
                                                        << ""
                                                        << "";
    QTest::newRow("tree by code length, filter applied")
        << "DQBZ" << true << ""
        << "" << QStringList{"01 华东", "  0101 上海", "  0102 杭州", "    010201 西湖", "02 华南"} << "0101 上海"
        << "上海"
        << "";
    QTest::newRow("tree search keeps every category")
        << "DQBZ" << true << ""
        << "西" << QStringList{"01 华东", "  0102 杭州", "    010201 西湖"} << "010201 西湖"
        << "西湖"
        << "";
    QTest::newRow("a category is no choice")
        << "DQBZ" << true << ""
        << "" << QStringList{"01 华东", "  0101 上海", "  0102 杭州", "    010201 西湖", "02 华南"} << "0102 杭州"
        << ""
        << "请选择一项底层节点!";
    QTest::newRow("feature items of one class") << "MBBZ" << false << " and LSMB_LBBH='YS'"
                                                << "" << QStringList{"B 蓝色", "R 红色"} << "R 红色"
                                                << "红色"
                                                << "";
}

void tst_CLookupPickers::itemPicker()
{
    QFETCH(QString, lookup);
    QFETCH(bool, tree);
    QFETCH(QString, condition);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    QFETCH(QString, choose);
    QFETCH(QString, picked);
    QFETCH(QString, message);

    CScriptedPrompts prompts;
    QStringList seen;
    QString code;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseItemTree *>(d);
        if (!dialog) {
            return 0;
        }
        dialog->m_search->setText(search);
        seen = treeLines(dialog->m_tree);
        if (choose.isEmpty()) {
            pressEnter(dialog);
        } else {
            dialog->ChooseItem(findItem(dialog->m_tree, choose));
        }
        code = dialog->m_strResultCode;
        return dialog->result();
    });
    const std::optional<QString> result = m_pickers.openItemPickerWhere(lookup, tree, condition, nullptr);
    QCOMPARE(seen, shown);
    QCOMPARE(result.value_or(QString()), picked);
    QCOMPARE(result.has_value(), !picked.isEmpty());
    if (result) {
        QVERIFY(choose.isEmpty() || choose == code + QLatin1Char(' ') + picked);
    }
    QCOMPARE(prompts.lastText(), message);
}

void tst_CLookupPickers::listPicker_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("picked"); // "code name" of the first line; "" for cancelled

    QTest::newRow("by name") << ""
                             << "仓库信息"
                             << "" << false << QStringList{"01 原料仓", "02 成品仓"} << "01 原料仓";
    QTest::newRow("by code, caller condition")
        << "CKBZ"
        << ""
        << " and LSCKZD_BH = '02'" << false << QStringList{"02 成品仓"} << "02 成品仓";
    QTest::newRow("cancelled") << "CKBZ"
                               << ""
                               << "" << true << QStringList{"01 原料仓", "02 成品仓"} << "";
    QTest::newRow("no definition") << ""
                                   << "无此项"
                                   << "" << false << QStringList{} << "";
}

void tst_CLookupPickers::listPicker()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, condition);
    QFETCH(bool, cancel);
    QFETCH(QStringList, listed);
    QFETCH(QString, picked);

    CScriptedPrompts prompts;
    QStringList seen;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseItem *>(d);
        if (!dialog) {
            return 0;
        }
        seen = gridLines(dialog->m_grid->gridModel(), QStringLiteral("编号"), QStringLiteral("名称"));
        if (cancel) {
            return 0;
        }
        dialog->m_grid->gridModel()->setRow(1);
        dialog->m_select->trigger();
        return dialog->result();
    });
    CBaseItem dialog;
    dialog.m_strLookupCode = code;
    dialog.m_strLookupName = name;
    dialog.m_strCondition = condition;
    const int result = dialog.Run();
    QCOMPARE(seen, listed);
    QCOMPARE(result == QDialog::Accepted, !picked.isEmpty());
    QCOMPARE(result == QDialog::Accepted ? dialog.m_strResultCode + QLatin1Char(' ') + dialog.m_strResult : QString(),
             picked);
    QCOMPARE(dialog.windowTitle(), name);
}

void tst_CLookupPickers::entryEditOpensRegisteredPicker()
{
    CDocumentPickers::install();
    const auto restore = qScopeGuard([] { CEntryPickers::setInstance(nullptr); });
    CScriptedPrompts prompts;
    prompts.setDialogHandler([](QDialog *d) {
        if (auto *dialog = qobject_cast<CChooseSupply *>(d)) {
            dialog->m_search->setText(QStringLiteral("S0"));
            dialog->m_grid->gridModel()->setRow(1);
            pressEnter(dialog);
        }
        return d->result();
    });
    CDataEdit partner;
    partner.SetEditMode(CDataEdit::ModeLookup);
    partner.SetLookupCode(QStringLiteral("GYSBZ"));
    partner.setText(QStringLiteral("旧值"));
    QTest::mouseClick(&partner, Qt::RightButton);
    QCOMPARE(partner.text(), QStringLiteral("华南五金"));

    // a cancelled picker leaves the field as it was
    prompts.setDialogHandler([](QDialog *) { return 0; });
    QTest::mouseClick(&partner, Qt::RightButton);
    QCOMPARE(partner.text(), QStringLiteral("华南五金"));
}

void tst_CLookupPickers::lookupNamesAreUnique()
{
    // the list picker finds these definitions by name
    CRecordset rs =
        m_book.db().query(QStringLiteral("select iojcbdzd_mc, count(*) from iojcbdzd "
                                         "where iojcbdzd_mc in ('仓库信息', '部门信息', '职员信息', '码表') "
                                         "group by iojcbdzd_mc"));
    QCOMPARE(rs.size(), 4);
    while (rs.next()) {
        QCOMPARE(rs.text(1), QStringLiteral("1"));
    }
}

void tst_CLookupPickers::itemMaintenance_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("oldCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows"); // the table afterwards, which the grid shows too

    QTest::newRow("new") << "1"
                         << ""
                         << "3"
                         << "桶"
                         << "" << QStringList{"1 个", "2 箱", "3 桶"};
    QTest::newRow("new with a taken code") << "1"
                                           << ""
                                           << "1"
                                           << "桶"
                                           << "编号不能重复!" << QStringList{"1 个", "2 箱"};
    QTest::newRow("empty name") << "1"
                                << ""
                                << "3"
                                << " "
                                << "编号或名称不能为空" << QStringList{"1 个", "2 箱"};
    QTest::newRow("modify code and name") << "2"
                                          << "2"
                                          << "4"
                                          << "大箱"
                                          << "" << QStringList{"1 个", "4 大箱"};
    QTest::newRow("modify name only, apostrophe") << "2"
                                                  << "1"
                                                  << "1"
                                                  << "O'个"
                                                  << "" << QStringList{"1 O'个", "2 箱"};
    QTest::newRow("modify to a taken code") << "2"
                                            << "2"
                                            << "1"
                                            << "箱"
                                            << "编号不能重复!" << QStringList{"1 个", "2 箱"};
}

void tst_CLookupPickers::itemMaintenance()
{
    QFETCH(QString, mode);
    QFETCH(QString, oldCode);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);

    m_book.db().executeScript(
        QStringLiteral("delete from tst_unit; insert into tst_unit values ('1', '个'), ('2', '箱');"));
    CBaseItem list;
    list.m_strLookupCode = QStringLiteral("TUBZ");
    QVERIFY(list.LoadList());
    CGridModel *grid = list.m_grid->gridModel();
    grid->setRow(oldCode == QLatin1String("2") ? 2 : 1);

    CScriptedPrompts prompts;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CBaseItemMod *>(d);
        if (!dialog) {
            return 0;
        }
        if (mode == QLatin1String("1")) {
            dialog->m_code->setText(code);
        } else if (dialog->m_code->isEnabled() || dialog->m_code->text() != oldCode) {
            return 0;
        } else {
            dialog->m_code->setText(code); // the program may change it, the user cannot
        }
        dialog->m_name->setText(name);
        dialog->m_ok->click();
        return dialog->result();
    });
    CBaseItemMod dialog;
    dialog.m_definition = CLookupPickService::definitionByCode(m_book.db(), QStringLiteral("TUBZ"));
    dialog.m_strMode = mode;
    dialog.m_strOldCode = oldCode;
    dialog.m_pGrid = grid;
    const int result = dialog.Run();
    QCOMPARE(result == QDialog::Accepted, message.isEmpty());
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(dialog.windowTitle(),
             mode == QLatin1String("1") ? QStringLiteral("测试单位-新增") : QStringLiteral("测试单位-修改"));

    QStringList stored;
    CRecordset rs =
        m_book.db().query(QStringLiteral("select tst_unit_bh || ' ' || tst_unit_mc from tst_unit order by 1"));
    while (rs.next()) {
        stored << rs.text(0);
    }
    QCOMPARE(stored, rows);
    QStringList shown = gridLines(grid, QStringLiteral("编号"), QStringLiteral("名称"));
    shown.sort();
    QCOMPARE(shown, rows);
}

void tst_CLookupPickers::chooseDate_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QDate>("shown"); // null: today
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("taken");

    QTest::newRow("given date, OK") << "2024-3-5 " << QDate(2024, 3, 5) << true << "2024-03-05";
    QTest::newRow("no date") << "" << QDate() << true << QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QTest::newRow("cancel keeps the text") << "2024-13-40" << QDate() << false << "2024-13-40";
}

void tst_CLookupPickers::chooseDate()
{
    QFETCH(QString, given);
    QFETCH(QDate, shown);
    QFETCH(bool, ok);
    QFETCH(QString, taken);

    CScriptedPrompts prompts;
    QDate seen;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CChooseDate *>(d);
        seen = dialog ? dialog->m_date->date() : QDate();
        if (dialog && ok) {
            dialog->m_ok->click();
        }
        return d->result();
    });
    CChooseDate dialog;
    dialog.m_strDate = given;
    QCOMPARE(dialog.Run() == QDialog::Accepted, ok);
    QCOMPARE(seen, shown.isNull() ? QDate::currentDate() : shown);
    QCOMPARE(dialog.m_strDate, taken);
}

void tst_CLookupPickers::keys_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("line"); // a line to choose, or an empty list
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("picked");

    const int enter = Qt::Key_Return;
    const int escape = Qt::Key_Escape;
    QTest::newRow("partner, Enter on a line") << "partner" << enter << true << "accepted"
                                              << "华南五金";
    QTest::newRow("partner, Enter on no line") << "partner" << enter << false << "open"
                                               << "";
    QTest::newRow("partner, Escape") << "partner" << escape << true << "rejected"
                                     << "";
    QTest::newRow("list, Enter on a line") << "list" << enter << true << "accepted"
                                           << "原料仓";
    QTest::newRow("list, Enter on no line") << "list" << enter << false << "open"
                                            << "";
    QTest::newRow("list, Escape") << "list" << escape << true << "rejected"
                                  << "";
    QTest::newRow("tree, Enter on an item") << "tree" << enter << true << "accepted"
                                            << "原料仓";
    QTest::newRow("tree, Enter on no item") << "tree" << enter << false << "open"
                                            << "";
    QTest::newRow("tree, Escape") << "tree" << escape << true << "rejected"
                                  << "";
}

// Keys pressed where the user's focus is: Enter chooses the current line as a double click does
// and does nothing without one; Escape cancels.
void tst_CLookupPickers::keys()
{
    QFETCH(QString, picker);
    QFETCH(int, key);
    QFETCH(bool, line);
    QFETCH(QString, outcome);
    QFETCH(QString, picked);

    CScriptedPrompts prompts;
    std::unique_ptr<QDialog> dialog;
    QWidget *focus = nullptr;
    std::function<QString()> result;
    if (picker == QLatin1String("partner")) {
        auto *d = new CChooseSupply;
        dialog.reset(d);
        d->FillCategoryTree();
        QVERIFY(d->LoadPartnerColumns());
        if (line) {
            d->m_tree->setCurrentItem(findItem(d->m_tree, QStringLiteral("01 供应商")));
        } else {
            d->m_search->setText(QStringLiteral("无此单位"));
        }
        focus = d->m_grid;
        result = [d] { return d->m_strPartnerName; };
    } else if (picker == QLatin1String("list")) {
        auto *d = new CBaseItem;
        dialog.reset(d);
        d->m_strLookupCode = QStringLiteral("CKBZ");
        d->m_strCondition = line ? QString() : QStringLiteral(" and lsckzd_bh = 'x'");
        QVERIFY(d->LoadList());
        focus = d->m_grid;
        result = [d] { return d->m_strResult; };
    } else {
        auto *d = new CBaseItemTree;
        dialog.reset(d);
        d->m_strLookupCode = QStringLiteral("CKBZ");
        QVERIFY(d->LoadDefinition());
        if (!line) {
            d->m_search->setText(QStringLiteral("无此仓"));
        }
        focus = d->m_tree;
        result = [d] { return d->m_strResultName; };
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    focus->setFocus();
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    QTest::keyClick(focus, Qt::Key(key));
    const QString seen = accepted.count() ? QStringLiteral("accepted")
        : rejected.count()                ? QStringLiteral("rejected")
                                          : QStringLiteral("open");
    QCOMPARE(seen, outcome);
    QCOMPARE(result(), picked);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
}

QTEST_MAIN(tst_CLookupPickers)
#include "tst_CLookupPickers.moc"
