#include "CSysPeriodEndSheet.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbWorker.h"
#include "CPeriodClosingService.h"
#include "CPgDump.h"
#include "CProfile.h"
#include "CProgress.h"
#include "CProgressRun.h"
#include "CQVSoftApp.h"
#include "CPrompts.h"
#include "CSysYearEnd.h"
#include "TabSheet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>


const char *const CSysPeriodEndSheet::kReloadFailed = "已转入第 %1 期,但重新读取账套参数失败: %2";

namespace {
const char *const kRunClose = "确定结转";
const char *const kRunReopen = "确定反结转";
const char *const kRunYear = "确定年结转";
const char *const kCloseTitle = "期末结转";
const char *const kReopenTitle = "反结转";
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

// A refusal is the user's to mend, a failure the database's. Where the book is not in the state
// for the step (opening phase, first or year-end period, calendar ends) it is a notice; documents
// in the way are a warning.
void showOutcome(const CResult &r)
{
    using S = CPeriodClosingService;
    static const QStringList notices = {tr8(S::kNotOpened),   tr8(S::kYearEnd),           tr8(S::kNoNextPeriod),
                                        tr8(S::kFirstPeriod), tr8(S::kNoPreviousPeriod), tr8(S::kNotYearEnd)};
    if (r.failure) {
        CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
    } else if (notices.contains(r.message)) {
        CPrompts::instance().information(r.message, QStringLiteral("提示"));
    } else {
        CPrompts::instance().warning(r.message, QStringLiteral("警告"));
    }
}
// The sheet's picture on the left: a calendar leaf on a blue band, drawn rather than shipped.
QPixmap periodEndPicture()
{
    QPixmap pm(96, 320);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, pm.height());
    band.setColorAt(0, QColor(0x2B, 0x5C, 0xB8));
    band.setColorAt(1, QColor(0x9F, 0xBF, 0xEE));
    p.fillRect(pm.rect(), band);
    const QRectF leaf(18, 40, 60, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(leaf, 5, 5);
    p.setBrush(QColor(0xD0, 0x3A, 0x2F));
    p.drawRoundedRect(QRectF(leaf.left(), leaf.top(), leaf.width(), 16), 5, 5);
    p.drawRect(QRectF(leaf.left(), leaf.top() + 8, leaf.width(), 8));
    p.setBrush(QColor(0x8A, 0x9B, 0xB5));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            p.drawRect(QRectF(leaf.left() + 6 + c * 10.5, leaf.top() + 22 + r * 10, 6, 6));
        }
    }
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    const QString title = QStringLiteral("期末处理");
    for (int i = 0; i < title.size(); ++i) {
        p.drawText(QRectF(0, 130 + i * 30, pm.width(), 30), Qt::AlignCenter, title.at(i));
    }
    return pm;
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
    auto *picture = new QLabel(this);
    picture->setPixmap(periodEndPicture());
    picture->setAlignment(Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(m_tabs, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    resize(740, 400);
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
    // writing the closing stock reads the whole period: on a connection and thread of its own,
    // behind a window that shows the steps
    const CPeriodClosingService::Move move = plan.value;
    const CResult r = CProgressRun::run(
        m_db.params(), reopen ? tr8(kReopenTitle) : tr8(kCloseTitle),
        [move, reopen](CDatabase &db, CProgress &progress) {
            CPeriodClosingService own(db);
            const auto told = [&progress](const QString &step, bool) { progress.report(step); };
            return reopen ? own.reopen(move, told) : own.close(move, told);
        },
        this);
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
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose(m_yearEnd->clearBox()->isChecked());
    if (!plan.ok) {
        showOutcome(plan);
        return;
    }
    // without the tool the close cannot start: say so before asking
    const QString tools = toolFolder();
    try {
        CPgDump(m_db.params(), tools).tool(QStringLiteral("pg_dump"));
    } catch (const CDbError &e) {
        showOutcome(CResult::failed(tr8(CPeriodClosingService::kBackupFailed).arg(e.userText())));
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
    const CQVSoftApp *app = CQVSoftApp::instance();
    const QString user = app ? app->m_strUserName : QString(); // maker and auditor of the carried stock
    QPointer<CSysYearEnd> progressPage(m_yearEnd);
    setEnabled(false);
    const CResult r = CDbWorker::run(m_db.params(), [move, clear, folder, stem, tools, user, progressPage](CDatabase &db) {
        CPeriodClosingService service(db, user);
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
