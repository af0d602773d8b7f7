#pragma once

#include <QDialog>

class QLineEdit;

// The server-address dialog "服务器连接参数设置": edits the application server's address and port.
class CSysNetSet : public QDialog
{
    Q_OBJECT
public:
    explicit CSysNetSet(QWidget *parent = nullptr);

    QString m_strServerAddress;
    QString m_strServerPortText;

    // Shows the member values; the caller fills them first.
    void showValues();
    QLineEdit *addressEdit() const { return m_address; }
    QLineEdit *portEdit() const { return m_port; }

public slots:
    void accept() override;

private:
    QLineEdit *m_address;
    QLineEdit *m_port;
};
