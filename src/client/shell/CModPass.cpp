#include "CModPass.h"

#include "CDatabase.h"
#include "CGbk.h"
#include "CPasswordService.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CModPass::CModPass(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    auto *form = new QFormLayout;
    m_old = addPasswordEdit(QStringLiteral("oldPassword"));
    m_new = addPasswordEdit(QStringLiteral("newPassword"));
    m_confirm = addPasswordEdit(QStringLiteral("confirmPassword"));
    form->addRow(QStringLiteral("原密码："), m_old);
    form->addRow(QStringLiteral("新密码："), m_new);
    form->addRow(QStringLiteral("确认新密码："), m_confirm);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CModPass::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CModPass::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QLineEdit *CModPass::addPasswordEdit(const QString &objectName)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    // the stored form holds 31 bytes: a Chinese character takes two of them
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (CGbk::byteLength(text) > CPasswordService::MaxBytes)
            edit->setText(CGbk::cut(text, CPasswordService::MaxBytes));
    });
    return edit;
}

void CModPass::accept()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        CPrompts::instance().error(QStringLiteral("没有打开的账套数据库连接。"), QStringLiteral("运行错误"));
        return;
    }
    CPasswordService service(*app->m_pConnection);
    const CPasswordService::Result r = service.change(app->m_strUserCode, m_old->text(), m_new->text(), m_confirm->text());
    switch (r.outcome) {
    case CPasswordService::Outcome::Changed:
        CPrompts::instance().information(r.message, QStringLiteral("提示"));
        QDialog::accept();
        return;
    case CPasswordService::Outcome::Failed:
        CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
        return;
    case CPasswordService::Outcome::WrongOld:
    case CPasswordService::Outcome::Mismatch:
    case CPasswordService::Outcome::TooLong:
        CPrompts::instance().information(r.message, QStringLiteral("提示"));
        return;
    }
}
