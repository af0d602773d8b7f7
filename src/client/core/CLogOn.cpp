#include "CLogOn.h"

#include "BtnXe.h"
#include "CControlResources.h"

#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CSysNetSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

CLogOn::CLogOn(CQVSoftApp &app, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_app(app)
    , m_service(app)
    , m_book(new QComboBox(this))
    , m_btnNetSettings(new BtnXe(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_date(new QDateEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
    , m_retry(new QTimer(this))
{
    setWindowTitle(QStringLiteral("岚沃企业管理软件"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    QFont f = font();
    f.setFamily(QStringLiteral("宋体"));
    f.setPointSize(10);
    setFont(f);

    m_book->setObjectName(QStringLiteral("book"));
    m_book->setEditable(false);
    m_btnNetSettings->setObjectName(QStringLiteral("netSettings"));
    // in colour while hot or pressed, a grey copy otherwise; no 3-D border
    m_btnNetSettings->SetIcon(CControlResources::IconNetworkSettings, BtnXe::GreyCopy);
    for (int state : {BtnXe::FaceIn, BtnXe::FaceOut, BtnXe::FaceFocus}) {
        m_btnNetSettings->SetColor(state, QColor(220, 232, 248), false);
    }
    m_btnNetSettings->SetTipText(QStringLiteral("设置网络连接"));
    m_btnNetSettings->SetHoverCursor(219);
    m_btnNetSettings->SetDrawFlag(false);
    m_user->setObjectName(QStringLiteral("user"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_date->setObjectName(QStringLiteral("bookDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *cancel = new QPushButton(QStringLiteral("退出"), this);
    m_ok->setDefault(true);

    auto *title = new QLabel(QStringLiteral("岚沃企业管理软件"), this);
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #1f3d7a;"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("选择账套："), this), 0, 0);
    grid->addWidget(m_book, 0, 1);
    grid->addWidget(m_btnNetSettings, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("用户名称："), this), 1, 0);
    grid->addWidget(m_user, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码："), this), 2, 0);
    grid->addWidget(m_password, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("记账日期："), this), 3, 0);
    grid->addWidget(m_date, 3, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 24, 36, 20);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    resize(480, 300);

    connect(m_ok, &QPushButton::clicked, this, &CLogOn::accept);
    connect(cancel, &QPushButton::clicked, this, &CLogOn::reject);
    connect(m_btnNetSettings, &BtnXe::clicked, this, &CLogOn::OnNetSettings);
    // a server started late, or restarted after a crash, fills the list without the user's help
    m_retry->setInterval(RetryIntervalMs);
    connect(m_retry, &QTimer::timeout, this, &CLogOn::RetryServer);

    m_dtDate = QDateTime::currentDateTime();
    m_date->setDate(m_dtDate.date());
    m_user->setText(QStringLiteral("admin"));
}

void CLogOn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    // the handshake runs once the dialog is on screen; the list follows a moment later
    QTimer::singleShot(0, this, [this] {
        if (ConnectMaster()) {
            QTimer::singleShot(500, this, &CLogOn::LoadBookList);
        }
        m_retry->start();
    });
}

void CLogOn::RetryServer()
{
    if (m_book->count() > 0 || m_service.isMasterOpen()) {
        m_retry->stop();
        return;
    }
    // never under a box or the settings dialog: they own the link and the prompts then
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) {
        return;
    }
    if (m_service.ConnectMaster(CLogOnService::Attempt::Quiet) == CLogOnService::MasterResult::Connected) {
        LoadBookList();
    }
}

bool CLogOn::ConnectMaster()
{
    const CLogOnService::MasterResult r = m_service.ConnectMaster();
    if (r == CLogOnService::MasterResult::Reconfigure) {
        OnNetSettings();
    }
    return r == CLogOnService::MasterResult::Connected;
}

void CLogOn::LoadBookList()
{
    m_book->clear();
    m_book->addItems(m_service.LoadBookList());
    if (m_book->count() > 0) {
        m_book->setCurrentIndex(0);
    }
}

void CLogOn::accept()
{
    if (m_book->count() == 0) {
        // nothing to log on to yet: ask the server again, and let the user choose from what it lists
        if (ConnectMaster()) {
            LoadBookList();
        }
        return;
    }
    m_strBook = m_book->currentText();
    m_strUser = m_user->text().trimmed();
    m_strPassword = m_password->text();
    m_dtDate = QDateTime(m_date->date(), QTime::currentTime());
    if (m_service.LogOn(m_strBook, m_strUser, m_strPassword, m_dtDate) == CLogOnService::LogOnResult::Ok) {
        QDialog::accept();
    }
}

void CLogOn::OnNetSettings()
{
    CSysNetSet dlg(this);
    if (!m_service.ReadNetSettings(&dlg.m_strServerAddress, &dlg.m_strServerPortText)) {
        return;
    }
    dlg.showValues();
    if (CPrompts::instance().exec(&dlg) != QDialog::Accepted) {
        return;
    }
    if (!m_service.WriteNetSettings(dlg.m_strServerAddress, dlg.m_strServerPortText)) {
        return;
    }
    // a register that still fails offers the settings again
    if (ConnectMaster()) {
        LoadBookList();
    }
}

void CLogOn::paintEvent(QPaintEvent *)
{
    // our own background in place of a window frame: the program's log-on bitmap as a pattern
    // where one is registered, else a light gradient
    QPainter p(this);
    const QPixmap pattern = CControlResources::Pixmap(BackgroundBitmap);
    if (!pattern.isNull()) {
        p.fillRect(rect(), QBrush(pattern));
    } else {
        QLinearGradient g(rect().topLeft(), rect().bottomLeft());
        g.setColorAt(0, QColor(220, 232, 248));
        g.setColorAt(1, QColor(255, 255, 255));
        p.fillRect(rect(), g);
    }
    p.setPen(QColor(120, 150, 200));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CLogOn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void CLogOn::mouseMoveEvent(QMouseEvent *event)
{
    // a frameless dialog is moved by dragging its background
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_dragFrom);
    }
    QDialog::mouseMoveEvent(event);
}
