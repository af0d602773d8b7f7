#include "CWriteOffService.h"

#include "CDatabase.h"

CWriteOffService::CWriteOffService(CDatabase &db)
    : m_db(db)
{
}

const QList<CWriteOffService::Type> &CWriteOffService::types()
{
    static const QList<Type> all = {
        {QStringLiteral("付款冲应付"), QStringLiteral("未核销付款单"), QStringLiteral("FKD1"),
         QStringLiteral("未核销应付款单"), QStringLiteral("YFKD1")},
        {QStringLiteral("收款冲应收"), QStringLiteral("未核销收款单"), QStringLiteral("SKD1"),
         QStringLiteral("未核销应收款单"), QStringLiteral("YSKD1")},
        {QStringLiteral("应收冲应付"), QStringLiteral("未核销应收款单"), QStringLiteral("YSKD1"),
         QStringLiteral("未核销应付款单"), QStringLiteral("YFKD1")},
    };
    return all;
}

const CWriteOffService::Type *CWriteOffService::typeNamed(const QString &name)
{
    for (const Type &t : types()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

CResult CWriteOffService::partnerCode(const QString &, QString *)
{
    return CResult::failed(QString());
}

CSqlStatement CWriteOffService::openItems(const QString &, const QString &, const QString &)
{
    return {};
}

CSqlStatement CWriteOffService::recorded(const QString &)
{
    return {};
}

CResult CWriteOffService::writeOff(const QString &, const QString &, const QString &, const QList<Entry> &,
                                   const QList<Entry> &, int *)
{
    return CResult::failed(QString());
}

CResult CWriteOffService::cancel(int)
{
    return CResult::failed(QString());
}
