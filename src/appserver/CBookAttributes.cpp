#include "CBookAttributes.h"

#include "CBookService.h"
#include "CPrompts.h"
#include "CTabBook.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CBookAttributes::CBookAttributes(const CDbParams &login, const QString &registerName, const QString &database,
                                 const QString &bookName, QWidget *parent)
    : QDialog(parent)
    , m_login(login)
    , m_registerName(registerName)
    , m_databaseName(database)
{
    setWindowTitle(QStringLiteral("账套属性"));
    m_name = new QLineEdit(bookName, this);
    m_name->setObjectName(QStringLiteral("1035"));
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("1037"));
    m_year->setMaxLength(4);
    m_year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_year));
    m_period = new QLineEdit(this);
    m_period->setObjectName(QStringLiteral("1038"));
    m_period->setMaxLength(2);
    m_period->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_period));

    auto *group = new QGroupBox(QStringLiteral("会计期间"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("账套名称："), group), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("启用年份："), group), 1, 0);
    grid->addWidget(m_year, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("例：2010"), group), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("启用期间："), group), 2, 0);
    grid->addWidget(m_period, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("例：03"), group), 2, 2);

    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(QStringLiteral("启用"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBookAttributes::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBookAttributes::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

bool CBookAttributes::load()
{
    CResultOf<CBookService::Attributes> read;
    CTabBook::runBusy(this, [&] { read = CBookService(m_login, m_registerName).attributes(m_databaseName); });
    if (!read.ok) {
        CPrompts::instance().error(read.message);
        return false;
    }
    if (!read.value.found) {
        return false;
    }
    m_year->setText(QString::number(read.value.year));
    m_period->setText(QStringLiteral("%1").arg(read.value.period, 2, 10, QLatin1Char('0')));
    m_locked = read.value.locked;
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_year), static_cast<QWidget *>(m_period),
                       static_cast<QWidget *>(m_start)}) {
        w->setEnabled(!m_locked);
    }
    return true;
}

void CBookAttributes::accept()
{
    const QString year = m_year->text();
    const QString period = m_period->text();
    if (year.size() != 4 || period.size() != 2) {
        CPrompts::instance().information(QStringLiteral("年度为4位字符,期间为2位字符"), QStringLiteral("提示"));
        return;
    }
    if (m_name->text().isEmpty()) {
        CPrompts::instance().warning(QStringLiteral("账套名称不能为空!"));
        return;
    }
    CResult result;
    CTabBook::runBusy(
        this, [&] { result = CBookService(m_login, m_registerName).setAttributes(m_databaseName, year, period); });
    if (!result.ok) {
        if (result.failure) {
            CPrompts::instance().error(result.message);
        } else {
            CPrompts::instance().warning(result.message, QStringLiteral("警告"));
        }
        if (result.failure) {
            QDialog::accept(); // the book may have changed: the list is read again
        }
        return;
    }
    QDialog::accept();
}
