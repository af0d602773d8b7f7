#pragma once

#include "CCodeNameDialog.h"

#include <QString>

// Adds ("1") or renames ("2") a category of any table that the lookup dictionary describes by one
// row; the caption is the kind text followed by 新增 or 修改. A refusal or a failure is shown and
// keeps the dialog open with its input; a save accepts it.
class CBaseItemtype : public CCodeNameDialog
{
    Q_OBJECT
public:
    explicit CBaseItemtype(QWidget *parent = nullptr);
    ~CBaseItemtype() override;

    // Fills caption and edits from the members below and runs the dialog through CPrompts.
    int Run();
    bool OnSave(); // 确定

    QString m_strTable; // category table, e.g. LSWLLB
    QString m_strKind;  // caption prefix, e.g. 物料类别
    QString m_strMode;  // "1" new, "2" rename
    QString m_strCode;  // the category renamed

private:
    bool adding() const { return m_strMode.trimmed() == QLatin1String("1"); }
};
