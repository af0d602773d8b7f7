#pragma once

#include "CFormContext.h"

#include <QWidget>

// The base of every form the main window opens in a frame of its own. The main window talks to
// a form only through these calls: its mode (whether unsaved input would be lost), LoadBill for
// the drill-down from reports, and setCheck for the menu commands that open a form with a box
// ticked. A view that serves several forms passes g_nFormTemplateID as its template.
class CMyFormView : public QWidget
{
    Q_OBJECT
public:
    // The layout of no real form: a bare CMyFormView never stands for one.
    static constexpr int NoTemplate = 301;

    enum class Mode {
        Browsing,
        Adding,
        Editing
    };
    Q_ENUM(Mode)

    CMyFormView(int templateId, const CFormContext &context, QWidget *parent = nullptr);
    explicit CMyFormView(const CFormContext &context = CFormContext(), QWidget *parent = nullptr);

    int templateId() const { return m_templateId; }
    const CFormContext &context() const { return m_context; }
    // The main window as the form's context names it (nullptr outside a main window).
    CFrameServices *frame() const { return m_context.frame; }

    virtual Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    // True while a new or edited document is not saved: the main window asks before it is replaced.
    virtual bool hasUnsavedInput() const { return mode() != Mode::Browsing; }

    // Shows the document with this serial (an empty serial only returns to browsing); false when
    // the form refused or cannot load documents.
    virtual bool LoadBill(const QString &serial);
    // Ticks or clears a box by its control id; forms without that box ignore it.
    virtual void setCheck(int controlId, bool on);

    // The document forms keep their mode as the text "0" browsing, "1" new, "2" editing; anything
    // else (a form that has loaded nothing yet) is browsing.
    static Mode modeFromText(const QString &text);
    static QString textOf(Mode mode);

    // True with an open book; otherwise the user is told and the view's create() opens nothing.
    static bool bookIsOpen();

private:
    CFormContext m_context;
    int m_templateId = NoTemplate;
    Mode m_mode = Mode::Browsing;
};
