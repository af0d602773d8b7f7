#pragma once

#include <QDialog>

class CDatabase;
class QLineEdit;

// 命名文件夹: asks for the name of a new report folder and creates it on 确定; a refused name
// is explained and the dialog stays open.
class CNewFolder : public QDialog
{
    Q_OBJECT
public:
    CNewFolder(CDatabase &db, const QString &userCode, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    const QString &newCode() const { return m_code; } // the folder's code once created

public slots:
    void OnOK();

private:
    CDatabase &m_db;
    QString m_userCode;
    QLineEdit *m_name = nullptr;
    QString m_code;
};
