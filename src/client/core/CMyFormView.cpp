#include "CMyFormView.h"

#include "CDatabase.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

CMyFormView::CMyFormView(int templateId, const CFormContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_templateId(templateId)
{
}

CMyFormView::CMyFormView(const CFormContext &context, QWidget *parent)
    : CMyFormView(NoTemplate, context, parent)
{
}

bool CMyFormView::LoadBill(const QString &)
{
    return false;
}

void CMyFormView::setCheck(int, bool) { }

CMyFormView::Mode CMyFormView::modeFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("1")) {
        return Mode::Adding;
    }
    if (t == QLatin1String("2")) {
        return Mode::Editing;
    }
    return Mode::Browsing;
}

QString CMyFormView::textOf(Mode mode)
{
    switch (mode) {
    case Mode::Adding:
        return QStringLiteral("1");
    case Mode::Editing:
        return QStringLiteral("2");
    case Mode::Browsing:
        break;
    }
    return QStringLiteral("0");
}

bool CMyFormView::bookIsOpen()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        CPrompts::instance().error(QStringLiteral("没有打开的账套。"), QStringLiteral("运行错误"));
        return false;
    }
    return true;
}
