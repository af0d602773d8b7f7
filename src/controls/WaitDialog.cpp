#include "WaitDialog.h"

#include "CDrawTools.h"

#include <QLabel>
#include <QVBoxLayout>

WaitDialog::WaitDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    m_label = new QLabel(TextForTick(0), this);
    m_label->setObjectName(QStringLiteral("1174"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    setFixedSize(CDrawTools::DialogUnitsToPixels(font(), QSize(111, 35)));
}

QString WaitDialog::TextForTick(int tick)
{
    switch (tick % 3) {
    case 1:
        return QStringLiteral("正在刷新,请稍后.");
    case 2:
        return QStringLiteral("正在刷新,请稍后..");
    default:
        return QStringLiteral("正在刷新,请稍后...");
    }
}

QString WaitDialog::Text() const
{
    return m_label->text();
}

void WaitDialog::OnTimer()
{
    m_label->setText(TextForTick(m_ticks));
    ++m_ticks;
    repaint();
}

void WaitDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *p = parentWidget()) {
        const QPoint centre = p->mapToGlobal(p->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

// the window is modeless: OK and Cancel close it rather than end a modal loop
void WaitDialog::accept()
{
    hide();
}

void WaitDialog::reject()
{
    hide();
}
