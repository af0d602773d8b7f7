#pragma once

#include "CCodeNameDialog.h"

#include <QString>

class QComboBox;

// "增加下级": a new sub-category under a given parent (empty: a top category) of the categories
// the kind text names (物料类别, 单位类别, 部门信息). A refusal or a failure is shown and keeps the
// dialog open with its input; a save accepts it.
class CBaseSubTypeMod : public CCodeNameDialog
{
    Q_OBJECT
public:
    explicit CBaseSubTypeMod(QWidget *parent = nullptr);
    ~CBaseSubTypeMod() override;

    // Shows the parent and runs the dialog through CPrompts.
    int Run();
    bool OnSave(); // 确定

    QString m_strKind;   // 物料类别, 单位类别 or 部门信息
    QString m_strParent; // the parent's code, empty at the top

    QComboBox *m_parent = nullptr;
};
