#include "CCodeNameDialog.h"

#include "CQVSoftApp.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCodeNameDialog::CCodeNameDialog(QWidget *parent, const QString &codeLabel, const QString &nameLabel)
    : QDialog(parent)
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        m_db = app->m_pConnection.get();
    }
    m_code = new QLineEdit(this);
    m_name = new QLineEdit(this);
    m_ok = new QPushButton(QStringLiteral("确定(&U)"), this);
    m_close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    m_form = new QFormLayout;
    m_form->addRow(codeLabel, m_code);
    m_form->addRow(nameLabel, m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(buttons);
}

CCodeNameDialog::~CCodeNameDialog() = default;
