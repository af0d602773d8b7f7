#include "CAboutDlg.h"

#include "CAppVersion.h"
#include "CQVSoftApp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 岚沃企业管理软件"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/shell/app.png")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto *product = new QLabel(QStringLiteral("岚沃企业管理软件 (网络版)"), this);
    QFont f = product->font();
    f.setBold(true);
    product->setFont(f);
    m_version = new QLabel(versionLine(), this);
    m_version->setObjectName(QStringLiteral("version"));
    auto *scope = new QLabel(QStringLiteral("采购、销售、库存与往来管理"), this);
    auto *owner = new QLabel(QStringLiteral("版权所有 (C) 岚沃软件工作室"), this);
    auto *notice = new QLabel(QStringLiteral("本软件受著作权法保护,未经许可不得复制或传播。"), this);
    notice->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    for (QLabel *l : {product, m_version, scope, owner, notice}) {
        texts->addWidget(l);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);

    // kept from the dialog's layout, never shown
    auto *hidden = new QPushButton(this);
    hidden->setObjectName(QStringLiteral("button1000"));
    hidden->setAutoDefault(false);
    hidden->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

QString CAboutDlg::versionLine()
{
    if (const CQVSoftApp *app = CQVSoftApp::instance()) {
        const QString version = app->GetFileVersionString();
        if (!version.isEmpty()) {
            return version + QLatin1Char(' ');
        }
    }
    const QStringList parts = CAppVersion::current().split(QLatin1Char('.'));
    const auto field = [&parts](int i) { return i < parts.size() ? parts.at(i).toInt() : 0; };
    return QStringLiteral("%1.%2.%3 ").arg(field(0)).arg(field(1)).arg(field(2));
}

QString CAboutDlg::shownVersion() const
{
    return m_version->text();
}
