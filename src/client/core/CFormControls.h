#pragma once

#include "CColumnDef.h"

#include <QList>
#include <QString>

class CDataEdit;
class QWidget;

// Sets up the entry edits of a form from the dictionary: every bound CDataEdit among the form's
// controls gets the mode of its field's type (D date, numeric types number, anything else lookup),
// the logical table, the field's lookup code and, when it has one, the browse button "...".
//
// Forms create their field edits as CDataEdit (promoted in the .ui). A bound plain QLineEdit is
// left as it is: replacing it would leave the form's own pointer and its field map on a deleted
// widget.
class CFormControls
{
public:
    // Reads the table's rows from the open book (CColumnDictionary); the edits set up, in the
    // order of the form's controls. Any failure shows "控件初始化时出错!"; edits already set up stay so.
    static QList<CDataEdit *> InitFormControls(QWidget *form, const QString &table);
    static QList<CDataEdit *> InitFormControls(QWidget *form, const QString &table, const QList<CColumnDef> &rows);

    static const char *const kInitFailed; // "控件初始化时出错!"
};
