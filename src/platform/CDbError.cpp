#include "CDbError.h"

#include <QRegularExpression>

CDbError::CDbError(const QString &message, const QString &sqlState, const QString &step)
    : std::runtime_error((step.isEmpty() ? message : step + QStringLiteral(": ") + message).toStdString())
    , m_message(message)
    , m_sqlState(sqlState)
    , m_step(step)
    , m_connectionError(sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P")))
{
}

QString CDbError::cleanMessage(const QString &serverText)
{
    QString text = serverText.trimmed();
    const qsizetype eol = text.indexOf(QLatin1Char('\n'));
    if (eol >= 0) {
        text.truncate(eol);
    }
    // libpq prefixes the severity ("ERROR:  ", "FATAL:  "), also in the middle of a connection failure.
    static const QRegularExpression severity(QStringLiteral("\\b(ERROR|FATAL|PANIC):\\s+"));
    text.replace(severity, QString());
    if (text.endsWith(QLatin1Char(')')) && text.contains(QLatin1String("(P0001)"))) {
        text.chop(7);
    }
    return text.trimmed();
}

CDbError CDbError::fromSqlError(const QSqlError &error, const QString &step)
{
    QString text = error.databaseText();
    if (text.trimmed().isEmpty()) {
        text = error.driverText();
    }
    CDbError e(cleanMessage(text), error.nativeErrorCode(), step);
    if (error.type() == QSqlError::ConnectionError) {
        e.setConnectionError(true);
    }
    return e;
}
