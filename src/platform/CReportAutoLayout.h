#pragma once

#include "CReportDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

// The report laid out without a template: a blue title, the caller's parameters as label and value pairs at most
// three to a row and wrapped to the printable width, one grid column per data column typed from the dictionary,
// and totals under the summed columns. Columns keep their natural widths (a figure column widens to its figures
// when printed, CReportRenderer): a report too wide for the page turns
// landscape, and one too wide even then prints its columns on following pages, the leading text columns (the
// row captions) repeated on each and a group's columns kept together; the title and the parameters head every
// page. The caller reads the dictionary; no SQL runs here.
class CReportAutoLayout
{
public:
    struct Column
    {
        QString name;      // the data column's caption
        QString type;      // the dictionary's 类型 ("" when the column has no dictionary row)
        bool total = false; // the dictionary's 合计 is set
        QString title{};    // the printed caption; "" for the name
        QString group{};    // neighbouring columns of one group never part on paper; "" for none
    };

    // hidden: the captions of the report's hidden columns (表头=0 and 显示=0); they are left out.
    static CReportDocument build(const QString &title, const QList<Column> &columns, const QStringList &parameters,
                                 const QStringList &hidden = {});
    // Makes every grid column whose name is in hidden invisible; returns how many it hid.
    static int hideColumns(CReportDocument *document, const QStringList &hidden);
    // A column's natural print width in cm, from its caption and type; decides portrait or landscape.
    static double naturalWidth(const Column &column);
};
