#include "CProgressWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTickMs = 250;
const QString kWorking = QStringLiteral("正在处理,请稍候...");
} // namespace

CProgressWindow::CProgressWindow(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_step = new QLabel(kWorking, this);
    m_step->setObjectName(QStringLiteral("progressStep"));
    m_step->setMinimumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("progressCount"));
    m_elapsed = new QLabel(this);
    m_elapsed->setObjectName(QStringLiteral("progressElapsed"));
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_count, 1);
    foot->addWidget(m_elapsed);
    layout->addWidget(new QLabel(title, this));
    layout->addWidget(m_step);
    layout->addWidget(m_bar);
    layout->addLayout(foot);
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CProgressWindow::tick);
    m_clock.start();
    m_timer->start();
    tick();
}

void CProgressWindow::report(const QString &step, qint64 done, qint64 total)
{
    // the run's thread hands the figures over; the window shows them in its own
    QPointer<CProgressWindow> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, step, done, total]() {
            if (self) {
                self->showFigures(step, done, total);
            }
        },
        Qt::QueuedConnection);
}

void CProgressWindow::showFigures(const QString &step, qint64 done, qint64 total)
{
    const bool fresh = !step.isEmpty() && (m_steps.isEmpty() || m_steps.last() != step);
    if (fresh) {
        m_steps << step;
    }
    m_step->setText(step.isEmpty() ? kWorking : step);
    if (total > 0) {
        // the bar holds ints: large counts are shown in thousandths
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::min<qint64>(1000, done * 1000 / total)));
        m_count->setText(QStringLiteral("已完成 %1 / %2").arg(done).arg(total));
    } else {
        m_bar->setRange(0, 0);
        m_count->setText(done > 0 ? QStringLiteral("已完成 %1").arg(done) : QString());
    }
    if (fresh) {
        emit stepShown(step);
    }
}

QString CProgressWindow::stepText() const
{
    return m_step->text();
}

QString CProgressWindow::countText() const
{
    return m_count->text();
}

void CProgressWindow::tick()
{
    m_elapsed->setText(QStringLiteral("已用时 %1 秒").arg(m_clock.elapsed() / 1000));
}

// the run cannot be left half done: the window goes when the run ends
void CProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void CProgressWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
