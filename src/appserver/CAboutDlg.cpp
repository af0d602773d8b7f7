#include "CAboutDlg.h"

#include "CAppVersion.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vostrel {

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 Vostrel"));
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/appserver/about.png")));
    auto *version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    auto *notice =
        new QLabel(QStringLiteral("本软件受著作权法保护。未经许可, 不得复制、修改或分发本软件的全部或部分。\n"
                                  "岚沃应用服务器为本局域网的客户机提供数据库登录信息、在线用户管理和程序更新服务。"),
                   this);
    notice->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(notice);
    text->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setFixedWidth(420);
}

QString CAboutDlg::versionLine()
{
    return QStringLiteral("岚沃应用管理器 V") + CAppVersion::current();
}

} // namespace vostrel
