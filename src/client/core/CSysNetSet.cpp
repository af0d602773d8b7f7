#include "CSysNetSet.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CSysNetSet::CSysNetSet(QWidget *parent)
    : QDialog(parent)
    , m_address(new QLineEdit(this))
    , m_port(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("服务器连接参数设置"));
    m_address->setObjectName(QStringLiteral("serverAddress"));
    m_port->setObjectName(QStringLiteral("serverPort"));

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    auto *fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("应用服务器IP地址："), this));
    fields->addWidget(m_address);
    fields->addWidget(new QLabel(QStringLiteral("应用服务器端口："), this));
    fields->addWidget(m_port);
    auto *hint = new QLabel(QStringLiteral("(这里指运行有 【岚沃应用服务器】 程序的计算机的网络IP地址 )"), this);
    hint->setWordWrap(true);
    fields->addWidget(hint);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(fields, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("保存(&C)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("退出(&Q)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSysNetSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSysNetSet::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(buttons);
    resize(380, 200);
}

void CSysNetSet::showValues()
{
    m_address->setText(m_strServerAddress);
    m_port->setText(m_strServerPortText);
}

void CSysNetSet::accept()
{
    m_strServerAddress = m_address->text();
    m_strServerPortText = m_port->text();
    QDialog::accept();
}
