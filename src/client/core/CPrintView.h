#pragma once

#include "CPrintData.h"
#include "CReportData.h"
#include "CReportDocument.h"
#include "CSqlStatement.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class CReportPreview;

// 打印预览: one report over one fetch of its data statement, either shown in the preview or printed at once. The
// stored template of the report's reportlist row prints where there is a usable one, else the automatic layout.
// Run it with run(); the caller sets the inputs first.
class CPrintView : public QDialog
{
    Q_OBJECT
public:
    // How preparing the report ended.
    enum class Outcome {
        Ready,     // the report is laid out over its data
        NoRecords, // automatic layout over no rows: told the user
        Failed     // told the user
    };

    explicit CPrintView(QWidget *parent = nullptr); // nullptr: the active window

    CSqlStatement m_dataStatement;  // the rows to print (values bound)
    QString m_strReportName;        // reportlist_bbmc, the 表名 of the dictionary rows, the automatic title
    bool m_bUseTemplate = true;     // false: the automatic layout
    bool m_bPrintNow = false;       // print at once; the dialog is never shown
    QString m_strTemplateField = QStringLiteral("REPORTLIST_BBNR1"); // or REPORTLIST_BBNR2
    QList<QPair<QString, QString>> m_parameters; // name -> text as shown on screen, in order
    QString m_strLineKey;           // rows whose value here is NULL print no detail line
    QStringList m_columnTitles;     // automatic layout: the printed caption of each data column ("": its name)
    QStringList m_columnGroups;     // automatic layout: the group of each data column ("": none), kept on one page
    // Rows read already (a free query's, by its read-only runner): printed in place of a fetch of
    // m_dataStatement, so nothing runs on the book connection for them.
    std::optional<CPrintData> m_printData;

    // Prepares the report, then prints it or shows the preview modally (through CPrompts::exec).
    void run();
    // Fetches the data and lays the report out; run() calls it.
    Outcome prepare();
    // The report as prepared.
    const CReportDocument &document() const { return m_document; }
    const CReportData &data() const { return m_data; }
    bool usesStoredTemplate() const { return m_storedTemplate; }
    CReportPreview *preview() const { return m_preview; }

private:
    CReportPreview *m_preview = nullptr;
    CReportDocument m_document;
    CReportData m_data;
    bool m_storedTemplate = false;
};
