#include "CQvUpdateApp.h"

#include "CDatabase.h"
#include "CProfile.h"
#include "CPrompts.h"
#include "CQvUpdateDlg.h"
#include "CValueLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifndef QV_UPDATE_URL
#define QV_UPDATE_URL "http://localhost:8080"
#endif

CQvUpdateApp::CQvUpdateApp()
    : m_strUpdateAddress(defaultWebAddress())
{
}

int CQvUpdateApp::InitInstance()
{
    CPrompts::setProgramTitle(displayName());
    RemoveLeftover(QCoreApplication::applicationFilePath());
    ReadConfig(CProfile::configPath(GetAppPath()));
    CQvUpdateDlg dlg(this);
    dlg.exec();
    return 0;
}

void CQvUpdateApp::RemoveLeftover(const QString &runningProgram)
{
    const QString leftover = runningProgram + QStringLiteral(".tmp");
    if (QFile::exists(leftover)) {
        QFile::remove(leftover);
    }
}

QString CQvUpdateApp::GetAppPath()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString CQvUpdateApp::defaultWebAddress()
{
    return QStringLiteral(QV_UPDATE_URL);
}

QString CQvUpdateApp::displayName()
{
    return QStringLiteral("在线升级工具");
}

void CQvUpdateApp::ReadConfig(const QString &configPath)
{
    const CProfile profile(configPath);
    m_strSevName =
        profile.readString(QStringLiteral("Server"), QStringLiteral("SevName"), QStringLiteral("填入主机名"));
    m_strLogName = profile.readString(QStringLiteral("Server"), QStringLiteral("logname"), QStringLiteral("sa"));
    m_strLogPwd = profile.readString(QStringLiteral("Server"), QStringLiteral("logpwd"));
    m_strUpdateAddress = profile.readString(QStringLiteral("Update"), QStringLiteral("ADD"), defaultWebAddress());
    m_strServerIp = profile.readString(QStringLiteral("Update"), QStringLiteral("SevIP"),
                                       profile.readString(QStringLiteral("CLIENT"), QStringLiteral("SevIP")));
}

CDbParams CQvUpdateApp::registerParams() const
{
    CDbParams params;
    params.setServerName(m_strSevName);
    params.database = m_strRegisterDb;
    params.user = m_strLogName;
    params.password = m_strLogPwd;
    params.connectTimeout = 4;
    params.applicationName = QStringLiteral("QvUpdate");
    return params;
}

QString CQvUpdateApp::GetFieldValueWhere(CDatabase &db, const QString &table, const QString &keyColumn,
                                         const QString &key, const QString &resultColumn, const QString &extra)
{
    return CValueLookup::fieldValueWhere(db, table, keyColumn, key, resultColumn, extra, {},
                                         QStringLiteral("无效的名称: %1"));
}
