#include "CChooseDate.h"

#include "CPrompts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

CChooseDate::CChooseDate(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("日期选择"));
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setDisplayFormat(kFormat);
    m_date->setCalendarPopup(true);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_date);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CChooseDate::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CChooseDate::~CChooseDate() = default;

int CChooseDate::Run()
{
    static const QRegularExpression ymd(QStringLiteral("^\\s*(\\d+)-(\\d+)-(\\d+)"));
    const QRegularExpressionMatch m = ymd.match(m_strDate);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (date.isValid()) {
            m_date->setDate(date);
        }
    }
    return CPrompts::instance().exec(this);
}

void CChooseDate::OnOK()
{
    m_strDate = m_date->date().toString(kFormat);
    accept();
}
