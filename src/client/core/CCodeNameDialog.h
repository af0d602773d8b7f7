#pragma once

#include <QDialog>
#include <QString>

class CDatabase;
class QFormLayout;
class QLineEdit;
class QPushButton;

// The small maintenance dialogs that take a code and a name: the two edits in a form, 确定 and
// 关闭 below them on the right. Subclasses connect the buttons and may add rows to the form.
class CCodeNameDialog : public QDialog
{
    Q_OBJECT
public:
    ~CCodeNameDialog() override;

    void setDatabase(CDatabase *db) { m_db = db; } // default: the application's book connection

    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

protected:
    CCodeNameDialog(QWidget *parent, const QString &codeLabel, const QString &nameLabel);

    QFormLayout *m_form = nullptr;
    CDatabase *m_db = nullptr;
};
