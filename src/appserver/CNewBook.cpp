#include "CNewBook.h"

#include "CPrompts.h"
#include "CTabBook.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
QLineEdit *digits(QWidget *parent, int length)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(length);
    // typing and pasting alike: only digits get in
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(length)), edit));
    return edit;
}
} // namespace

CNewBook::CNewBook(const CDbParams &login, const QString &registerName, const QString &serverName, QWidget *parent)
    : QDialog(parent)
    , m_login(login)
    , m_registerName(registerName)
{
    setWindowTitle(QStringLiteral("新增账套"));
    m_database = new QLineEdit(CBookService::proposedDatabase(QDateTime::currentDateTime()), this);
    m_database->setObjectName(QStringLiteral("1029"));
    m_database->setReadOnly(true);
    // the whole name from its prefix on: wide enough for it, and shown from its first character
    m_database->setMinimumWidth(m_database->fontMetrics().horizontalAdvance(m_database->text() + QStringLiteral("MMM")));
    m_database->setCursorPosition(0);
    m_number = digits(this, CBookService::MaxNumber);
    m_number->setObjectName(QStringLiteral("1030"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("1031"));
    m_name->setMaxLength(CBookService::MaxName);
    m_period = digits(this, 2);
    m_period->setObjectName(QStringLiteral("1043"));
    m_period->setText(QStringLiteral("01"));
    m_location = new QLineEdit(serverName, this);
    m_location->setObjectName(QStringLiteral("1032"));
    m_location->setReadOnly(true);
    m_year = digits(this, 4);
    m_year->setObjectName(QStringLiteral("1037"));
    m_year->setText(QStringLiteral("2012"));

    auto *grid = new QGridLayout;
    const auto row = [&](int r, const QString &label, QLineEdit *edit, const QString &hint) {
        grid->addWidget(new QLabel(label, this), r, 0);
        grid->addWidget(edit, r, 1);
        if (!hint.isEmpty()) {
            grid->addWidget(new QLabel(hint, this), r, 2);
        }
    };
    row(0, QStringLiteral("数据库文件名称："), m_database, {});
    row(1, QStringLiteral("账套编号："), m_number, QStringLiteral("( 001、002...... )"));
    row(2, QStringLiteral("账套名称："), m_name, {});
    row(3, QStringLiteral("起始会计期："), m_period, QStringLiteral("( 01、02、03......12 )"));
    row(4, QStringLiteral("起始年度："), m_year, QStringLiteral("( 2012、2013...... )"));
    row(5, QStringLiteral("数据存放位置："), m_location, {});

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("新增"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewBook::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewBook::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QLineEdit *CNewBook::field(const QString &field) const
{
    if (field == QLatin1String("number")) {
        return m_number;
    }
    if (field == QLatin1String("name")) {
        return m_name;
    }
    if (field == QLatin1String("period")) {
        return m_period;
    }
    if (field == QLatin1String("year")) {
        return m_year;
    }
    return m_database;
}

void CNewBook::accept()
{
    if (m_location->text().isEmpty()) {
        CPrompts::instance().warning(QStringLiteral("未指定数据库文件存放路径!"), QStringLiteral("警告"));
        return;
    }
    const CBookService::NewBook book{m_number->text(), m_name->text(), m_database->text(), m_year->text(),
                                     m_period->text()};
    CResult result = CBookService::checkNewBook(book);
    if (result.ok) {
        const CDbParams login = m_login;
        const QString reg = m_registerName;
        CTabBook::runBusy(this, [&] { result = CBookService(login, reg).createBook(book); });
    }
    if (!result.ok) {
        if (result.failure) {
            CPrompts::instance().error(result.message);
        } else {
            CPrompts::instance().warning(result.message, QStringLiteral("警告"));
        }
        if (!result.field.isEmpty()) {
            field(result.field)->setFocus();
        }
        return;
    }
    QDialog::accept();
}
