#pragma once

#include "CDecimal.h"
#include "CResult.h"
#include "CSqlStatement.h"

#include <QList>
#include <QString>
#include <QVariantList>

class CDatabase;

// 委外核销 and its cancellation: a processor's outsourcing returns (A7) tied to the issue lines
// (B6) they consumed. A write-off is one WWHXD1 row, one group-1 WWHXD2 row per line of every
// listed return (marked KCRKD1_HXBZ=1) and one group-2 row per listed issue line with the quantity
// written off on it (added to KCCKD2_HXSL). The cancellation subtracts exactly that again. Each is
// one transaction that locks the documents it names and checks them afresh; a refusal or failure
// leaves the book as it was. The views 委外核销 and 委外核销取消 call it, and so do the tests.
class COutsourcingWriteOffService
{
public:
    // A listed return: the grid row (1 for the first data row), its serial and whether the user
    // marked it (选择 √). Only marked returns are written off; a return with several lines stands
    // in several rows, is marked when any of them is, and is written off once, whole.
    struct Return
    {
        int row = 0;
        int serial = 0;
        bool marked = false;
    };
    // A listed issue line: grid row, the issue's serial, the line number and the text of its
    // 本次核销数量 cell (empty for 0).
    struct IssueLine
    {
        int row = 0;
        int serial = 0;
        int line = 0;
        QString quantity;
    };

    explicit COutsourcingWriteOffService(CDatabase &db);

    // The processor's code by the code or the name typed, as CWriteOffService::partnerCode finds it.
    CResult partnerCode(const QString &name, QString *code);

    // What the grids are filled with, through the forms 未核销回收单 and 未核销委外出库单: the
    // processor's audited returns not written off, one row per line (the leading 选择 column
    // empty); its audited outsourcing issue lines with quantity still open.
    CSqlStatement openReturns(const QString &partner);
    CSqlStatement openIssueLines(const QString &partner);
    // The processor's recorded write-offs, one row per line, through the list 委外核销单.
    // Each is ordered by date, serial and line; the dictionary is read through CStatementBuilder,
    // whose failures throw CDbError.
    CSqlStatement recorded(const QString &partner);

    // 确认核销. Refusals, in this order: partner ("往来户无效或为空!", "DWBH"); date ("核销日期不能为空"
    // or the open period's message, naming date and period for one outside it, "HXRQ"); no marked return or no issue line ("缺少核销记录"); a
    // quantity that is no number ("第N行核销数量格式不正确!"), of the wrong sign or above what is
    // open ("第N行核销数量超出上限!"), field "2:N"; a return already written off, unaudited or
    // another's (field "1:N"), an issue line gone or no longer open enough (field "2:N"):
    // "数据已被修改,请刷新后重试!". Entries are checked against what is open when the call starts,
    // and again on the locked lines, so a write-off committed meanwhile makes this one stale.
    // Done: "核销成功!", the new serial in *serial.
    CResult writeOff(const QString &partner, const QString &date, const QList<Return> &listed,
                     const QList<IssueLine> &issues, int *serial = nullptr);

    // 取消核销: the returns of the write-off get HXBZ 0, its issue lines lose its quantities, its
    // rows go. Refusals: "该核销记录已不存在!"; a write-off dated outside the open period (naming its
    // date and the open period: what a closed period wrote off stays). Done: "委外核销已成功取消!".
    CResult cancel(int serial);

private:
    bool partnerExists(const QString &code);
    int quantityDecimals();
    CResult checkEntries(const QString &partner, const QList<IssueLine> &issues, QList<CDecimal> *entries);
    // Header rows for update, in serial order; condition is program text over the header columns.
    void lockReturns(const QString &condition, const QVariantList &values);
    void lockIssues(const QString &condition, const QVariantList &values);

    CDatabase &m_db;
};
