#include "CCostingCommand.h"

#include "CCostingService.h"
#include "CDatabase.h"
#include "CProgressRun.h"
#include "CPrompts.h"

namespace {
const char *const kConfirm = "本次核算将可能花费您几分钟的时间，请耐心等待成功提示，继续吗?";
const char *const kConfirmTitle = "用户确认";
const char *const kNoticeTitle = "系统提示";
const char *const kErrorTitle = "运行错误";
const char *const kIssuesTitle = "出库核算";
const char *const kReceiptsTitle = "入库核算";
} // namespace

bool CCostingCommand::run(CDatabase &db, Run run)
{
    CPrompts &prompts = CPrompts::instance();
    if (!prompts.question(QString::fromUtf8(kConfirm), QString::fromUtf8(kConfirmTitle))) {
        return false;
    }
    // the run holds its transaction for a while: on a connection and thread of its own, its steps
    // shown as they come
    const CResult result = CProgressRun::run(
        db.params(), QString::fromUtf8(run == Run::Issues ? kIssuesTitle : kReceiptsTitle),
        [run](CDatabase &own, CProgress &progress) {
            CCostingService service(own, progress);
            return run == Run::Issues ? service.costIssues() : service.costReceipts();
        });
    if (result.ok) {
        prompts.information(result.message, QString::fromUtf8(kNoticeTitle));
    } else if (result.failure) {
        prompts.error(result.message, QString::fromUtf8(kErrorTitle));
    } else {
        prompts.warning(result.message, QString::fromUtf8(kNoticeTitle));
    }
    return result.ok;
}
