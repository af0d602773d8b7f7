#pragma once

#include "CMaterialPickerService.h"

#include <QDialog>
#include <QString>

#include <memory>

class CGridForm;
class QGroupBox;
class QPushButton;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The material picker "选择物料": the material categories as a tree, the materials of the chosen
// category or of a search text as a list, and for issuing documents the stock lines of the clicked
// material. Mode 0 picks one code and ends at once. Mode 1 writes a clicked material, mode 2 a
// double-clicked stock line (or the current one at 添加到单据), into the first empty line of the
// calling document grid, carrying the book's default tax rate as 税率. The dialog stays open for
// more picks until 退出.
class CChooseGoods : public QDialog
{
    Q_OBJECT
public:
    explicit CChooseGoods(QWidget *parent = nullptr);
    ~CChooseGoods() override;

    // Fills the tree and sets up the lists; false when the book cannot be read (shown).
    bool Open();

    void OnCategorySelected(QTreeWidgetItem *item);
    void SearchGoods(const QString &text);
    void OnGoodsClick(int row, int col);
    // Writes the line of the material list (mode 1) or of the stock list (mode 2) into the first
    // empty line of the target grid; false when nothing was written.
    bool AddToDocument(CGridForm *source, int row);

    int m_nMode = 1;                    // 0 pick a code, 1 add materials, 2 add stock lines
    CGridForm *m_pTargetGrid = nullptr; // the calling form's document grid (modes 1 and 2); not owned
    QString m_strGoodsCode;             // 物料编号 of the material last clicked; the result of mode 0
    QString m_strCategoryCode;          // of the chosen category
    QString m_strCategoryName;

    QLineEdit *m_search = nullptr;
    QTreeWidget *m_tree = nullptr;
    CGridForm *m_goods = nullptr; // the material list
    CGridForm *m_stock = nullptr; // the stock lines of m_strGoodsCode (mode 2)
    QPushButton *m_add = nullptr; // 添加到单据: the stock list's current line
    QGroupBox *m_stockBox = nullptr;

    // Pixels the stock list's columns (and a vertical scroll bar) need beyond its viewport.
    int stockOverflow() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool fill(CGridForm *list, const CSqlStatement &statement);
    void loadStock(const QString &material);
    void showDbError(const QString &text);
    void fitStockList(); // widens the dialog, within its screen, until the stock columns fit

    std::unique_ptr<CMaterialPickerService> m_service;
};
