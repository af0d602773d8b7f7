#include "CBaseInput.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The import dialog driven as a user would: choose a kind, read a sheet, correct the grid after
// a refusal, import, and save the grid as a template; file dialogs replaced by given paths.
class tst_CBaseInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void opensEmptyAndAsksForAKindFirst();
    void readCorrectAndImport();
    void unreadableFileLeavesTheGridAlone_data();
    void unreadableFileLeavesTheGridAlone();
    void templateOfTheGridReadsBack();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QString column(const CBaseInput &dialog, const QString &caption);
    int materials();

    CTestBook m_book;
    QTemporaryDir m_dir;
};

void tst_CBaseInput::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_importdlg"));
    m_book.db().executeScript(QStringLiteral("insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个');"));
}

void tst_CBaseInput::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral("delete from lswlzd; insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, "
                                             "lswlzd_dwbh) values ('001', '钢板', '01');"));
}

QString tst_CBaseInput::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
    }
    return path;
}

QString tst_CBaseInput::column(const CBaseInput &dialog, const QString &caption)
{
    const CGridModel *model = dialog.grid()->gridModel();
    const int col = model->findCol(caption);
    QStringList cells;
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        cells << model->text(r, col);
    }
    return cells.join(QLatin1Char(','));
}

int tst_CBaseInput::materials()
{
    return m_book.db().scalar(QStringLiteral("select count(*) from lswlzd")).toInt();
}

void tst_CBaseInput::opensEmptyAndAsksForAKindFirst()
{
    CScriptedPrompts prompts;
    CBaseInput dialog(m_book.db(), {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("基础资料导入"));
    QStringList kinds;
    for (int i = 0; i < dialog.kindBox()->count(); ++i) {
        kinds << dialog.kindBox()->itemText(i);
    }
    QCOMPARE(kinds, (QStringList{"往来户信息", "物料信息", "供应商期初余额", "客户期初余额"}));
    QCOMPARE(dialog.kindBox()->currentIndex(), -1);
    QCOMPARE(dialog.grid()->gridModel()->rows(), dialog.grid()->gridModel()->fixedRows());

    bool asked = false;
    dialog.setPathChooser([&](bool, const QString &) {
        asked = true;
        return QString();
    });
    dialog.button(QStringLiteral("选择文件..."))->click();
    QVERIFY(!asked);
    QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QCOMPARE(prompts.lastText(), QStringLiteral("请先选择导入资料项目!"));
    // without rows the import buttons do nothing
    dialog.button(QStringLiteral("增量导入"))->click();
    QCOMPARE(prompts.entries().size(), 1);
}

void tst_CBaseInput::readCorrectAndImport()
{
    CScriptedPrompts prompts;
    CBaseInput dialog(m_book.db(), {});
    dialog.kindBox()->setCurrentText(QStringLiteral("物料信息"));
    // the stored rows, with 启用 hidden
    QCOMPARE(column(dialog, QStringLiteral("物料编号")), QStringLiteral("001"));
    const CGridModel *model = dialog.grid()->gridModel();
    QVERIFY(model->colHidden(model->findCol(QStringLiteral("启用"))));

    const QString path =
        write(QStringLiteral("m.csv"), "物料编号,物料名称,单位,核算方式\n101,轴承,个,移动平均\n102,螺母,桶,移动平均\n");
    dialog.setPathChooser([&](bool save, const QString &) { return save ? QString() : path; });
    dialog.button(QStringLiteral("选择文件..."))->click();
    QCOMPARE(dialog.pathEdit()->text(), path);
    QCOMPARE(column(dialog, QStringLiteral("物料编号")), QStringLiteral("101,102"));
    QVERIFY(!QGuiApplication::overrideCursor());

    // 增行 then 删行 of that row leaves the sheet's rows
    dialog.button(QStringLiteral("增行"))->click();
    QCOMPARE(model->rows(), model->fixedRows() + 3);
    dialog.grid()->gridModel()->setRow(model->rows() - 1);
    dialog.button(QStringLiteral("删行"))->click();
    QCOMPARE(model->rows(), model->fixedRows() + 2);

    dialog.button(QStringLiteral("增量导入"))->click();
    QCOMPARE(prompts.entries().last().kind, CPrompts::Kind::Warning);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("警告"));
    QCOMPARE(prompts.lastText(), QStringLiteral("第2行[单位]: 包含未定义的内容 \"桶\""));
    QCOMPARE(model->row(), model->fixedRows() + 1);
    QCOMPARE(model->col(), model->findCol(QStringLiteral("单位")));
    QCOMPARE(materials(), 1);
    QCOMPARE(column(dialog, QStringLiteral("物料编号")), QStringLiteral("101,102"));
    QVERIFY(!QGuiApplication::overrideCursor());

    // corrected in the grid, the rows go in and the grid empties
    dialog.grid()->gridModel()->setText(model->fixedRows() + 1, model->findCol(QStringLiteral("单位")),
                                        QStringLiteral("个"));
    dialog.button(QStringLiteral("增量导入"))->click();
    QCOMPARE(prompts.entries().last().kind, CPrompts::Kind::Information);
    QCOMPARE(prompts.lastText(), QStringLiteral("资料导入成功!"));
    QCOMPARE(model->rows(), model->fixedRows());
    QCOMPARE(materials(), 3);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_CBaseInput::unreadableFileLeavesTheGridAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says");
    QTest::newRow("no workbook") << QByteArray("no workbook") << "坏.xlsx";
    QFile package(QFINDTESTDATA("data/materials-unreadable.xlsx"));
    QVERIFY(package.open(QIODevice::ReadOnly));
    QTest::newRow("a cell that cannot be read") << package.readAll() << "坏.xlsx”的工作表“明细”第3行第E列无法读取";
}

