#include "CSysPeriodEndSheet.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbWorker.h"
#include "CPeriodClosingService.h"
#include "CPgDump.h"
#include "CProfile.h"
#include "CPrompts.h"
#include "CSysYearEnd.h"
#include "TabSheet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


const char *const CSysPeriodEndSheet::kReloadFailed = "已转入第 %1 期,但重新读取账套参数失败: %2";

namespace {
const char *const kRunClose = "确定结转";
const char *const kRunReopen = "确定反结转";
const char *const kRunYear = "确定年结转";
const char *const kOthers = "\n\n以下连接仍在使用本账套: %1";

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

QWidget *page(const char *text)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *label = new QLabel(QString::fromUtf8(text), w);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch();
    return w;
}

// The folder of the PostgreSQL tools named in the program's profile; empty: PATH.
QString toolFolder()
{
    const CProfile profile(CProfile::configPath(QCoreApplication::applicationDirPath()));
    return profile.readString(QStringLiteral("CLIENT"), QStringLiteral("PgBin")).trimmed();
}

// A refusal is the user's to mend, a failure the database's.
void showOutcome(const CResult &r)
{
    if (r.failure) {
        CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
    } else {
        CPrompts::instance().warning(r.message, QStringLiteral("警告"));
    }
}
} // namespace

CSysPeriodEndSheet::CSysPeriodEndSheet(CDatabase &db, Reloader reloader, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_reloader(std::move(reloader))
{
    setWindowTitle(QStringLiteral("期末处理"));
    m_tabs = new TabSheet(this);
    m_yearEnd = new CSysYearEnd(m_db.params().database);
    m_tabs->AddPage(QStringLiteral("期末结转"),
                    page("注意：转入下一会计期之前请先执行【出库核算】，并确认成本，结转之后将不能修改之前所有单据。"), 300);
    m_tabs->AddPage(QStringLiteral("反结转"),
                    page("反结转即返回上一会计期从而可以进行上期单据的修改，使用反结转功能必须确认本期没有已审核单据。"),
                    522);
    m_tabs->AddPage(QStringLiteral("年度结转"), m_yearEnd, 698);
    m_tabs->Show();

    m_run = new QPushButton(tr8(kRunClose), this);
    auto *quit = new QPushButton(QStringLiteral("退出"), this);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CSysPeriodEndSheet::onTabChanged);
    connect(m_run, &QPushButton::clicked, this, &CSysPeriodEndSheet::onRun);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_run);
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(640, 400);
}

void CSysPeriodEndSheet::onTabChanged(int index)
{
    m_run->setText(tr8(index == 0 ? kRunClose : index == 1 ? kRunReopen : kRunYear));
}

void CSysPeriodEndSheet::onRun()
{
    const QString text = m_run->text();
    if (text == tr8(kRunClose)) {
        runMove(false);
    } else if (text == tr8(kRunReopen)) {
        runMove(true);
    } else {
        runYearClose();
    }
}

void CSysPeriodEndSheet::runMove(bool reopen)
{
    CPeriodClosingService service(m_db);
    const CResultOf<CPeriodClosingService::Move> plan = reopen ? service.planReopen() : service.planClose();
    if (!plan.ok) {
        showOutcome(plan);
        return;
    }
    const QString question = reopen ? CPeriodClosingService::reopenQuestion(plan.value)
                                    : CPeriodClosingService::closeQuestion(plan.value);
    if (!CPrompts::instance().question(question, QStringLiteral("用户确认"))) {
        return;
    }
    const CResult r = reopen ? service.reopen(plan.value) : service.close(plan.value);
    if (!r.ok) {
        showOutcome(r);
        return;
    }
    QString why;
    if (m_reloader && !m_reloader(&why)) {
        CPrompts::instance().error(tr8(kReloadFailed).arg(plan.value.to, 2, 10, QLatin1Char('0')).arg(why),
                                   QStringLiteral("错误"));
    } else {
        CPrompts::instance().information(r.message, QStringLiteral("提示"));
    }
    accept();
}

void CSysPeriodEndSheet::runYearClose()
{
    CPeriodClosingService service(m_db);
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
    if (!plan.ok) {
        showOutcome(plan);
        return;
    }
    QString question = CPeriodClosingService::yearCloseQuestion(plan.value);
    const QStringList others = service.otherSessions();
    if (!others.isEmpty()) {
        question += tr8(kOthers).arg(others.join(QStringLiteral(", ")));
    }
    if (!CPrompts::instance().question(question, QStringLiteral("用户确认"))) {
        return;
    }
    m_yearEnd->clearProgress();
    // the run holds its transaction for a while: it goes on a connection and thread of its own,
    // and the sheet shows its steps as they come, taking no input meanwhile
    const CPeriodClosingService::YearMove move = plan.value;
    const bool clear = m_yearEnd->clearBox()->isChecked();
    const QString folder = m_yearEnd->backupFolder();
    const QString stem = m_yearEnd->backupStem(QDateTime::currentDateTime());
    const QString tools = toolFolder();
    QPointer<CSysYearEnd> progressPage(m_yearEnd);
    setEnabled(false);
    const CResult r = CDbWorker::run(m_db.params(), [move, clear, folder, stem, tools, progressPage](CDatabase &db) {
        CPeriodClosingService service(db);
        // the dump reads the close's own snapshot, so it holds the book the close starts from
        const CDbParams login = db.params();
        service.setBackupRunner([login, tools, folder, stem](const QString &snapshot) {
            try {
                const QString base = CPgDump(login, tools).dump(login.database, folder, stem, snapshot);
                return CResultOf<QString>::done(QDir::toNativeSeparators(base + QStringLiteral(".bak")));
            } catch (const CDbError &e) {
                return CResultOf<QString>::failed(e.userText());
            }
        });
        return service.closeYear(move, clear, [progressPage](const QString &step, bool done) {
            QMetaObject::invokeMethod(
                progressPage, [progressPage, step, done]() { progressPage->addProgress(step, done); },
                Qt::QueuedConnection);
        });
    });
    setEnabled(true);
    if (!r.ok) {
        showOutcome(r);
        return;
    }
    QString why;
    if (m_reloader && !m_reloader(&why)) {
        CPrompts::instance().error(tr8(kReloadFailed).arg(QStringLiteral("01")).arg(why), QStringLiteral("错误"));
    } else {
        CPrompts::instance().information(r.message, QStringLiteral("系统提示"));
    }
    accept();
}

QCheckBox *CSysPeriodEndSheet::clearBox() const
{
    return m_yearEnd->clearBox();
}

CGridForm *CSysPeriodEndSheet::progressGrid() const
{
    return m_yearEnd->progressGrid();
}
