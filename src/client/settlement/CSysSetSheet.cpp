#include "CSysSetSheet.h"

#include "CControlBinding.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CSysSetBase.h"
#include "CSysSetCompany.h"
#include "CSyssetClmonth.h"
#include "TabSheet.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kFailed = "运行错误";
const char *const kNoBook = "没有打开的账套。";
const QString kCalendarField = QStringLiteral("SYSMONTH:");

CDatabase *bookConnection()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->m_pConnection ? app->m_pConnection.get() : nullptr;
}
} // namespace

CSysSetSheet::CSysSetSheet(QWidget *parent)
    : QDialog(parent)
    , m_tabs(new TabSheet(this))
    , m_company(new CSysSetCompany)
    , m_base(new CSysSetBase)
    , m_calendar(new CSyssetClmonth)
    , m_save(new QPushButton(QStringLiteral("保存返回(&Q)"), this))
    , m_exit(new QPushButton(QStringLiteral("退出(&E)"), this))
{
    setWindowTitle(QStringLiteral("账套选项"));
    m_tabs->AddPage(QStringLiteral("公司信息"), m_company, 706);
    m_tabs->AddPage(QStringLiteral("帐套选项"), m_base, 335);
    m_tabs->AddPage(QStringLiteral("会计月历"), m_calendar, 398);
    QFont tabFont(QStringLiteral("宋体"));
    tabFont.setBold(true);
    m_tabs->tabBar()->setFont(tabFont);
    m_tabs->Show();

    connect(m_save, &QPushButton::clicked, this, [this] {
        if (OnSave()) {
            accept();
        }
    });
    // closing saves nothing, and counts as done
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(560, 460);

    load();
}

void CSysSetSheet::load()
{
    CDatabase *db = bookConnection();
    if (!db) {
        CPrompts::instance().error(QString::fromUtf8(kNoBook), QString::fromUtf8(kFailed));
        return;
    }
    QHash<QString, QString> values;
    const CResult r = CBookOptionsService(*db).load(&m_opened, &values);
    if (!r.ok) {
        CPrompts::instance().error(r.message, QString::fromUtf8(kFailed));
        return;
    }
    m_company->showValues(values);
    m_base->showValues(values);
    m_calendar->setCalendar(m_opened.calendar, m_opened.period, m_opened.opened);
}

bool CSysSetSheet::OnSave()
{
    CDatabase *db = bookConnection();
    if (!db) {
        CPrompts::instance().error(QString::fromUtf8(kNoBook), QString::fromUtf8(kFailed));
        return false;
    }
    QHash<QString, QObject *> controls = m_company->fields();
    controls.insert(m_base->fields());
    const CResult r = CBookOptionsService(*db).save(m_opened, controls, m_calendar->calendar());
    if (!r.ok) {
        if (r.failure) {
            CPrompts::instance().error(r.message, QString::fromUtf8(kFailed));
        } else {
            CPrompts::instance().warning(r.message);
        }
        showAtFault(r.field);
        followOtherClient(*db);
        return false;
    }
    // a new 数量小数位 applies at once
    reloadClientCopy();
    return true;
}

void CSysSetSheet::reloadClientCopy()
{
    CQVSoftApp::instance()->LoadBookInfo();
    if (CFrameServices *frame = CFrameServices::instance()) {
        frame->RefreshStatusBar();
    }
}

void CSysSetSheet::followOtherClient(CDatabase &db)
{
    CBookOptionsService::State now;
    if (!CBookOptionsService(db).load(&now, nullptr).ok) {
        return;
    }
    if (now.year == m_opened.year && now.period == m_opened.period && now.opened == m_opened.opened &&
        now.calendar == m_opened.calendar) {
        return;
    }
    // the sheet keeps the state it opened on, so a second save is refused as well: the user's
    // calendar edits were made against the old calendar
    reloadClientCopy();
    const QHash<QString, QObject *> &shown = m_company->fields();
    CControlValue::setText(shown.value(QStringLiteral("LSZTXX_DQND")), QString::number(now.year));
    CControlValue::setText(shown.value(QStringLiteral("LSZTXX_DQQJ")), QString::number(now.period));
}

void CSysSetSheet::showAtFault(const QString &field)
{
    if (field.startsWith(kCalendarField)) {
        m_tabs->SetCurSel(2);
        m_calendar->selectPeriod(field.mid(kCalendarField.size()).toInt());
        m_calendar->grid()->setFocus();
        return;
    }
    const std::pair<QWidget *, const QHash<QString, QObject *> *> pages[] = {{m_company, &m_company->fields()},
                                                                             {m_base, &m_base->fields()}};
    for (int i = 0; i < 2; ++i) {
        if (auto *control = qobject_cast<QWidget *>(CControlBinding::controlOf(*pages[i].second, field))) {
            m_tabs->SetCurSel(i);
            control->setFocus();
            return;
        }
    }
}
