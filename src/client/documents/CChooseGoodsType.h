#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The category picker "选择-货品分类": the material categories as a tree (a child's code is its
// parent's plus two characters). 选中返回, Enter or a double click on a category ends with OK
// and leaves the chosen category in m_strSelText ("code name"), m_strCode and m_strName; 退出
// cancels. With no category chosen, 选中返回 does nothing.
class CChooseGoodsType : public QDialog
{
    Q_OBJECT
public:
    explicit CChooseGoodsType(QWidget *parent = nullptr);

    // Fills the tree with one read of the categories; false when the book cannot be read (shown).
    bool Open();

    void OnSelChanged(QTreeWidgetItem *item);
    void OnOK();

    QString m_strSelText; // "code name" of the chosen category
    QString m_strCode;
    QString m_strName;

    QTreeWidget *m_tree = nullptr;
    QPushButton *m_ok = nullptr;   // 选中返回
    QPushButton *m_quit = nullptr; // 退出
};
