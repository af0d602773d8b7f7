#include "CChildFrame.h"

#include "CMyFormView.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(QWidget *parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CChildFrame::~CChildFrame()
{
    clearFrameSlot();
}

CMyFormView *CChildFrame::view() const
{
    return qobject_cast<CMyFormView *>(widget());
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    QMdiSubWindow::closeEvent(event);
    // a form that keeps its input refuses the close and stays in its slot
    if (event->isAccepted()) {
        clearFrameSlot();
    }
}

void CChildFrame::clearFrameSlot()
{
    if (m_ppFrameSlot && *m_ppFrameSlot == this) {
        *m_ppFrameSlot = nullptr;
    }
    m_ppFrameSlot = nullptr;
}
