#include "CPartnerService.h"

#include "CDatabase.h"

const char *const CPartnerService::kUsed = "该项目在业务单据中已经使用,不能删除!";

namespace {

CMasterItemService::Names partnerNames()
{
    CMasterItemService::Names n;
    n.form = QStringLiteral("往来户信息");
    n.table = QStringLiteral("zwdwzd");
    n.idColumn = QStringLiteral("zwdwzd_id");
    n.codeColumn = QStringLiteral("zwdwzd_dwbh");
    n.nameColumn = QStringLiteral("zwdwzd_dwmc");
    n.categoryColumn = QStringLiteral("zwdwzd_lbbh");
    n.enableColumn = QStringLiteral("zwdwzd_yxbz");
    n.categoryTable = QStringLiteral("zwdwlb");
    n.codeCaption = QStringLiteral("往来户编号");
    n.idCaption = QStringLiteral("往来户ID");
    n.searchCaptions = {QStringLiteral("往来户编号"), QStringLiteral("名称"), QStringLiteral("全称")};
    n.alreadyEnabled = QStringLiteral("该单位已启用");
    n.alreadyDisabled = QStringLiteral("该单位已禁用");
    n.uniqueName = true;
    return n;
}

} // namespace

CPartnerService::CPartnerService(CDatabase &db, const CStatementBuilder::Decimals &decimals)
    : CMasterItemService(db, partnerNames(), decimals)
{
}

bool CPartnerService::isUsed(const QString &code)
{
    return m_db
        .scalar(QStringLiteral("select exists(select 1 from v_ballwl where ff_dwbh = ?)"), {code},
                QStringLiteral("checking the usage"))
        .toBool();
}

QString CPartnerService::usageRefusal(const QString &code)
{
    return isUsed(code) ? QString::fromUtf8(kUsed) : QString();
}
