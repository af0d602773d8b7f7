#pragma once

#include "CCodeNameDialog.h"
#include "CLookupPickService.h"

#include <QString>

class CGridModel;

// "项目资料维护": a new entry of a lookup, or a changed code and name of one, written into the
// lookup's table and into the list picker's grid (编号 and 名称).
class CBaseItemMod : public CCodeNameDialog
{
    Q_OBJECT
public:
    explicit CBaseItemMod(QWidget *parent = nullptr);
    ~CBaseItemMod() override;

    // Sets caption and fields from the inputs; run through CPrompts.
    int Run();
    bool OnSave(); // 确定: checked, written, grid updated, dialog accepted

    CLookupPickService::Definition m_definition; // table, key and display column, name
    QString m_strMode;                           // "1" new, "2" modify
    QString m_strOldCode;                        // modify: the row's code
    CGridModel *m_pGrid = nullptr;               // the list picker's grid; its current row on modify
};
