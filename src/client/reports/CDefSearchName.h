#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "命名该查询": asks the name a free query is saved under; an empty name is not taken.
class CDefSearchName : public QDialog
{
    Q_OBJECT

public:
    explicit CDefSearchName(QWidget *parent = nullptr);

    // The name shown when the dialog opens.
    void setName(const QString &name);

    QString m_strName; // the name typed, once accepted
    QLineEdit *m_edit = nullptr;

public slots:
    void accept() override;
};
