#include "CWwhxQx.h"

CMyFormView *CWwhxQx::create(const CFormContext &context)
{
    return bookIsOpen() ? new CWwhxQx(context) : nullptr;
}

CWwhxQx::CWwhxQx(const CFormContext &context, QWidget *parent)
    : CWriteOffCancelView(context, QStringLiteral("委外核销取消"), QStringLiteral("委外核销单"),
                          QStringLiteral("确定要取消核销吗?"), parent)
    , m_service(db())
{
    buildList();
}

CResult CWwhxQx::partnerCodeOf(const QString &name, QString *code)
{
    return m_service.partnerCode(name, code);
}

CSqlStatement CWwhxQx::recordedOf(const QString &partner)
{
    return m_service.recorded(partner);
}

CResult CWwhxQx::cancelOf(int serial)
{
    return m_service.cancel(serial);
}
