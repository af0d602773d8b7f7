#pragma once

#include <QString>

class CFrameServices;

// What the main window hands a form as it creates it: the command that opened it, the view class,
// the layout template and the form name (document type, list or report name) of a view that
// serves several forms, a list's extra condition, the frame title, and the main window itself.
struct CFormContext
{
    int commandId = 0;
    QString view;
    int templateId = 0;
    QString formName;
    QString condition; // " and ..." appended to a list's query: SQL the program itself writes, never a user's value
    QString title;     // frame title, empty to keep the view's own
    CFrameServices *frame = nullptr; // the main window, for the form's calls back to it
};

// The layout id and the name of the form about to be created. The main window sets them just
// before it creates a view that serves several forms (the template only when the form has one,
// the name only when it has one) and never resets them; such a view reads the template in its
// constructor and the name once in its set-up, keeping its own copy.
extern int g_nFormTemplateID;
extern QString g_strFormName;
