#include "CStatusPanes.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CQVSoftApp.h"

bool CStatusPanes::readVersion(CDatabase *db, QString *version)
{
    // a statement inside someone else's transaction would abort it on failure: wait for idle
    if (!db || !db->isOpen() || !db->isIdle()) {
        return false;
    }
    try {
        CRecordset rs = db->query(QStringLiteral("select lsztxx_ver from lsztxx limit 1"));
        *version = rs.next() ? rs.text(0).trimmed() : QString();
        return true;
    } catch (const CDbError &) {
        version->clear();
        return true;
    }
}

QStringList CStatusPanes::texts(const CQVSoftApp &app, const QString &version)
{
    const QDate d = app.m_dtBookDate.date();
    return {
        QStringLiteral("所在账套: %1 ").arg(app.m_strBookName),
        QStringLiteral("数据库版本: %1 ").arg(version),
        QStringLiteral("\t会计期：%1 年 %2 期").arg(app.m_strCurYear, periodText(app.m_strCurPeriod)),
        QStringLiteral("\t操作员: %1").arg(app.m_strUserName),
        d.isValid() ? QStringLiteral("\t记账日期: %1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day())
                    : QStringLiteral("\t记账日期: "),
        QString(),
        QStringLiteral("\t连接状态: %1").arg(app.m_strLinkStatus),
    };
}

QString CStatusPanes::periodText(const QString &period)
{
    const QString p = period.trimmed();
    return p.isEmpty() ? p : p.rightJustified(2, QLatin1Char('0'));
}

QStringList CStatusPanes::widestTexts(const CQVSoftApp &app, const QString &version)
{
    // widest digits stand for values still to come; the link re-logs on after about a minute
    const QString year = app.m_strCurYear.isEmpty() ? QStringLiteral("8888") : app.m_strCurYear;
    return {
        QStringLiteral("所在账套: %1 ").arg(app.m_strBookName),
        QStringLiteral("数据库版本: %1 ").arg(version),
        QStringLiteral("会计期：%1 年 88 期").arg(year),
        QStringLiteral("操作员: %1").arg(app.m_strUserName),
        QStringLiteral("记账日期: 8888-88-88"),
        QString(),
        QStringLiteral("连接状态: 已断线 88 秒"),
    };
}
