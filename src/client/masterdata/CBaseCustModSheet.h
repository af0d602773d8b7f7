#pragma once

#include <QDialog>
#include <QString>

class CGridForm;

// The modal sheet in which one item of the list is created or edited (客户资料-编辑).
class CBaseCustModSheet : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseCustModSheet(CGridForm *grid, QWidget *parent = nullptr);

    QString m_strMode;         // "1" new, "2" edit
    QString m_strCategoryName; // the category selected in the list's tree
    QString m_strId;           // edit mode: the 往来户ID of the grid's current row

private:
    CGridForm *m_pGrid = nullptr;
};
