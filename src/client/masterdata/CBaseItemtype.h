#pragma once

#include <QDialog>
#include <QString>

class CDatabase;
class QLineEdit;
class QPushButton;

// Adds ("1") or renames ("2") a category of any table that the lookup dictionary describes by one
// row; the caption is the kind text followed by 新增 or 修改. A refusal or a failure is shown and
// keeps the dialog open with its input; a save accepts it.
class CBaseItemtype : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseItemtype(QWidget *parent = nullptr);
    ~CBaseItemtype() override;

    void setDatabase(CDatabase *db) { m_db = db; } // default: the application's book connection

    // Fills caption and edits from the members below and runs the dialog through CPrompts.
    int Run();
    bool OnSave(); // 确定

    QString m_strTable; // category table, e.g. LSWLLB
    QString m_strKind;  // caption prefix, e.g. 物料类别
    QString m_strMode;  // "1" new, "2" rename
    QString m_strCode;  // the category renamed

    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

private:
    bool adding() const { return m_strMode.trimmed() == QLatin1String("1"); }
    CDatabase *m_db = nullptr;
};
