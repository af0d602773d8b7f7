#include "CQvUpdateApp.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CProfile.h"
#include "CQvUpdateDlg.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifndef QV_UPDATE_URL
#define QV_UPDATE_URL "http://localhost:8080"
#endif

namespace {
void requireName(const QString &name)
{
    if (!CSqlQuote::isIdentifier(name.trimmed())) {
        throw CDbError(QStringLiteral("无效的名称: %1").arg(name));
    }
}
} // namespace

CQvUpdateApp::CQvUpdateApp()
    : m_strUpdateAddress(defaultWebAddress())
{
}

int CQvUpdateApp::InitInstance()
{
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

void CQvUpdateApp::ReadConfig(const QString &configPath)
{
    const CProfile profile(configPath);
    m_strSevName =
        profile.readString(QStringLiteral("Server"), QStringLiteral("SevName"), QStringLiteral("填入主机名"));
    m_strLogName = profile.readString(QStringLiteral("Server"), QStringLiteral("logname"), QStringLiteral("sa"));
    m_strLogPwd = profile.readString(QStringLiteral("Server"), QStringLiteral("logpwd"));
    m_strUpdateAddress = profile.readString(QStringLiteral("Update"), QStringLiteral("ADD"), defaultWebAddress());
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
    const bool anyRow = keyColumn.trimmed() == QLatin1String("1");
    requireName(table);
    requireName(resultColumn);
    if (!anyRow) {
        requireName(keyColumn);
    }
    if (anyRow && key.trimmed() != QLatin1String("1")) {
        return QString();
    }
    QString sql = QStringLiteral("select %1 from %2 where ").arg(resultColumn.trimmed(), table.trimmed());
    QVariantList values;
    if (anyRow) {
        sql += QStringLiteral("true");
    } else {
        sql += keyColumn.trimmed() + QStringLiteral(" = ?");
        values << key;
    }
    if (!extra.trimmed().isEmpty()) {
        sql += QLatin1Char(' ') + extra.trimmed();
    }
    sql += QStringLiteral(" limit 1");
    CRecordset rs = db.query(sql, values, QStringLiteral("looking up a value"));
    return rs.next() ? rs.text(0) : QString();
}
