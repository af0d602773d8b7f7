#pragma once

#include <QDialog>
#include <QString>

class CGridForm;

// The modal sheet in which one item of the list is created or edited (物料信息-编辑).
class CBaseGoodModSheet : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseGoodModSheet(CGridForm *grid, QWidget *parent = nullptr);

    QString m_strMode;         // "1" new, "2" edit
    QString m_strCategoryName; // the category selected in the list's tree
    QString m_strId;           // edit mode: the 物料ID of the grid's current row

private:
    CGridForm *m_pGrid = nullptr;
};
