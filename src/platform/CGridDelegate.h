#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class CGridModel;
class CVSFlexGrid;
class QKeyEvent;

// Paints and edits the cells of a CVSFlexGrid: fixed cells like captions, check boxes placed as
// their column is aligned, and an editor that fits the cell (a drop-down for a combo list, a cell
// button for "...", number and date entry that takes no other characters). Every user entry goes
// through CGridModel::commitEdit, so the model's checks and afterEdit hold on every path; check
// boxes toggle only where the model's flags make them checkable.
class CGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CGridDelegate(CVSFlexGrid *grid, QObject *parent = nullptr);

    QWidget *openEditor() const { return m_editor; }
    QModelIndex openEditorIndex() const { return m_editorIndex; }
    // Stores the open editor's text; a refused text is shown and the cell keeps its value.
    bool commitOpenEditor();
    static QString editorText(const QWidget *editor);
    // The check box of a check cell, in view coordinates.
    QRect checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void editRequested(const QModelIndex &index, bool &cancel); // an editor or a toggle is about to start
    void keyTyped(const QModelIndex &index, int &key);          // a printable key for the editor; 0 drops it
    void editorKey(int key);                                    // Enter, Tab, Backtab or Esc in the editor
    void editorFocusLost();                                     // the focus went outside the editor
    void buttonClicked(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool store(QWidget *editor, const QModelIndex &index) const;
    bool editorKeyPress(QObject *watched, QKeyEvent *event);
    void checkFocusLeft(QEvent *event);
    bool isEditorPart(QObject *watched) const;

    CVSFlexGrid *m_grid;
    CGridModel *m_model;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editorIndex;
    mutable bool m_committing = false;
    bool m_forwarding = false;
};
