#include "CChildFrame.h"
#include "CMyFormView.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A form with a field, which may keep the user's input by refusing to close.
class FieldForm : public CMyFormView
{
public:
    FieldForm()
    {
        auto *layout = new QVBoxLayout(this);
        m_field = new QLineEdit(this);
        layout->addWidget(m_field);
        layout->addStretch();
    }
    QLineEdit *m_field = nullptr;
    bool m_keepInput = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_keepInput) {
            event->ignore();
        }
    }
};

CChildFrame *addFrame(QMdiArea &area, CMyFormView *view, CChildFrame **slot)
{
    auto *frame = new CChildFrame;
    frame->setWidget(view);
    area.addSubWindow(frame);
    *slot = frame;
    frame->setFrameSlot(slot);
    frame->show();
    return frame;
}
} // namespace

class tst_CChildFrame : public QObject
{
    Q_OBJECT
private slots:
    void closingEmptiesTheSlot();
    void formThatKeepsInputKeepsItsSlot();
    void slotOfAnotherFrameUntouched();
    void clickIntoFormBringsItsFrameForward();
};

void tst_CChildFrame::closingEmptiesTheSlot()
{
    QMdiArea area;
    CChildFrame *slot = nullptr;
    auto *view = new FieldForm;
    QPointer<CChildFrame> frame = addFrame(area, view, &slot);
    QCOMPARE(frame->view(), view);
    QVERIFY(frame->testAttribute(Qt::WA_DeleteOnClose));

    QVERIFY(frame->close());
    QVERIFY(!slot); // at once: a command run now opens a fresh form
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frame);

    // a frame destroyed without closing (the main window going away) empties it too
    CChildFrame *other = nullptr;
    delete addFrame(area, new FieldForm, &other);
    QVERIFY(!other);
}

void tst_CChildFrame::formThatKeepsInputKeepsItsSlot()
{
    QMdiArea area;
    CChildFrame *slot = nullptr;
    auto *view = new FieldForm;
    view->m_keepInput = true;
    CChildFrame *frame = addFrame(area, view, &slot);
    QVERIFY(!frame->close());
    QCOMPARE(slot, frame);
    view->m_keepInput = false;
    QVERIFY(frame->close());
    QVERIFY(!slot);
}

void tst_CChildFrame::slotOfAnotherFrameUntouched()
{
    QMdiArea area;
    CChildFrame *slot = nullptr;
    CChildFrame *old = addFrame(area, new FieldForm, &slot);
    CChildFrame *fresh = addFrame(area, new FieldForm, &slot);
    delete old; // the slot already holds the fresh frame
    QCOMPARE(slot, fresh);
    QVERIFY(!fresh->view()->hasUnsavedInput());

    auto *plain = new CChildFrame; // a frame without a form has no view
    plain->setWidget(new QWidget);
    area.addSubWindow(plain);
    QVERIFY(!plain->view());
}

void tst_CChildFrame::clickIntoFormBringsItsFrameForward()
{
    QMdiArea area;
    area.resize(800, 600);
    CChildFrame *firstSlot = nullptr;
    CChildFrame *secondSlot = nullptr;
    auto *firstView = new FieldForm;
    CChildFrame *first = addFrame(area, firstView, &firstSlot);
    CChildFrame *second = addFrame(area, new FieldForm, &secondSlot);
    area.show();
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    area.tileSubWindows();
    area.setActiveSubWindow(second);
    QCOMPARE(area.activeSubWindow(), second);

    QTest::mouseClick(firstView->m_field, Qt::LeftButton);
    QTRY_COMPARE(area.activeSubWindow(), first);
    area.setActiveSubWindow(second);
    QTest::mouseClick(firstView, Qt::LeftButton, {}, QPoint(5, firstView->height() - 5)); // no field there
    QTRY_COMPARE(area.activeSubWindow(), first);
}

QTEST_MAIN(tst_CChildFrame)
#include "tst_CChildFrame.moc"
