#include "CMyEdit2.h"

#include "CPrompts.h"

#include <QAction>

CMyEdit2::CMyEdit2(QWidget *parent)
    : QLineEdit(parent)
{
    m_browse = new QAction(QStringLiteral("..."), this);
    m_browse->setToolTip(QStringLiteral("浏览"));
    addAction(m_browse, QLineEdit::TrailingPosition);
    connect(m_browse, &QAction::triggered, this, [this] { OnBrowse(); });
}

void CMyEdit2::OnBrowse()
{
    CPrompts::instance().information(QStringLiteral("浏览项目..."));
}
