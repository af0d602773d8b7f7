#include "CInvoiceSettlement.h"

#include "CDatabase.h"

CInvoiceSettlement::CInvoiceSettlement(CDatabase &db, const QString &formName, const QString &userName)
    : m_db(db), m_formName(formName), m_userName(userName)
{
    if (formName == QStringLiteral("采购发票")) {
        m_kind = Kind::Purchase;
        m_known = true;
    } else if (formName == QStringLiteral("委外发票")) {
        m_kind = Kind::Outsourcing;
        m_known = true;
    } else if (formName == QStringLiteral("销售发票")) {
        m_kind = Kind::Sales;
        m_known = true;
    }
}

CResult CInvoiceSettlement::audit(int)
{
    return CResult::refused(QStringLiteral("发票审核尚未完成"));
}

CResult CInvoiceSettlement::checkUnauditPeriod(int)
{
    return CResult::refused(QStringLiteral("发票审核尚未完成"));
}

CResult CInvoiceSettlement::unaudit(int)
{
    return CResult::refused(QStringLiteral("发票审核尚未完成"));
}
