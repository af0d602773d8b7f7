#include "CBaseCustModSheet.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPartnerService.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QtTest>

// The partner sheet driven as a user would, over a list grid filled as the view fills it.
class tst_CBaseCustModSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newPartnerIsProposedSavedAndAppended();
    void duplicateCodeIsRefused_data();
    void duplicateCodeIsRefused();
    void editRewritesTheCurrentRow();
    void walkVisitsDisabledPartners_data();
    void walkVisitsDisabledPartners();
    void usedPartnerKeepsItsCode();

private:
    void open(const QString &mode, const QString &code = {});
    QString cell(int row, const QString &caption) const;
    void set(int controlId, const QString &text);
    QString text(int controlId) const;
    int count(const QString &sql);

    CTestBook m_book;
    std::unique_ptr<CGridForm> m_grid;
    std::unique_ptr<CBaseCustModSheet> m_sheet;
};

void tst_CBaseCustModSheet::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_custsheet"));
    m_book.db().execute(
        QStringLiteral("insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供货单位'), ('0101', '本地')"));
}

void tst_CBaseCustModSheet::init()
{
    QV_REQUIRE_DB();
    m_sheet.reset();
    m_book.db().executeScript(
        QStringLiteral("delete from fkd1; delete from zwdwzd;\n"
                       "insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh, zwdwzd_yxbz) values\n"
                       " ('010101', '钢铁公司', '0101', '01', 1), ('010102', '轴承厂', '0101', '01', 0),\n"
                       " ('010103', '机械公司', '0101', '02', 1);"));
    m_grid = std::make_unique<CGridForm>();
    CPartnerService service(m_book.db());
    CGridFill fill(m_book.db());
    QVERIFY(fill.FillGridHeader(service.headerStatement(), m_grid->gridModel(), 1, false, true, 0));
    const CSqlStatement list = service.listStatement(QStringLiteral("0101"));
    QVERIFY(fill.FillGrid(list.sql, m_grid->gridModel(), 1, CGridFill::Replace, false, false, list.values));
}

void tst_CBaseCustModSheet::open(const QString &mode, const QString &code)
{
    CGridModel *model = m_grid->gridModel();
    const int row =
        code.isEmpty() ? 0 : model->findRow(code, 1, model->findCol(QStringLiteral("往来户编号")), true, true);
    model->setRow(row);
    m_sheet = std::make_unique<CBaseCustModSheet>(m_grid.get());
    m_sheet->setDatabase(&m_book.db());
    m_sheet->m_strMode = mode;
    m_sheet->m_strCategoryName = QStringLiteral("本地");
    m_sheet->m_strId = cell(row, QStringLiteral("往来户ID"));
    m_sheet->OnInitDialog();
}

QString tst_CBaseCustModSheet::cell(int row, const QString &caption) const
{
    CGridModel *model = m_grid->gridModel();
    return row > 0 ? model->text(row, model->findCol(caption)).trimmed() : QString();
}

void tst_CBaseCustModSheet::set(int controlId, const QString &text)
{
    CControlValue::setText(m_sheet->control(controlId), text);
}

QString tst_CBaseCustModSheet::text(int controlId) const
{
    return CControlValue::text(m_sheet->control(controlId)).trimmed();
}

int tst_CBaseCustModSheet::count(const QString &sql)
{
    return m_book.db().scalar(sql).toInt();
}

void tst_CBaseCustModSheet::newPartnerIsProposedSavedAndAppended()
{
    CScriptedPrompts prompts;
    open(QStringLiteral("1"));
    QCOMPARE(text(1278), QStringLiteral("010104"));
    QCOMPARE(text(1507), QStringLiteral("本地"));
    set(1111, QStringLiteral("华为(深圳)"));
    set(1497, QStringLiteral("O'Brien & Co."));
    set(1794, QStringLiteral("客户"));
    set(1329, QStringLiteral("5000"));
    QVERIFY2(m_sheet->OnSave(), qPrintable(prompts.texts().join('\n')));

    QCOMPARE(m_grid->gridModel()->rows(), 5);
    QCOMPARE(cell(4, QStringLiteral("往来户编号")), QStringLiteral("010104"));
    QCOMPARE(cell(4, QStringLiteral("全称")), QStringLiteral("O'Brien & Co."));
    QCOMPARE(text(1685), cell(4, QStringLiteral("往来户ID")));
    QCOMPARE(m_sheet->m_strMode, QStringLiteral("2"));

    // the second save edits the same partner
    set(1501, QStringLiteral("王经理"));
    QVERIFY(m_sheet->OnSave());
    QCOMPARE(
        count(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwmc = '华为(深圳)' and zwdwzd_lxr = '王经理'")),
        1);
    QCOMPARE(m_grid->gridModel()->rows(), 5);
    QCOMPARE(cell(4, QStringLiteral("联系人")), QStringLiteral("王经理"));
}

void tst_CBaseCustModSheet::duplicateCodeIsRefused_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("current"); // edit mode: the partner edited
    QTest::newRow("new") << "1"
                         << "";
    QTest::newRow("edit") << "2"
                          << "010103";
}

