#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QPushButton;

// "日期选择": one date, given and taken back as text "year-month-day".
class CChooseDate : public QDialog
{
    Q_OBJECT
public:
    explicit CChooseDate(QWidget *parent = nullptr);
    ~CChooseDate() override;

    int Run(); // shows m_strDate when it reads as a date; through CPrompts
    void OnOK();

    QString m_strDate; // input and output

    QDateEdit *m_date = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
