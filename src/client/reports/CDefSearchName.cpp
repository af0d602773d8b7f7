#include "CDefSearchName.h"

#include "CPrompts.h"
#include "CSavedQueryService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDefSearchName::CDefSearchName(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("命名该查询"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("name"));
    m_edit->setMaxLength(CSavedQueryService::kMaxName);
    m_edit->setMinimumWidth(260);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("查询名称:"), this));
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDefSearchName::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_edit->setFocus();
}

void CDefSearchName::setName(const QString &name)
{
    m_edit->setText(name);
    m_edit->selectAll();
}

void CDefSearchName::accept()
{
    const QString name = m_edit->text();
    if (name.trimmed().isEmpty()) {
        CPrompts::instance().information(QStringLiteral("名称不能为空"));
        m_edit->setFocus();
        return;
    }
    m_strName = name;
    QDialog::accept();
}
