#pragma once

#include "CReportChAccountBill.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// 业务单据总览: the tree of document classes beside a document list. The root lists the
// current-account movements, a type node that type's lines as its query list does, 往来核销单 the
// recorded write-offs; a category node keeps the list it finds. 刷新 fills the prepared list under
// the filter, which stays in force from node to node. Delete and show document act only where one
// type's documents are listed.
class CReportChAccountBillAll : public CReportChAccountBill
{
    Q_OBJECT
public:
    static constexpr int kTreeShown = 146; // pixels
    static constexpr int kTreeHidden = 1;

    explicit CReportChAccountBillAll(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);

    QTreeWidget *tree() const { return m_tree; }
    QSplitter *splitter() const { return m_splitter; }
    int treeWidth() const;

    // Prepares the list of the node of that text, as selecting it does; false when the node has
    // no list of its own (the list stays).
    bool selectNode(const QString &name);

protected:
    bool actsOnDocuments() const override;
    void OnShowBill() override;
    void OnToggleTree() override;

private:
    void buildTree();

    QTreeWidget *m_tree = nullptr;
    QSplitter *m_splitter = nullptr;
    int m_treeWidth = kTreeShown;
    bool m_onCategory = false; // a node without a list of its own is selected
};
