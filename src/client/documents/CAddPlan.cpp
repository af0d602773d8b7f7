#include "CAddPlan.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAddPlan::CAddPlan(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("保存查询方案"));
    auto *prompt = new QLabel(QStringLiteral("请输入方案名称："), this);
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(50); // the scheme name's column
    prompt->setBuddy(m_edit);
    m_ok = new QPushButton(QStringLiteral("确定(&U)"), this);
    m_close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CAddPlan::accept);
    connect(m_close, &QPushButton::clicked, this, &CAddPlan::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    resize(sizeHint().expandedTo(QSize(300, 0)));
}

void CAddPlan::accept()
{
    m_strName = m_edit->text();
    QDialog::accept();
}
