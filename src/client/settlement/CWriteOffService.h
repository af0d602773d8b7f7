#pragma once

#include "CResult.h"
#include "CSqlStatement.h"

#include <QList>
#include <QString>

class CDatabase;

// 往来核销 and its cancellation: a partner's open payments, receipts, payables and receivables
// settled against each other. A write-off is one WLHXD1 row and one WLHXD2 row per listed document
// with an amount to settle (group 1 and group 2 of its type; a row of 0 takes no part), and every
// document it names gets _HXJE back as the sum of its WLHXD2 lines and _WHXJE = _JE - _HXJE. The
// grids' texts are only hints: each write-off and cancellation is one transaction that locks the
// named documents, checks them afresh (audited, the partner's, the entry within what is open) and
// binds every value. A refusal or failure leaves the book as it was. The views 往来核销 and
// 往来核销取消 call it, and so do the tests.
class CWriteOffService
{
public:
    // One write-off type: the dictionary form and the money header table of each group.
    struct Type
    {
        QString name;  // 付款冲应付, 收款冲应收 or 应收冲应付
        QString form1; // 未核销付款单 ...
        QString table1; // FKD1 ...
        QString form2;
        QString table2;
    };
    // One listed document: the grid row it stands in (1 for the first data row; messages name
    // it), its serial and the text of its 本次核销 cell (empty for 0).
    struct Entry
    {
        int row = 0;
        int serial = 0;
        QString amount;
    };

    explicit CWriteOffService(CDatabase &db);

    // The types in the order the type box lists them; typeNamed returns nullptr for another text.
    static const QList<Type> &types();
    static const Type *typeNamed(const QString &name);

    // The partner's code by the code or the name typed (a code first); "往来户无效或为空!" (field
    // "DWBH") for an empty text, "往来户 "X" 不存在,请输入往来户的编号或名称!" naming an unknown one.
    CResult partnerCode(const QString &text, QString *code);

    // What a group's grid is filled with: the form's select list and lookup joins over the table,
    // the audited documents of the partner still open (_WHXJE<>0), by date and serial. Empty for a
    // table that is none of the four money headers; a form the dictionary lacks throws CDbError.
    CSqlStatement openItems(const QString &form, const QString &table, const QString &partner);
    // The partner's recorded write-offs, one row per line, through the list 往来核销单, by serial
    // (throws CDbError as openItems).
    CSqlStatement recorded(const QString &partner);

    // 确认核销. The type by name, the partner's code, the date as typed ("." removed, trimmed),
    // the documents of group 1 and group 2 with their entries. Refusals, in this order: no type
    // ("请先选择核销类型。", "HXLX"); partner ("往来户无效或为空!" or the unknown code named, "DWBH");
    // date ("核销日期不能为空", the open period's message, or for a date outside the current period one
    // naming the date and the period, "HXRQ"); a group without documents ("缺少核销记录"); an entry
    // that is no number ("第N行核销金额格式不正确!"), of the wrong sign or above what is open
    // ("第N行核销金额超出上限!"), field "G:N" for group G, row N; the groups' totals apart
    // ("两组合计金额不一致"); a document no longer audited, the partner's or open enough
    // ("数据已被修改,请刷新后重试!"). A document listed twice in a group takes both entries, which
    // together must fit what is open. Rows whose entry is 0 (empty, or rounding to 0 at cents) are
    // left out; a write-off that settles nothing at all is refused as "缺少核销记录" (after the
    // entries' form), and so is one of which a group settles nothing (after the totals: entries that
    // cancel out in one group against nothing). Done: "核销成功!", the new serial in *serial (else 0).
    CResult writeOff(const QString &type, const QString &partner, const QString &date,
                     const QList<Entry> &group1, const QList<Entry> &group2, int *serial = nullptr);

    // 取消核销 of the write-off with this serial, whichever of its lines was pointed at: its lines
    // and header go, and the documents it named are recomputed from the write-offs that remain.
    // Refusals: "该核销记录已不存在!"; a write-off dated outside the open period (naming its date and
    // the open period: a closed period's settled amounts stay as they were closed); a line of a
    // type the book cannot place ("不可识别的凭证类型,操作将取消!"). Done: "往来核销已取消!".
    CResult cancel(int serial);

private:
    CDatabase &m_db;
};
