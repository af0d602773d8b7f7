#include "CTabPort.h"

#include "BtnXe.h"
#include "CControlResources.h"

#include "CConnectionTest.h"
#include "CProfile.h"
#include "CPrompts.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const auto kWarning = QStringLiteral("警告");
const auto kWriteFailed =
    QStringLiteral("配置文件写入失败: %1\n新设置只在本次运行中有效, 重新启动后恢复为文件中的设置。");
const auto kTestOk = QStringLiteral("连接正常!    ");
const auto kTestFailed = QStringLiteral("未能通过连接测试");
} // namespace

CTabPort::CTabPort(CServerConfig &config, const QString &configPath, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_configPath(configPath)
    , m_port(new QLineEdit(this))
    , m_server(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_reader(new QLabel(this))
    , m_readerPassword(new QLineEdit(this))
    , m_apply(new BtnXe(QStringLiteral("应用"), this))
    , m_test(new QPushButton(QStringLiteral("连接测试"), this))
{
    m_port->setObjectName(QStringLiteral("portEdit"));
    m_server->setObjectName(QString::fromLatin1(CConnectionTest::ServerField));
    m_user->setObjectName(QStringLiteral("userEdit"));
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_reader->setObjectName(QStringLiteral("readerLabel"));
    m_readerPassword->setObjectName(QStringLiteral("readerPasswordEdit"));
    m_readerPassword->setEchoMode(QLineEdit::Password);
    m_readerPassword->setToolTip(QStringLiteral("自定义查询和用户报表以此只读角色登录; 由 scripts/readerrole.sh 建立并给出口令。"
                                                "留空则客户机拒绝运行自定义查询。"));
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_test->setObjectName(QStringLiteral("testButton"));

    auto *portGroup = new QGroupBox(QStringLiteral("应用服务器端口设置"), this);
    auto *portForm = new QFormLayout(portGroup);
    portForm->addRow(QStringLiteral("侦听端口："), m_port);

    auto *dbGroup = new QGroupBox(QStringLiteral("连接数据库设置(SQL)"), this);
    auto *dbForm = new QFormLayout(dbGroup);
    dbForm->addRow(QStringLiteral("数据服务器名："), m_server);
    dbForm->addRow(QStringLiteral("用户名："), m_user);
    dbForm->addRow(QStringLiteral("口令："), m_password);
    dbForm->addRow(QStringLiteral("只读用户："), m_reader);
    dbForm->addRow(QStringLiteral("只读口令："), m_readerPassword);

    m_apply->SetIcon(CControlResources::IconApply);
    m_apply->SetDrawFlag(true);
    m_apply->SetTipText(QStringLiteral("保存当前设置，并在下一次启用时生效。"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_test);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(portGroup);
    layout->addWidget(dbGroup);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(m_apply, &BtnXe::clicked, this, &CTabPort::apply);
    connect(m_test, &QPushButton::clicked, this, &CTabPort::testConnection);
    connect(m_user, &QLineEdit::textChanged, this, [this] { m_reader->setText(values().readerName()); });
    setValues(m_config.values());
}

CServerConfig::Values CTabPort::values() const
{
    return {m_server->text(), m_port->text(), m_user->text(), m_password->text(), m_readerPassword->text()};
}

void CTabPort::setValues(const CServerConfig::Values &values)
{
    m_server->setText(values.sevName);
    m_port->setText(values.sevPort);
    m_user->setText(values.logName);
    m_password->setText(values.logPwd);
    m_readerPassword->setText(values.readerPwd);
    m_reader->setText(values.readerName());
}

QString CTabPort::portText() const
{
    return m_port->text();
}

void CTabPort::apply()
{
    const CServerConfig::Values v = values();
    const QString refusal = CServerConfig::validate(v);
    if (!refusal.isEmpty()) {
        CPrompts::instance().warning(refusal, kWarning);
        return;
    }
    // the database values go out with the next MSG-LINK; the port waits for the next 运行
    m_config.setValues(v);
    CProfile profile(m_configPath);
    QString error;
    if (!m_config.save(profile, &error)) {
        const QString text = kWriteFailed.arg(error);
        emit logLine(QStringLiteral("配置文件写入失败: %1\r\n").arg(error));
        CPrompts::instance().warning(text, kWarning);
    }
}

void CTabPort::testConnection()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CResult r = CConnectionTest::run(m_server->text(), m_user->text(), m_password->text(), m_testDatabase);
    QApplication::restoreOverrideCursor();
    if (r.ok) {
        CPrompts::instance().information(kTestOk, QStringLiteral("确认"));
        return;
    }
    CPrompts::instance().information(r.message, kTestFailed);
    // an empty name would match any edit
    if (auto *edit = r.field.isEmpty() ? nullptr : findChild<QLineEdit *>(r.field)) {
        edit->setFocus();
    }
}
