#pragma once

#include <QDialog>

class QLineEdit;

// The logged-on user changes his own password: old one, new one, and the new one again.
class CModPass : public QDialog
{
    Q_OBJECT
public:
    explicit CModPass(QWidget *parent = nullptr);

    QLineEdit *oldEdit() const { return m_old; }
    QLineEdit *newEdit() const { return m_new; }
    QLineEdit *confirmEdit() const { return m_confirm; }

public slots:
    void accept() override;

private:
    QLineEdit *addPasswordEdit(const char *objectName);

    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
};
