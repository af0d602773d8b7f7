#include "CQvUpdateDlg.h"

#include "CLanUpdate.h"
#include "CProfile.h"
#include "CPrompts.h"
#include "CQvUpdateAboutDlg.h"
#include "CQvUpdateApp.h"
#include "CUpdateRoad.h"
#include "CWebUpdate.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const char *const kDefaultServerIp[] = {"192", "168", "0", "0"};
const QRegularExpression kFieldPattern(QStringLiteral("|[01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5]"));

// The four fields of a remembered address; the defaults when it is no dotted IPv4 address (a host
// name of the client's key, say).
QStringList addressFields(const QString &remembered)
{
    const QStringList parts = remembered.trimmed().split(QLatin1Char('.'));
    const QRegularExpression field(QRegularExpression::anchoredPattern(kFieldPattern.pattern()));
    bool dotted = parts.size() == 4;
    for (const QString &part : parts) {
        dotted = dotted && !part.isEmpty() && field.match(part).hasMatch();
    }
    if (dotted) {
        QStringList fields;
        for (const QString &part : parts) {
            fields << QString::number(part.toInt());
        }
        return fields;
    }
    QStringList fields;
    for (const char *part : kDefaultServerIp) {
        fields << QString::fromLatin1(part);
    }
    return fields;
}
} // namespace

CQvUpdateDlg::CQvUpdateDlg(CQvUpdateApp *app, QWidget *parent)
    : QDialog(parent)
    , m_app(app)
{
    Q_INIT_RESOURCE(updater);
    setWindowTitle(CQvUpdateApp::displayName());
    setWindowIcon(QIcon(QStringLiteral(":/updater/update.png")));
    buildLayout();

    // no system menu to extend: the dialog's own context menu carries the about box
    m_aboutAction = new QAction(QStringLiteral("关于 QvUpdate(&A)..."), this);
    connect(m_aboutAction, &QAction::triggered, this, &CQvUpdateDlg::showAbout);
    addAction(m_aboutAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_urlEdit, &QLineEdit::textEdited, this, [this] { m_webRadio->setChecked(true); });
    for (QLineEdit *field : std::as_const(m_ipFields)) {
        connect(field, &QLineEdit::textEdited, this, [this] { m_lanRadio->setChecked(true); });
    }
    connect(m_startButton, &QPushButton::clicked, this, &CQvUpdateDlg::OnOK);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);

    connect(&m_run, &CUpdateRun::rowAdded, this, &CQvUpdateDlg::onRowAdded);
    connect(&m_run, &CUpdateRun::actionChanged, this, &CQvUpdateDlg::onActionChanged);
    connect(&m_run, &CUpdateRun::statusRowAdded, this, &CQvUpdateDlg::onStatusRowAdded);
    connect(&m_run, &CUpdateRun::promptRequested, this, &CQvUpdateDlg::onPromptRequested);
    connect(&m_run, &CUpdateRun::closeRequested, this, &CQvUpdateDlg::onCloseRequested);
    connect(&m_run, &CUpdateRun::finished, this, &CQvUpdateDlg::onFinished);
}

CQvUpdateDlg::~CQvUpdateDlg()
{
    // the run's last reports must not reach a dialog that is half gone
    disconnect(&m_run, nullptr, this, nullptr);
    m_run.stopAndWait();
}

void CQvUpdateDlg::buildLayout()
{
    m_webRadio = new QRadioButton(QStringLiteral("从网站升级"));
    m_webRadio->setChecked(true);
    m_urlEdit = new QLineEdit(m_app ? m_app->m_strUpdateAddress : CQvUpdateApp::defaultWebAddress());
    m_lanRadio = new QRadioButton(QStringLiteral("从服务器端升级"));

    auto *address = new QHBoxLayout;
    address->setSpacing(2);
    const QStringList remembered = addressFields(m_app ? m_app->m_strServerIp : QString());
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            address->addWidget(new QLabel(QStringLiteral(".")));
        }
        auto *field = new QLineEdit(remembered.at(i));
        field->setObjectName(QStringLiteral("ipField%1").arg(i));
        // 0..255 or empty; an integer validator would let 256..999 stand as "intermediate"
        field->setValidator(new QRegularExpressionValidator(kFieldPattern, field));
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        m_ipFields << field;
        address->addWidget(field);
    }
    address->addStretch();

    auto *source = new QGroupBox(QStringLiteral("升级位置选择"));
    auto *sourceGrid = new QGridLayout(source);
    sourceGrid->addWidget(m_webRadio, 0, 0);
    sourceGrid->addWidget(m_urlEdit, 0, 1);
    sourceGrid->addWidget(m_lanRadio, 1, 0);
    sourceGrid->addLayout(address, 1, 1);
    sourceGrid->setColumnStretch(1, 1);

    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("pictureLabel"));
    picture->setPixmap(QPixmap(QStringLiteral(":/updater/banner.png")));

    m_list = new QTreeWidget;
    m_list->setColumnCount(4);
    m_list->setHeaderLabels(
        {QStringLiteral("文件名"), QStringLiteral("最新版本"), QStringLiteral("状态"), QStringLiteral("操作")});
    m_list->setColumnWidth(NameColumn, 105);
    m_list->setColumnWidth(VersionColumn, 80);
    m_list->setColumnWidth(StatusColumn, 70);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsMovable(false);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    // grid lines between the cells, as the list of a report view shows them
    m_list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight);"
                                         " border-bottom: 1px solid palette(midlight); }"));

    auto *files = new QGroupBox(QStringLiteral("最新文件检测"));
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(m_list);

    m_startButton = new QPushButton(QStringLiteral("开始升级"));
    m_startButton->setDefault(true);
    m_exitButton = new QPushButton(QStringLiteral("退出"));
    m_exitButton->setAutoDefault(false);

    auto *right = new QVBoxLayout;
    right->addWidget(source);
    right->addWidget(files, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_exitButton);
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    resize(580, 380);
}

