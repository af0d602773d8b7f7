#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The test web source: update_http_server.py serving a folder on 127.0.0.1, started and stopped
// with the object. Knobs are the script's options (--status PATH=CODE, --short PATH, ...).
class CUpdateHttpServer
{
public:
    explicit CUpdateHttpServer(const QString &sourceDir)
        : m_script(sourceDir + QStringLiteral("/tests/updater/update_http_server.py"))
    {
    }
    ~CUpdateHttpServer() { stop(); }
    CUpdateHttpServer(const CUpdateHttpServer &) = delete;
    CUpdateHttpServer &operator=(const CUpdateHttpServer &) = delete;

    bool start(const QString &root, const QStringList &knobs = {})
    {
        stop();
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(QStringList{m_script, root} + knobs);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            return false;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000)) {
                m_error = QString::fromUtf8(m_process.readAllStandardError());
                return false;
            }
        }
        m_port = m_process.readLine().trimmed().toUShort();
        return m_port != 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        m_port = 0;
    }

    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString error() const { return m_error; }

private:
    QString m_script;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
