#pragma once

#include "CResult.h"
#include "CResultOf.h"
#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

// The document query lists and the all-documents overview: which documents a list shows (its
// definition in the column dictionary, its type from IOBDZD), the statements of its headings,
// rows and quick summary, and the two changes a list makes to a document: deleting one that is
// not audited and stopping or resuming an order. A change is one conditional statement in one
// transaction, so a document audited, deleted or changed by another user meanwhile is left alone
// and the user told. Statements bind every value; the filter names the list's captions.
class CQueryListService
{
public:
    static constexpr int kMaxLines = 500;

    // What a list is made of.
    struct List
    {
        enum class Source {
            Type,     // the lines of one document type (a query command, a type node of the overview)
            Overview, // the overview's root: the current-account movements of v_ballzl
            WriteOff, // the overview's 往来核销单 node: the recorded write-offs
        };
        Source source = Source::Type;
        QString listName;    // 表名 of the definition: 采购入库单查询, 业务单据总览, 往来核销单
        QString billType;    // IOBDZD_MC of the documents; empty unless source is Type
        QString headTable;   // IOBDZD_HTABLE
        QString detailTable; // IOBDZD_FTABLE, empty for a type without lines
        QString typeCode;    // IOBDZD_BH, bound in the type condition; empty: no type condition
        QString context;     // the opener's program condition (" and KCRKD1_QCBZ=1"), never a user's value
        bool hasLineNumber = false; // the definition shows 分录号: a document's lines come in its order

        // Delete and show document act on the documents of one type only.
        bool actsOnDocuments() const { return source == Source::Type && !headTable.isEmpty(); }
        // 采购订单查询 and 销售订单查询 offer 订单中止 and 取消订单中止.
        bool isOrderList() const;
    };

    // A category of the overview's tree and its document types, in the tree's order.
    struct Category
    {
        QString code;    // CGL, KCL, XSL, WLL
        QString caption; // 采购类, 库存类, 销售类, 往来类
        QStringList types;
    };

    enum class OrderChange { Stop, Resume };

    explicit CQueryListService(CDatabase &db, const CStatementBuilder::Decimals &decimals = {});

    // The list of a query command: the type is the list name without 查询; a name whose type has
    // no IOBDZD row is refused with a message that names it.
    CResultOf<List> prepare(const QString &listName, const QString &context = {});
    // The list of an overview node: 业务单据总览 (the root), 往来核销单, or a document type name.
    // A category node or a type without code is refused without message: the caller keeps its list.
    CResultOf<List> prepareNode(const QString &nodeName);
    // The overview's tree, read from IOBDZD.
    CResultOf<QList<Category>> tree();

    // The statements read the list's definition and throw CDbError when it cannot make them.
    // The list's columns without rows.
    CSqlStatement headings(const List &list);
    // At most limit lines under the filter, by 日期 and 单据号 (the overview's lists too), a
    // document's lines in 分录号 order.
    CSqlStatement listStatement(const List &list, const CSqlStatement &filter, int limit = kMaxLines);
    // Whether the statement runs: parsed and planned with its values bound, no row read. A filter
    // naming a caption the list lacks or a value its column cannot take is refused here, in the
    // user's words, before the list is touched.
    CResult probe(const CSqlStatement &statement);
    // One document's lines with the list's columns (re-read after its order state changed).
    CSqlStatement documentStatement(const List &list, qint64 serial);
    // The quick summary: the group captions and the sums of the sum captions over the filtered
    // list, ordered by the group captions; an empty statement when either list of captions is empty.
    CSqlStatement summaryStatement(const List &list, const CSqlStatement &filter, const QStringList &groupCaptions,
                                   const QStringList &sumCaptions);

    // Whether the document may be deleted as the list is read now: refused with
    // "该单已审核,操作被取消!" when it is audited or gone. deleteDocument checks again.
    CResult checkDeletable(const List &list, qint64 serial);
    // Deletes the document if it is still not audited ("该单已审核,操作被取消!" otherwise).
    CResult deleteDocument(const List &list, qint64 serial);
    // Stops an open order or resumes a stopped one; the refusals carry the list's messages.
    CResult changeOrderState(const List &list, qint64 serial, OrderChange change);

private:
    // select LIST from FROM with the type condition and the opener's condition (rows), or where
    // false (the headings only).
    CSqlStatement inner(const List &list, bool rows);
    QString fromText(const List &list);

    CDatabase &m_db;
    CStatementBuilder m_builder;
};
