#pragma once

#include "CServerConfig.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class BtnXe;

// The properties page: link port and the database log-ins handed to the clients (the books' owner
// and the read-only role of free SQL named after it); 应用 saves them to the configuration file,
// 连接测试 tries the owner's on the database server.
class CTabPort : public QWidget
{
    Q_OBJECT
public:
    CTabPort(CServerConfig &config, const QString &configPath, QWidget *parent = nullptr);

    // The values as they stand on the page, applied or not.
    CServerConfig::Values values() const;
    void setValues(const CServerConfig::Values &values);
    QString portText() const;

    // The database the connection test opens ("master"); tests name their own.
    void setTestDatabase(const QString &database) { m_testDatabase = database; }

    QLineEdit *portEdit() const { return m_port; }
    QLineEdit *serverEdit() const { return m_server; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *readerPasswordEdit() const { return m_readerPassword; }
    QLabel *readerLabel() const { return m_reader; }
    BtnXe *applyButton() const { return m_apply; }
    QPushButton *testButton() const { return m_test; }

public slots:
    void apply();
    void testConnection();

signals:
    void logLine(const QString &text);

private:
    CServerConfig &m_config;
    QString m_configPath;
    QString m_testDatabase = QStringLiteral("master");
    QLineEdit *m_port;
    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLabel *m_reader;
    QLineEdit *m_readerPassword;
    BtnXe *m_apply;
    QPushButton *m_test;
};
