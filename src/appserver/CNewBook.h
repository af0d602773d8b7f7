#pragma once

#include "CBookService.h"

#include <QDialog>

class QLineEdit;

// 新增账套: number, name and start year and period of a new book; the database name is proposed
// from the clock and the database server is shown, both read-only.
class CNewBook : public QDialog
{
    Q_OBJECT
public:
    CNewBook(const CDbParams &login, const QString &registerName, const QString &serverName, QWidget *parent = nullptr);

    QLineEdit *databaseEdit() const { return m_database; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *periodEdit() const { return m_period; }
    QLineEdit *locationEdit() const { return m_location; }
    QLineEdit *yearEdit() const { return m_year; }

public slots:
    void accept() override; // 新增

private:
    QLineEdit *field(const QString &field) const;

    CDbParams m_login;
    QString m_registerName;
    QLineEdit *m_database;
    QLineEdit *m_number;
    QLineEdit *m_name;
    QLineEdit *m_period;
    QLineEdit *m_location;
    QLineEdit *m_year;
};
