#pragma once

#include "CDbParams.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// 账套属性: a book's start year and period, set once while the book is not yet in business.
class CBookAttributes : public QDialog
{
    Q_OBJECT
public:
    CBookAttributes(const CDbParams &login, const QString &registerName, const QString &database,
                    const QString &bookName, QWidget *parent = nullptr);

    // Reads the book; false when there is nothing to show (no parameter row, or an error shown).
    bool load();
    bool isLocked() const { return m_locked; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *yearEdit() const { return m_year; }
    QLineEdit *periodEdit() const { return m_period; }
    QPushButton *startButton() const { return m_start; }

public slots:
    void accept() override; // 启用

private:
    CDbParams m_login;
    QString m_registerName;
    QString m_databaseName;
    bool m_locked = false;
    QLineEdit *m_name;
    QLineEdit *m_year;
    QLineEdit *m_period;
    QPushButton *m_start;
};
