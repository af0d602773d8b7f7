#pragma once

#include "CProgress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

class QLabel;
class QProgressBar;
class QTimer;

// The window of a long run: its title, the step it is on, a bar of rows or steps done (moving on
// its own while a step cannot count) and the seconds gone, so a user sees the program at work.
// report() may be called from any thread; the window takes it through its event loop.
class CProgressWindow : public QDialog, public CProgress
{
    Q_OBJECT
public:
    explicit CProgressWindow(const QString &title, QWidget *parent = nullptr);

    void report(const QString &step, qint64 done = 0, qint64 total = 0) override;

    QString stepText() const;
    QString countText() const;
    QProgressBar *bar() const { return m_bar; }
    // Every step shown, in order, each once.
    const QStringList &steps() const { return m_steps; }

signals:
    // A new step is on screen.
    void stepShown(const QString &step);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFigures(const QString &step, qint64 done, qint64 total);
    void tick();

    QLabel *m_step = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_elapsed = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    QStringList m_steps;
};
