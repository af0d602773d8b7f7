#include "CNewFolder.h"

#include "CPrompts.h"
#include "CWorkspaceService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CNewFolder::CNewFolder(CDatabase &db, const QString &userCode, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_userCode(userCode)
{
    setWindowTitle(QStringLiteral("命名文件夹"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("请输入文件夹名称："), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("folderName"));
    m_name->setMaxLength(CWorkspaceService::MaxFolderName);
    box->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定(&U)"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CNewFolder::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CNewFolder::OnOK()
{
    const CResultOf<QString> made = CWorkspaceService(m_db).newFolder(m_userCode, m_name->text());
    if (made.ok) {
        m_code = made.value;
        accept();
        return;
    }
    if (made.failure) {
        CPrompts::instance().error(made.message, QStringLiteral("运行错误"));
        reject();
        return;
    }
    CPrompts::instance().warning(made.message, QStringLiteral("警告"));
    m_name->setFocus();
}
