#include "CReportDesignCommand.h"

CReportDesignCommand::CReportDesignCommand(const QString &text, CReportDocument before, CReportDocument after,
                                           std::function<void(const CReportDocument &)> apply)
    : QUndoCommand(text)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_apply(std::move(apply))
{
}

void CReportDesignCommand::undo()
{
    m_apply(m_before);
}

void CReportDesignCommand::redo()
{
    m_apply(m_after);
}
