#pragma once

#include <QString>

class QObject;

// Reads and writes the value of a bound form control without knowing its widget class: a check
// box by its "checked" property, a combo box by its current text, anything else by "text". The
// control binding and the statement builders read controls only through here, so services stay
// free of widgets and tests may bind plain objects that carry those properties.
class CControlValue
{
public:
    static bool isCheckBox(const QObject *control); // a QCheckBox or anything checkable without text entry
    static bool isComboBox(const QObject *control); // a QComboBox (it has "currentIndex")
    // The text a control shows: a combo box's selected item ("" when none is selected), an edit's
    // text; "1"/"0" for a check box.
    static QString text(const QObject *control);
    static bool isChecked(const QObject *control);
    static void setText(QObject *control, const QString &text); // a combo box selects the item or shows the text
    static void setChecked(QObject *control, bool checked);
    static int controlId(const QObject *control); // the "controlId" property; 0 when absent
    static const char *const kControlIdProperty;  // "controlId": the dialog control id a widget carries
};
