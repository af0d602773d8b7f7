#include "CCostingCommand.h"

#include "CCostingService.h"
#include "CDatabase.h"
#include "CDbWorker.h"
#include "CPrompts.h"
#include "CWaitCursor.h"

namespace {
const char *const kConfirm = "本次核算将可能花费您几分钟的时间，请耐心等待成功提示，继续吗?";
const char *const kConfirmTitle = "用户确认";
const char *const kNoticeTitle = "系统提示";
const char *const kErrorTitle = "运行错误";
} // namespace

bool CCostingCommand::run(CDatabase &db, Run run)
{
    CPrompts &prompts = CPrompts::instance();
    if (!prompts.question(QString::fromUtf8(kConfirm), QString::fromUtf8(kConfirmTitle))) {
        return false;
    }
    CResult result;
    {
        // the run holds its transaction for a while: on a connection and thread of its own
        CWaitCursor wait;
        result = CDbWorker::run(db.params(), [run](CDatabase &own) {
            CCostingService service(own);
            return run == Run::Issues ? service.costIssues() : service.costReceipts();
        });
    }
    if (result.ok) {
        prompts.information(result.message, QString::fromUtf8(kNoticeTitle));
    } else if (result.failure) {
        prompts.error(result.message, QString::fromUtf8(kErrorTitle));
    } else {
        prompts.warning(result.message, QString::fromUtf8(kNoticeTitle));
    }
    return result.ok;
}
