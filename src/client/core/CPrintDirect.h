#pragma once

#include "CSqlStatement.h"

#include <QString>

class QWidget;

// 直接打印: prints the report_list template of a name over a data statement without a preview. A name without a
// row prints nothing and says nothing; a template whose column is empty prints with the automatic layout, so that
// the command never ends having printed nothing without a word.
class CPrintDirect
{
public:
    explicit CPrintDirect(QWidget *parent = nullptr); // nullptr: the active window

    CSqlStatement m_dataStatement;
    QString m_strReportName;
    QString m_strLineKey; // rows whose value here is NULL print no detail line

    // True when the report went to the printer (or to the QV_PRINT_TO_PDF file).
    bool run();

private:
    QWidget *m_parent;
};