CUpdateSettings CQvUpdateDlg::settingsForRun() const
{
    CUpdateSettings settings;
    settings.programFolder = CQvUpdateApp::GetAppPath();
    settings.runningProgram = QCoreApplication::applicationFilePath();
    settings.configPath = CProfile::configPath(settings.programFolder);
    settings.webBase = m_urlEdit->text().trimmed();
    settings.serverIp = serverIp();
    if (m_app) {
        settings.registerParams = m_app->registerParams();
    }
    settings.pacing = true;
    return settings;
}

QString CQvUpdateDlg::serverIp() const
{
    QStringList parts;
    for (const QLineEdit *field : m_ipFields) {
        parts << QString::number(qBound(0, field->text().trimmed().toInt(), 255));
    }
    return parts.join(QLatin1Char('.'));
}

bool CQvUpdateDlg::isWebSource() const
{
    return m_webRadio->isChecked();
}

CUpdateRoad *CQvUpdateDlg::createRoad(const CUpdateSettings &settings)
{
    if (isWebSource()) {
        return new CWebUpdate(settings);
    }
    return new CLanUpdate(settings);
}

void CQvUpdateDlg::OnOK()
{
    if (m_run.isRunning() || m_closing) {
        return;
    }
    m_list->clear();
    CUpdateRoad *road = createRoad(settingsForRun());
    if (road == nullptr) {
        return;
    }
    m_startButton->setEnabled(false);
    if (!m_run.start(road)) {
        delete road;
        m_startButton->setEnabled(true);
    }
}

void CQvUpdateDlg::done(int result)
{
    if (m_closing) {
        return; // the close under way finishes it
    }
    if (m_run.isRunning()) {
        m_closing = true;
        m_startButton->setEnabled(false);
        m_exitButton->setEnabled(false);
        m_run.stopAndWait();
        m_exitButton->setEnabled(true);
        m_closing = false;
    }
    QDialog::done(result);
}

void CQvUpdateDlg::showAbout()
{
    CQvUpdateAboutDlg about(this);
    CPrompts::instance().exec(&about);
}

void CQvUpdateDlg::setRow(int row, const QStringList &columns)
{
    if (row < 0) {
        return;
    }
    while (m_list->topLevelItemCount() <= row) {
        new QTreeWidgetItem(m_list);
    }
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    for (int column = 0; column < columns.size(); ++column) {
        item->setText(column, columns.at(column));
    }
}

void CQvUpdateDlg::onRowAdded(int row, const QString &name, const QString &version, const QString &status)
{
    setRow(row, {name, version, status, QString()});
    m_list->scrollToBottom();
}

void CQvUpdateDlg::onActionChanged(int row, const QString &text)
{
    if (row < 0) {
        return;
    }
    setRow(row, {});
    m_list->topLevelItem(row)->setText(ActionColumn, text);
}

void CQvUpdateDlg::onStatusRowAdded(int row, const QString &text)
{
    setRow(row, {text, QString(), QString(), QString()});
    if (row >= 0) {
        // a message is longer than a file name: it takes the whole row, its other columns being empty
        m_list->topLevelItem(row)->setFirstColumnSpanned(true);
        m_list->topLevelItem(row)->setToolTip(NameColumn, text);
    }
    m_list->scrollToBottom();
}

void CQvUpdateDlg::onPromptRequested(int kind, const QString &text, const QString &title)
{
    if (m_closing) {
        return; // the user has asked to leave; the rows keep the story
    }
    m_pendingPrompts.append(PendingPrompt{kind, text, title});
    showPendingPrompts();
}

void CQvUpdateDlg::showPendingPrompts()
{
    // one box at a time: reports that arrive while a box is open wait for it
    if (m_inPrompt) {
        return;
    }
    m_inPrompt = true;
    while (!m_pendingPrompts.isEmpty()) {
        const PendingPrompt prompt = m_pendingPrompts.takeFirst();
        // an empty title is the program's, which the prompts fill in
        switch (CUpdateRoad::Prompt(prompt.kind)) {
        case CUpdateRoad::Prompt::Information:
            CPrompts::instance().information(prompt.text, prompt.title);
            break;
        case CUpdateRoad::Prompt::Warning:
            CPrompts::instance().warning(prompt.text, prompt.title);
            break;
        case CUpdateRoad::Prompt::Error:
            CPrompts::instance().error(prompt.text, prompt.title);
            break;
        }
    }
    m_inPrompt = false;
    if (m_closePending) {
        m_closePending = false;
        accept();
    }
}

void CQvUpdateDlg::onCloseRequested()
{
    if (m_inPrompt) {
        m_closePending = true; // after the box the road asked to be read
        return;
    }
    accept();
}

void CQvUpdateDlg::onFinished()
{
    if (!m_closing) {
        m_startButton->setEnabled(true);
    }
}
