#pragma once

#include "CPivotReportService.h"
#include "CReportView.h"

// The frame of the two pivot reports: a two-row header whose groups (one per warehouse or
// department) the service makes at each build, printed without a template. The view keeps the
// caption pairs of the build in progress and lays the header out from them after a good fill.
class CPivotReportView : public CReportView
{
    Q_OBJECT
public:
    // The caption rows of the last fill, one pair per column after 序号.
    const QList<CPivotReportService::Column> &columns() const { return m_columns; }

protected:
    CPivotReportView(const QString &title, const char *tableName, int templateId, const QString &filterCaption,
                     const CFormContext &context, QWidget *parent);

    // The statement of a build, its caption pairs kept for filled().
    CResultOf<CSqlStatement> take(const CResultOf<CPivotReportService::Pivot> &built);
    void filled() override;
    // A figure prints under its group's whole name and its word (成品库(一)数量), as the two caption
    // rows show it, never under the statement's shortened column name.
    QStringList printTitles() const override;
    // A warehouse's (a department's) columns: the group over their words.
    QStringList printGroups() const override;

private:
    static Options optionsFor(const QString &title, const char *tableName, int templateId,
                              const QString &filterCaption, const CFormContext &context);

    QList<CPivotReportService::Column> m_built; // of the build in progress
    QList<CPivotReportService::Column> m_columns;
};
