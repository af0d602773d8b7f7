#pragma once

#include "CLookupPickService.h"

#include <QDialog>
#include <QString>

class CDatabase;
class CGridModel;
class QLineEdit;
class QPushButton;

// "项目资料维护": a new entry of a lookup, or a changed code and name of one, written into the
// lookup's table and into the list picker's grid (编号 and 名称).
class CBaseItemMod : public QDialog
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

    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

private:
    CDatabase *m_db = nullptr;
};
