#include "CMyFormView.h"

#include <QtTest>

namespace {
// A document form keeps its mode as text, as the document forms do.
class TextModeForm : public CMyFormView
{
public:
    using CMyFormView::CMyFormView;
    Mode mode() const override { return modeFromText(m_strMode); }
    QString m_strMode;
};
} // namespace

class tst_CMyFormView : public QObject
{
    Q_OBJECT
private slots:
    void bareViewIsNoRealForm();
    void keepsTemplateAndContext();
    void modeFromText_data();
    void modeFromText();
    void unsavedInputFollowsMode_data();
    void unsavedInputFollowsMode();
};

void tst_CMyFormView::bareViewIsNoRealForm()
{
    CMyFormView view;
    QCOMPARE(view.templateId(), CMyFormView::NoTemplate);
    QCOMPARE(view.templateId(), 301);
    QVERIFY(!view.frame());
    QCOMPARE(view.mode(), CMyFormView::Mode::Browsing);
    QVERIFY(!view.hasUnsavedInput());
    QVERIFY(!view.LoadBill(QStringLiteral("12"))); // a form without documents refuses the drill-down
    view.setCheck(1700, true);                     // and ignores boxes it does not have
}

void tst_CMyFormView::keepsTemplateAndContext()
{
    CFormContext context;
    context.commandId = 33103;
    context.view = QStringLiteral("CReportChAccountBill");
    context.templateId = 566;
    context.formName = QStringLiteral("采购入库单查询");
    context.condition = QStringLiteral(" and KCRKD1_QCBZ=1");
    context.title = QStringLiteral("期初暂估单查询");
    CMyFormView view(629, context);
    context.formName.clear(); // the form keeps its own copy
    QCOMPARE(view.templateId(), 629);
    QCOMPARE(view.context().commandId, 33103);
    QCOMPARE(view.context().view, QStringLiteral("CReportChAccountBill"));
    QCOMPARE(view.context().templateId, 566);
    QCOMPARE(view.context().formName, QStringLiteral("采购入库单查询"));
    QCOMPARE(view.context().condition, QStringLiteral(" and KCRKD1_QCBZ=1"));
    QCOMPARE(view.context().title, QStringLiteral("期初暂估单查询"));
    QCOMPARE(CMyFormView(context).templateId(), CMyFormView::NoTemplate);
}

void tst_CMyFormView::modeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CMyFormView::Mode>("mode");
    QTest::addColumn<QString>("back");
    QTest::newRow("view") << "0" << CMyFormView::Mode::Browsing << "0";
    QTest::newRow("new") << "1" << CMyFormView::Mode::Adding << "1";
    QTest::newRow("editing") << "2" << CMyFormView::Mode::Editing << "2";
    QTest::newRow("nothing loaded yet") << "" << CMyFormView::Mode::Browsing << "0";
    QTest::newRow("padded editing") << " 2 " << CMyFormView::Mode::Editing << "2";
    QTest::newRow("unknown") << "3" << CMyFormView::Mode::Browsing << "0";
}

void tst_CMyFormView::modeFromText()
{
    QFETCH(QString, text);
    QFETCH(CMyFormView::Mode, mode);
    QFETCH(QString, back);
    QCOMPARE(CMyFormView::modeFromText(text), mode);
    QCOMPARE(CMyFormView::textOf(mode), back);
}

void tst_CMyFormView::unsavedInputFollowsMode_data()
{
    QTest::addColumn<CMyFormView::Mode>("mode");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("browsing") << CMyFormView::Mode::Browsing << false;
    QTest::newRow("adding") << CMyFormView::Mode::Adding << true;
    QTest::newRow("editing") << CMyFormView::Mode::Editing << true;
}

void tst_CMyFormView::unsavedInputFollowsMode()
{
    QFETCH(CMyFormView::Mode, mode);
    QFETCH(bool, unsaved);
    CMyFormView view;
    view.setMode(mode);
    QCOMPARE(view.hasUnsavedInput(), unsaved);
    // a form that keeps its mode as text answers through the same call
    TextModeForm form(629, CFormContext());
    form.m_strMode = CMyFormView::textOf(mode);
    QCOMPARE(form.hasUnsavedInput(), unsaved);
}

QTEST_MAIN(tst_CMyFormView)
#include "tst_CMyFormView.moc"
