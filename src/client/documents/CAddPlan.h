#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// 保存查询方案: asks for the name a filter scheme is saved under. m_strName is the text typed, as
// typed, once the dialog is accepted.
class CAddPlan : public QDialog
{
    Q_OBJECT
public:
    explicit CAddPlan(QWidget *parent = nullptr);

    QString m_strName;

    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

public slots:
    void accept() override;
};
