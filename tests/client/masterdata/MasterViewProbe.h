#pragma once

#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMasterDataView.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

// What the tests of the materials and partners views share: an application on the test book and
// the view's tree and list read back as texts.
namespace MasterViewProbe {

inline std::unique_ptr<CQVSoftApp> app(const CTestBook &book)
{
    auto a = std::make_unique<CQVSoftApp>();
    a->m_pConnection = std::make_unique<CDatabase>(book.params());
    a->m_strUserCode = QStringLiteral("admin");
    return a;
}

// The tree as "text(child,child)" below the root, depth first.
inline QString treeText(const QTreeWidgetItem *item)
{
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) {
        children << treeText(item->child(i));
    }
    const QString own = item->data(0, CMasterDataView::CodeRole).toString();
    return children.isEmpty() ? own : QStringLiteral("%1(%2)").arg(own, children.join(QLatin1Char(',')));
}

inline QTreeWidgetItem *itemOf(const CMasterDataView &view, const QString &code)
{
    if (code.isEmpty()) {
        return view.rootItem();
    }
    for (QTreeWidgetItemIterator it(view.tree()); *it; ++it) {
        if ((*it)->data(0, CMasterDataView::CodeRole).toString() == code) {
            return *it;
        }
    }
    return nullptr;
}

inline void click(CMasterDataView &view, const QString &code)
{
    QTreeWidgetItem *item = itemOf(view, code);
    Q_ASSERT(item);
    emit view.tree()->itemClicked(item, 0);
}

// The cells of a column over the data rows, joined by ",".
inline QString column(const CMasterDataView &view, const QString &caption)
{
    const CGridModel *model = view.grid()->gridModel();
    const int col = model->findCol(caption);
    QStringList cells;
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        cells << model->text(r, col);
    }
    return cells.join(QLatin1Char(','));
}

inline int rowOf(const CMasterDataView &view, const QString &caption, const QString &text)
{
    const CGridModel *model = view.grid()->gridModel();
    return model->findRow(text, model->fixedRows(), model->findCol(caption), true, true);
}

} // namespace MasterViewProbe
