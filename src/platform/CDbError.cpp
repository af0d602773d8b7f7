#include "CDbError.h"

#include <QRegularExpression>

const char *const CDbError::kServerTooLong = "文本超过了字段允许的长度(最长 %1 个字符),没有保存";
const char *const CDbError::kServerTooLongBare = "文本超过了字段允许的长度,没有保存";
const char *const CDbError::kServerBadCharacter = "文本中含有空字符(\\0)或无效字符,不能保存";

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

QString CDbError::readable(const QString &sqlState, const QString &message)
{
    // string_data_right_truncation: "value too long for type character varying(200)"
    if (sqlState == QLatin1String("22001")) {
        static const QRegularExpression s_limit(QStringLiteral("\\((\\d+)\\)"));
        const QRegularExpressionMatch m = s_limit.match(message);
        return m.hasMatch() ? QString::fromUtf8(kServerTooLong).arg(m.captured(1))
                            : QString::fromUtf8(kServerTooLongBare);
    }
    // character_not_in_repertoire ("invalid byte sequence for encoding", 0x00 among them), and
    // chr(0)'s "null character not permitted" (program_limit_exceeded)
    if (sqlState == QLatin1String("22021") ||
        (sqlState == QLatin1String("54000") && message.contains(QLatin1String("null character")))) {
        return QString::fromUtf8(kServerBadCharacter);
    }
    return message;
}

CDbError CDbError::fromSqlError(const QSqlError &error, const QString &step)
{
    QString text = error.databaseText();
    if (text.trimmed().isEmpty()) {
        text = error.driverText();
    }
    CDbError e(readable(error.nativeErrorCode(), cleanMessage(text)), error.nativeErrorCode(), step);
    if (error.type() == QSqlError::ConnectionError) {
        e.setConnectionError(true);
    }
    return e;
}
