#pragma once

#include "CWorkspaceService.h"

#include <QWidget>

class CClassTreeWnd;
class CFrameServices;
class CQVSoftApp;
class QTreeWidgetItem;
class QVBoxLayout;

// The navigation bar of tree 1 (日常业务): the functions the logged-on user holds. A click on a
// node runs the main-window command of that name, through the rights gate.
class WorkspaceBar : public QWidget
{
    Q_OBJECT
public:
    WorkspaceBar(CQVSoftApp &app, CFrameServices &frame, QWidget *parent = nullptr);

    CClassTreeWnd *tree() const { return m_tree; }
    int treeNumber() const { return m_treeNumber; }
    const QString &lastClickedText() const { return m_lastClicked; }

public slots:
    // Reads the tree again; a database error is shown once and leaves only the root.
    void FillTree();

protected:
    WorkspaceBar(int treeNumber, CQVSoftApp &app, CFrameServices &frame, QWidget *parent);

    virtual void onNodeClicked(QTreeWidgetItem *item);
    // The rows to show of those the user holds.
    virtual QList<CWorkspaceService::Node> shownRows(const QList<CWorkspaceService::Node> &rows) const { return rows; }
    QVBoxLayout *layoutBox() const { return m_layout; }
    CDatabase *database() const;
    void showFailure(const QString &message) const;

    CQVSoftApp &m_app;
    CFrameServices &m_frame;
    QString m_lastClicked;

private:
    int m_treeNumber = 1;
    CClassTreeWnd *m_tree = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
