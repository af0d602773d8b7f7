#pragma once

#include "CLogOnService.h"

#include <QDateTime>
#include <QDialog>

class CQVSoftApp;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimer;
class BtnXe;

// The log-on dialog: book, user, password and bookkeeping date. OK only when the user is checked;
// cancel ends the program.
class CLogOn : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BackgroundBitmap = 650; // resource id of the background pattern
    static constexpr int RetryIntervalMs = 3000; // quiet handshakes while the book list is empty

    explicit CLogOn(CQVSoftApp &app, QWidget *parent = nullptr);

    CLogOnService &service() { return m_service; }

    QString m_strBook;
    QString m_strUser;
    QString m_strPassword;
    QDateTime m_dtDate;

    bool ConnectMaster(); // handshake and register; true when connected
    void LoadBookList();  // refills the book combo, first entry selected
    QComboBox *bookCombo() const { return m_book; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    BtnXe *netSettingsButton() const { return m_btnNetSettings; }
    QTimer *retryTimer() const { return m_retry; }

public slots:
    void accept() override;
    void OnNetSettings();
    void RetryServer(); // a quiet handshake while no book is listed

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    CQVSoftApp &m_app;
    CLogOnService m_service;
    QComboBox *m_book;
    BtnXe *m_btnNetSettings;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QDateEdit *m_date;
    QPushButton *m_ok;
    QTimer *m_retry;
    bool m_started = false;
    QPoint m_dragFrom;
};
