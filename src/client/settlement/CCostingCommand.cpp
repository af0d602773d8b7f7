#include "CCostingCommand.h"

#include "CCostingService.h"
#include "CDatabase.h"
#include "CProgressRun.h"
#include "CPrompts.h"

namespace {
const char *const kCostingConfirm = "本次核算将可能花费您几分钟的时间，请耐心等待成功提示，继续吗?";
const char *const kCostingConfirmTitle = "用户确认";
const char *const kCostingNoticeTitle = "系统提示";
const char *const kCostingErrorTitle = "运行错误";
const char *const kCostingIssuesTitle = "出库核算";
const char *const kCostingReceiptsTitle = "入库核算";
} // namespace

bool CCostingCommand::run(CDatabase &db, Run run)
{
    CPrompts &prompts = CPrompts::instance();
    if (!prompts.question(QString::fromUtf8(kCostingConfirm), QString::fromUtf8(kCostingConfirmTitle))) {
        return false;
    }
    // the run holds its transaction for a while: on a connection and thread of its own, its steps
    // shown as they come
    const CResult result = CProgressRun::run(
        db.params(), QString::fromUtf8(run == Run::Issues ? kCostingIssuesTitle : kCostingReceiptsTitle),
        [run](CDatabase &own, CProgress &progress) {
            CCostingService service(own, progress);
            return run == Run::Issues ? service.costIssues() : service.costReceipts();
        });
    if (result.ok) {
        prompts.information(result.message, QString::fromUtf8(kCostingNoticeTitle));
    } else if (result.failure) {
        prompts.error(result.message, QString::fromUtf8(kCostingErrorTitle));
    } else {
        prompts.warning(result.message, QString::fromUtf8(kCostingNoticeTitle));
    }
    return result.ok;
}
