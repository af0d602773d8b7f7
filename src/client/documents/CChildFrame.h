#pragma once

#include <QMdiSubWindow>

class CMyFormView;

// The frame in which the main window shows one form. When the frame closes or goes away it
// empties the main window's slot that held it, so a form is found open only while its frame
// lives. Focus or a click moving into the form brings the frame forward (QMdiSubWindow does so).
class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CChildFrame(QWidget *parent = nullptr);
    ~CChildFrame() override;

    CMyFormView *view() const;
    // The main window's variable that holds this frame; set to nullptr when the frame closes.
    // The owner of the variable detaches it (nullptr) before the variable goes away.
    void setFrameSlot(CChildFrame **slot) { m_ppFrameSlot = slot; }
    CChildFrame **frameSlot() const { return m_ppFrameSlot; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void clearFrameSlot();

    CChildFrame **m_ppFrameSlot = nullptr;
};
