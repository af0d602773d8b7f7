#include "COutsourcingWriteOffService.h"

#include "CDatabase.h"

COutsourcingWriteOffService::COutsourcingWriteOffService(CDatabase &db)
    : m_db(db)
{
}

CResult COutsourcingWriteOffService::partnerCode(const QString &, QString *)
{
    return CResult::failed(QString());
}

CSqlStatement COutsourcingWriteOffService::openReturns(const QString &)
{
    return {};
}

CSqlStatement COutsourcingWriteOffService::openIssueLines(const QString &)
{
    return {};
}

CSqlStatement COutsourcingWriteOffService::recorded(const QString &)
{
    return {};
}

CResult COutsourcingWriteOffService::writeOff(const QString &, const QString &, const QList<Return> &,
                                              const QList<IssueLine> &, int *)
{
    return CResult::failed(QString());
}

CResult COutsourcingWriteOffService::cancel(int)
{
    return CResult::failed(QString());
}
