#pragma once

#include "CReportDocument.h"

#include <QUndoCommand>

#include <functional>

// One change of the designer: the design before and after it. Undo and redo hand the one or the other to the
// designer, which shows it.
class CReportDesignCommand : public QUndoCommand
{
public:
    CReportDesignCommand(const QString &text, CReportDocument before, CReportDocument after,
                         std::function<void(const CReportDocument &)> apply);

    void undo() override;
    void redo() override;

private:
    CReportDocument m_before;
    CReportDocument m_after;
    std::function<void(const CReportDocument &)> m_apply;
};
