#pragma once

#include "CPrintData.h"
#include "CPrintService.h"
#include "CReportData.h"
#include "CReportDocument.h"
#include "CResultOf.h"

#include <QList>
#include <QPair>
#include <QString>

// What the print preview and the direct print share: the fetched rows as report data with the book's decimals,
// and the automatic layout of a report from its dictionary rows with its hidden columns left out.
class CPrintReport
{
public:
    static CReportData reportData(const CPrintData &rows, const QList<QPair<QString, QString>> &parameters,
                                  const QString &lineKey);
    // titles: the printed caption of each data column in order, where it differs from the column's
    // name ("" or a short list: the name). A column without a dictionary row is typed by its caption's word.
    // groups: the group of each data column ("" or a short list: none), whose neighbours of one group
    // print on one page.
    static CResultOf<CReportDocument> automaticLayout(CPrintService &service, const QString &reportName,
                                                      const CPrintData &rows, const QStringList &parameters,
                                                      const QStringList &titles = {},
                                                      const QStringList &groups = {});
    // The message that names a template which cannot be read.
    static QString damagedTemplateText(const QString &reportName, const QString &why);
};
