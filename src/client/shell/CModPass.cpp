#include "CModPass.h"

#include "CDatabase.h"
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
    m_old = addPasswordEdit(CPasswordService::OldField);
    m_new = addPasswordEdit(CPasswordService::NewField);
    m_confirm = addPasswordEdit(CPasswordService::ConfirmField);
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

QLineEdit *CModPass::addPasswordEdit(const char *objectName)
{
    // no cut at the stored form's 31 bytes: a cut password would never match at log-on, so the
    // service refuses a longer one instead
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setEchoMode(QLineEdit::Password);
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
    const CResult r = service.change(app->m_strUserCode, m_old->text(), m_new->text(), m_confirm->text());
    if (r.ok) {
        CPrompts::instance().information(r.message, QStringLiteral("提示"));
        QDialog::accept();
        return;
    }
    if (r.failure) {
        CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
        return;
    }
    CPrompts::instance().information(r.message, QStringLiteral("提示"));
    // an empty name would match any edit
    if (auto *edit = r.field.isEmpty() ? nullptr : findChild<QLineEdit *>(r.field)) {
        edit->setFocus();
        edit->selectAll();
    }
}