void tst_CBaseCustModSheet::duplicateCodeIsRefused()
{
    QFETCH(QString, mode);
    QFETCH(QString, current);
    CScriptedPrompts prompts;
    open(mode, current);
    set(1278, QStringLiteral("010101"));
    set(1111, QStringLiteral("另一家"));
    set(1794, QStringLiteral("客户"));
    QVERIFY(!m_sheet->OnSave());
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Warning);
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(prompts.lastText(), QString::fromUtf8(CMasterItemService::kDuplicateCode));
    QCOMPARE(count(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwmc = '另一家'")), 0);
    QCOMPARE(m_grid->gridModel()->rows(), 4);
    QCOMPARE(m_sheet->m_strMode, mode);
}

void tst_CBaseCustModSheet::editRewritesTheCurrentRow()
{
    CScriptedPrompts prompts;
    open(QStringLiteral("2"), QStringLiteral("010102"));
    QCOMPARE(text(1111), QStringLiteral("轴承厂"));
    QCOMPARE(text(1507), QStringLiteral("本地"));
    set(1111, QStringLiteral("轴承总厂"));
    QVERIFY2(m_sheet->OnSave(), qPrintable(prompts.texts().join('\n')));
    QCOMPARE(cell(2, QStringLiteral("名称")), QStringLiteral("轴承总厂"));
    QCOMPARE(cell(3, QStringLiteral("名称")), QStringLiteral("机械公司"));
    QCOMPARE(count(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwmc = '轴承总厂'")), 1);
}

void tst_CBaseCustModSheet::walkVisitsDisabledPartners_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("reached");
    QTest::newRow("后单 onto a disabled one") << "010101" << true << "010102";
    QTest::newRow("前单 onto a disabled one") << "010103" << false << "010102";
    QTest::newRow("前单 on the first") << "010101" << false << "010101";
    QTest::newRow("后单 on the last") << "010103" << true << "010103";
}

void tst_CBaseCustModSheet::walkVisitsDisabledPartners()
{
    QFETCH(QString, start);
    QFETCH(bool, forward);
    QFETCH(QString, reached);
    CScriptedPrompts prompts;
    open(QStringLiteral("2"), start);
    if (forward) {
        m_sheet->OnNext();
    } else {
        m_sheet->OnPrevious();
    }
    QCOMPARE(text(1278), reached);
    QCOMPARE(cell(m_grid->gridModel()->row(), QStringLiteral("往来户编号")), reached);
}

void tst_CBaseCustModSheet::usedPartnerKeepsItsCode()
{
    m_book.db().execute(QStringLiteral("insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh) values "
                                       "(1, 'W1', '20260101', '010101')"));
    CScriptedPrompts prompts;
    open(QStringLiteral("2"), QStringLiteral("010101"));
    QVERIFY(!m_sheet->control(1278)->isEnabled());
    QVERIFY(m_sheet->control(1111)->isEnabled());
    m_sheet->OnNext();
    QVERIFY(m_sheet->control(1278)->isEnabled());
    m_sheet->OnPrevious();
    QVERIFY(!m_sheet->control(1278)->isEnabled());
    m_sheet->OnNew();
    QVERIFY(m_sheet->control(1278)->isEnabled());
    QCOMPARE(text(1278), QStringLiteral("010104"));
    // 取消 brings back the partner of the list's current row
    m_sheet->OnCancel();
    QCOMPARE(text(1278), QStringLiteral("010101"));
    QVERIFY(!m_sheet->control(1278)->isEnabled());
    QCOMPARE(m_sheet->m_strMode, QStringLiteral("2"));
}

QTEST_MAIN(tst_CBaseCustModSheet)
#include "tst_CBaseCustModSheet.moc"
