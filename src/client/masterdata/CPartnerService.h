#pragma once

#include "CMasterItemService.h"

// The trading partners (ZWDWZD): any document that names a partner, money documents included,
// keeps it from being deleted. Names are unique.
class CPartnerService : public CMasterItemService
{
public:
    explicit CPartnerService(CDatabase &db, const CStatementBuilder::Decimals &decimals = {});

    bool isUsed(const QString &code) override;
    QString usageRefusal(const QString &code) override;

    static const char *const kUsed;
};
