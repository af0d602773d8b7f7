#include "CColumnDictionary.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CFormControls.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>

namespace {
template <class W>
W *bound(QWidget *parent, int id)
{
    auto *w = new W(parent);
    w->setProperty(CControlValue::kControlIdProperty, id);
    return w;
}

CColumnDef row(const QString &field, CColumnDef::Type type, const QString &lookupCode = {}, bool header = true)
{
    CColumnDef r;
    r.table = QStringLiteral("测试付款单");
    r.field = field;
    r.caption = field;
    r.type = type;
    r.header = header;
    r.lookupCode = lookupCode;
    return r;
}

// A header whose field edits are entry edits, some nested, with a plain edit and unbound controls.
struct Form
{
    QWidget window;
    CDataEdit *date = bound<CDataEdit>(&window, 1710);    // FKD1_YWRQ
    CDataEdit *partner = bound<CDataEdit>(&window, 1711); // FKD1_DWBH
    QLineEdit *plain = bound<QLineEdit>(&window, 1713);   // FKD1_ZY
    CDataEdit *loose = new CDataEdit(&window);            // no id
    QGroupBox *group = new QGroupBox(&window);
    CDataEdit *amount = bound<CDataEdit>(group, 1721); // FKD1_JE
    CDataEdit *maker = bound<CDataEdit>(group, 1714);  // FKD1_ZDR: no dictionary row
};

QList<CColumnDef> dictionary()
{
    return {row(QStringLiteral("FKD1_YWRQ"), CColumnDef::Type::Date),
            row(QStringLiteral("fkd1_dwbh"), CColumnDef::Type::Text, QStringLiteral("DWBZ ")),
            row(QStringLiteral("FKD1_ZY"), CColumnDef::Type::Text),
            // a grid column of the same field name loses to the header row
            row(QStringLiteral("FKD1_JE"), CColumnDef::Type::Text, QStringLiteral("WLBZ"), false),
            row(QStringLiteral("FKD1_JE"), CColumnDef::Type::Amount)};
}
} // namespace

// Setting up a form's entry edits from the dictionary.
class tst_CFormControls : public QObject
{
    Q_OBJECT
private slots:
    void editsTakeModeAndLookupFromTheirRows();
    void editsReadTheBookDictionary();
    void failureIsShown();
};

void tst_CFormControls::editsTakeModeAndLookupFromTheirRows()
{
    Form form;
    const QList<CDataEdit *> edits =
        CFormControls::InitFormControls(&form.window, QStringLiteral("测试付款单"), dictionary());
    QCOMPARE(edits, (QList<CDataEdit *>{form.date, form.partner, form.amount, form.maker}));

    QCOMPARE(form.date->GetEditMode(), int(CDataEdit::ModeDate));
    QCOMPARE(form.date->text(), QStringLiteral("    .  .  "));
    QVERIFY(!form.date->IsBrowseButtonEnabled());

    QCOMPARE(form.partner->GetEditMode(), int(CDataEdit::ModeLookup));
    QCOMPARE(form.partner->GetLookupCode(), QStringLiteral("DWBZ"));
    QVERIFY(form.partner->IsBrowseButtonEnabled());
    QCOMPARE(form.partner->BrowseAction()->text(), QStringLiteral("..."));

    QCOMPARE(form.amount->GetEditMode(), int(CDataEdit::ModeNumber));
    QCOMPARE(form.amount->GetLookupCode(), QString());

    // a field without a row of the table: lookup mode, no lookup code, no browse button
    QCOMPARE(form.maker->GetEditMode(), int(CDataEdit::ModeLookup));
    QCOMPARE(form.maker->GetLookupCode(), QString());
    QVERIFY(!form.maker->IsBrowseButtonEnabled());

    for (CDataEdit *edit : edits) {
        QCOMPARE(edit->GetTableName(), QStringLiteral("测试付款单"));
    }
    QCOMPARE(form.loose->GetEditMode(), int(CDataEdit::ModePlain));
    QCOMPARE(form.plain->text(), QString());
}

void tst_CFormControls::editsReadTheBookDictionary()
{
    QV_REQUIRE_DB();
    CTestBook book;
    book.create(QStringLiteral("tst_cformcontrols"));
    book.db().execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 帮助)\n"
                                     "values ('测试付款单', 'FKD1_YWRQ', '业务日期', 'D', 1, 1, ''),\n"
                                     "       ('测试付款单', 'FKD1_DWBH', '往来户', 'S', 2, 1, 'GYSBZ'),\n"
                                     "       ('测试付款单', 'FKD1_JE', '金额', 'NJ', 3, 1, '')"));
    CQVSoftApp app;
    app.m_pConnection = std::make_unique<CDatabase>(book.params());
    CScriptedPrompts prompts;
    Form form;
    const QList<CDataEdit *> edits = CFormControls::InitFormControls(&form.window, QStringLiteral("测试付款单"));
    QCOMPARE(edits.size(), 4);
    QCOMPARE(form.date->GetEditMode(), int(CDataEdit::ModeDate));
    QCOMPARE(form.partner->GetLookupCode(), QStringLiteral("GYSBZ"));
    QVERIFY(form.partner->IsBrowseButtonEnabled());
    QCOMPARE(form.amount->GetEditMode(), int(CDataEdit::ModeNumber));
    QCOMPARE(form.maker->GetEditMode(), int(CDataEdit::ModeLookup));
    QCOMPARE(prompts.entries().size(), 0);

    // a row whose lookup is not defined makes the dictionary unreadable
    book.db().execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 切换, 帮助)\n"
                                     "values ('坏付款单', 'FKD1_DWBH', '往来户', 'S', 1, 1, 1, 'NOPE')"));
    Form other;
    QVERIFY(CFormControls::InitFormControls(&other.window, QStringLiteral("坏付款单")).isEmpty());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("控件初始化时出错!")});
    QCOMPARE(other.date->GetEditMode(), int(CDataEdit::ModePlain));
    CColumnDictionary::shared().clear();
}

void tst_CFormControls::failureIsShown()
{
    CScriptedPrompts prompts;
    Form form;
    QVERIFY(CFormControls::InitFormControls(&form.window, QStringLiteral("测试付款单")).isEmpty()); // no book
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("控件初始化时出错!")});
    QCOMPARE(form.date->GetEditMode(), int(CDataEdit::ModePlain));
}

QTEST_MAIN(tst_CFormControls)
#include "tst_CFormControls.moc"
