#pragma once

#include "WorkspaceBar.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;

// The navigation bar of tree 3 (自定义报表): report folders and the published reports the user
// holds. A click on a report opens it; the context menu creates and deletes folders; the search
// box narrows the tree to the reports whose name contains its text.
class WorkspaceBar3 : public WorkspaceBar
{
    Q_OBJECT
public:
    WorkspaceBar3(CQVSoftApp &app, CFrameServices &frame, QWidget *parent = nullptr);

    QToolBar *toolBar() const { return m_toolBar; }
    QLineEdit *searchBox() const { return m_searchBox; }
    QMenu *contextMenu() const { return m_menu; }
    const QString &searchText() const { return m_searchText; }

public slots:
    void RefreshTree(); // after publishing or withdrawing a report; the search text stays
    void OnSearch();
    void OnNewFolder();
    void OnDeleteFolder(); // acts on the selected node

protected:
    void onNodeClicked(QTreeWidgetItem *item) override;
    QList<CWorkspaceService::Node> shownRows(const QList<CWorkspaceService::Node> &rows) const override;

private:
    QToolBar *m_toolBar = nullptr;
    QLineEdit *m_searchBox = nullptr;
    QMenu *m_menu = nullptr;
    QString m_searchText;
};
