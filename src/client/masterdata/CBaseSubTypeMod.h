#pragma once

#include <QDialog>
#include <QString>

class CDatabase;
class QComboBox;
class QLineEdit;
class QPushButton;

// "增加下级": a new sub-category under a given parent (empty: a top category) of the categories
// the kind text names (物料类别, 单位类别, 部门信息). A refusal or a failure is shown and keeps the
// dialog open with its input; a save accepts it.
class CBaseSubTypeMod : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseSubTypeMod(QWidget *parent = nullptr);
    ~CBaseSubTypeMod() override;

    void setDatabase(CDatabase *db) { m_db = db; } // default: the application's book connection

    // Shows the parent and runs the dialog through CPrompts.
    int Run();
    bool OnSave(); // 确定

    QString m_strKind;   // 物料类别, 单位类别 or 部门信息
    QString m_strParent; // the parent's code, empty at the top

    QComboBox *m_parent = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

private:
    CDatabase *m_db = nullptr;
};
