#pragma once

#include <QDialog>

class QLabel;

// A small frameless "please wait" window whose text grows dots on every tick of its creator's timer.
class WaitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WaitDialog(QWidget *parent = nullptr);

    QString Text() const;
    int Ticks() const { return m_ticks; }
    // One tick: the text by the counter modulo 3, then the counter moves on.
    void OnTimer();
    static QString TextForTick(int tick);

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    int m_ticks = 0;
};
