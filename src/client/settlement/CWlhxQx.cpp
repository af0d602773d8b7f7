#include "CWlhxQx.h"

CMyFormView *CWlhxQx::create(const CFormContext &context)
{
    return bookIsOpen() ? new CWlhxQx(context) : nullptr;
}

CWlhxQx::CWlhxQx(const CFormContext &context, QWidget *parent)
    : CWriteOffCancelView(context, QStringLiteral("往来核销取消"), QStringLiteral("往来核销单"),
                          QStringLiteral("确定要取消核销吗?"), parent)
    , m_service(db())
{
    buildList();
}

CResult CWlhxQx::partnerCodeOf(const QString &name, QString *code)
{
    return m_service.partnerCode(name, code);
}

CSqlStatement CWlhxQx::recordedOf(const QString &partner)
{
    return m_service.recorded(partner);
}

CResult CWlhxQx::cancelOf(int serial)
{
    return m_service.cancel(serial);
}