void tst_CBaseInput::unreadableFileLeavesTheGridAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    CScriptedPrompts prompts;
    CBaseInput dialog(m_book.db(), {});
    dialog.kindBox()->setCurrentText(QStringLiteral("物料信息"));
    const QString path = write(QStringLiteral("坏.xlsx"), content);
    dialog.setPathChooser([&](bool, const QString &) { return path; });
    dialog.button(QStringLiteral("选择文件..."))->click();
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().last().kind, CPrompts::Kind::Error);
    QVERIFY2(prompts.lastText().contains(says), qPrintable(prompts.lastText()));
    QCOMPARE(column(dialog, QStringLiteral("物料编号")), QStringLiteral("001"));
    QVERIFY(!QGuiApplication::overrideCursor());
    // nothing of the file reaches the book
    dialog.button(QStringLiteral("增量导入"))->click();
    QCOMPARE(materials(), 1);
}

void tst_CBaseInput::templateOfTheGridReadsBack()
{
    CScriptedPrompts prompts;
    CBaseInput dialog(m_book.db(), {});
    dialog.kindBox()->setCurrentText(QStringLiteral("物料信息"));
    const QString target = m_dir.filePath(QStringLiteral("物料信息(模板).xlsx"));
    QString proposed;
    dialog.setPathChooser([&](bool save, const QString &name) {
        if (save) {
            proposed = name;
        }
        return target;
    });
    dialog.button(QStringLiteral("另存为模板"))->click();
    QCOMPARE(proposed, QStringLiteral("物料信息(模板).xlsx"));
    QVERIFY(QFile::exists(target));
    QVERIFY(prompts.entries().isEmpty());

    // read back into a fresh dialog: the stored row comes back as it was shown
    CBaseInput again(m_book.db(), {});
    again.kindBox()->setCurrentText(QStringLiteral("物料信息"));
    again.setPathChooser([&](bool, const QString &) { return target; });
    again.button(QStringLiteral("选择文件..."))->click();
    QVERIFY(prompts.entries().isEmpty());
    for (const QString &caption : {QStringLiteral("物料编号"), QStringLiteral("物料名称"), QStringLiteral("单位")}) {
        QCOMPARE(column(again, caption), column(dialog, caption));
    }
}

QTEST_MAIN(tst_CBaseInput)
#include "tst_CBaseInput.moc"
