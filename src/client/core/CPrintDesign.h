#pragma once

#include "CPrintService.h"
#include "CSqlStatement.h"

#include <QDialog>
#include <QStringList>

class CDatabase;
class CReportDesigner;
class QCloseEvent;

// 打印设计: edits one stored print template of a report (slot 1 or 2 of its reportlist row) in the designer and
// saves it back into that row. The caller's data statement gives the designer its fields; templates keep no SQL.
class CPrintDesign : public QDialog
{
    Q_OBJECT

public:
    explicit CPrintDesign(CDatabase &db, QWidget *parent = nullptr);

    void setReportName(const QString &name) { m_reportName = name; }
    void setTemplateSlot(CPrintService::Slot slot) { m_slot = slot; }
    void setDataStatement(const CSqlStatement &statement) { m_statement = statement; }
    void setParameterNames(const QStringList &names) { m_parameterNames = names; }

    // Reads the template and shows it; false when the dialog has closed instead (no slot, no row, a read error).
    bool start();
    // Starts the dialog unless start() already has, then runs it.
    int exec() override;

    // 保存; false (after the message) when the template was not stored.
    bool save();
    // Runs a numbered action of the menu; 203 first reads the fields of the data statement.
    bool runAction(int action);
    bool isModified() const;
    CReportDesigner *designer() const { return m_designer; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Whether the dialog may end: asks to save a changed design, and keeps it open when that save fails.
    bool mayClose();

    CPrintService m_service;
    CReportDesigner *m_designer = nullptr;
    QString m_reportName;
    CPrintService::Slot m_slot = CPrintService::Slot::None;
    CSqlStatement m_statement;
    QStringList m_parameterNames;
    bool m_closing = false;
    bool m_started = false;
};
