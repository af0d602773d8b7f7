#include "CDbError.h"

#include <QRegularExpression>

namespace {

// The server writes its messages in English, starting with a letter; ours start with a Chinese word.
bool serverSentence(const QString &text)
{
    return !text.isEmpty() && text.at(0).unicode() < 128 && text.at(0).isLetter();
}

// The quoted name in a server message ("column q.x does not exist", "relation \"t\" does not exist").
QString nameIn(const QString &message, const QString &pattern)
{
    const QRegularExpression re(pattern);
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString typeWord(const QString &type)
{
    if (type.contains(QLatin1String("int")) || type == QLatin1String("numeric") || type.startsWith(QLatin1String("double")) ||
        type == QLatin1String("real") || type == QLatin1String("money")) {
        return QStringLiteral("数字");
    }
    if (type.contains(QLatin1String("date")) || type.contains(QLatin1String("time"))) {
        return QStringLiteral("日期");
    }
    if (type == QLatin1String("boolean")) {
        return QStringLiteral("逻辑值(是/否)");
    }
    return type;
}

} // namespace

const char *const CDbError::kServerTooLong = "文本超过了字段允许的长度(最长 %1 个字符),没有保存";
const char *const CDbError::kServerTooLongBare = "文本超过了字段允许的长度,没有保存";
const char *const CDbError::kServerBadCharacter = "文本中含有空字符(\\0)或无效字符,不能保存";
const char *const CDbError::kConnectionLost = "与数据库服务器的连接已断开,刚才的操作没有完成,请重新登录!";
const char *const CDbError::kConcurrentChange = "数据正被其他用户修改,请稍后重试!";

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

bool CDbError::isConnectionLoss(const QString &sqlState, const QString &message)
{
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03")) {
        return true;
    }
    // libpq's own texts carry no SQLSTATE
    static const char *const lost[] = {"server closed the connection", "no connection to the server",
                                       "could not send data to server", "could not receive data from server",
                                       "lost synchronization with server", "connection to server",
                                       "terminating connection", "SSL SYSCALL error", "SSL connection has been closed",
                                       "connection pointer is NULL"};
    for (const char *text : lost) {
        if (message.contains(QLatin1String(text), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString CDbError::connectionFailure(const QString &serverText)
{
    const QString text = cleanMessage(serverText);
    const auto has = [&](const char *words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const auto quoted = [&](const char *before) {
        return nameIn(text, QStringLiteral("%1 \"([^\"]+)\"").arg(QLatin1String(before)));
    };
    if (has("password authentication failed") || has("no password supplied")) {
        return QStringLiteral("数据库服务器拒绝了登录:用户名或口令不正确");
    }
    if (has("role \"") && has("does not exist")) {
        return QStringLiteral("数据库用户“%1”不存在").arg(quoted("role"));
    }
    if (has("database \"") && has("does not exist")) {
        return QStringLiteral("数据库“%1”不存在").arg(quoted("database"));
    }
    if (has("permission denied for database")) {
        return QStringLiteral("没有连接数据库“%1”的权限").arg(quoted("database"));
    }
    if (has("not permitted to log in")) {
        return QStringLiteral("数据库用户“%1”不允许登录").arg(quoted("role"));
    }
    if (has("pg_hba.conf")) {
        return QStringLiteral("数据库服务器不接受本机的登录(服务器的 pg_hba.conf 中没有相应的条目)");
    }
    // a role's or a database's own limit (the reader role of free SQL has one), not the server's
    if (has("too many connections for role")) {
        return QStringLiteral("数据库用户“%1”同时打开的连接数已达上限,请关闭不用的查询窗口后重试,或告知管理员")
            .arg(quoted("role"));
    }
    if (has("too many connections for database")) {
        return QStringLiteral("数据库“%1”同时打开的连接数已达上限,请稍后重试或告知管理员").arg(quoted("database"));
    }
    if (has("too many clients") || has("remaining connection slots")) {
        return QStringLiteral("数据库服务器的连接数已满,请稍后重试或告知管理员");
    }
    if (has("starting up") || has("recovery mode") || has("not yet accepting connections")) {
        return QStringLiteral("数据库服务器正在启动或恢复,请稍后重试");
    }
    if (has("shutting down")) {
        return QStringLiteral("数据库服务器正在关闭");
    }
    if (has("could not translate host name")) {
        return QStringLiteral("找不到数据库服务器“%1”(主机名无法解析)").arg(quoted("host name"));
    }
    if (has("timeout expired") || has("timed out")) {
        return QStringLiteral("连接数据库服务器超时");
    }
    if (has("connection refused")) {
        return QStringLiteral("无法连接数据库服务器:服务器没有运行,或地址、端口不对");
    }
    if (has("no route to host") || has("network is unreachable")) {
        return QStringLiteral("无法连接数据库服务器:网络不通");
    }
    if (has("out of memory")) {
        return QStringLiteral("内存不足,无法连接数据库服务器");
    }
    return serverSentence(text) || text.isEmpty() ? QStringLiteral("无法连接数据库服务器") : text;
}

QString CDbError::connectionFailureWithCause(const QString &serverText)
{
    const QString shown = connectionFailure(serverText);
    const QString cause = cleanMessage(serverText);
    return cause.isEmpty() || cause == shown ? shown : QStringLiteral("%1(%2)").arg(shown, cause);
}

QString CDbError::readable(const QString &sqlState, const QString &message)
{
    const QString state = sqlState.toUpper();
    // string_data_right_truncation: "value too long for type character varying(200)"
    if (state == QLatin1String("22001")) {
        static const QRegularExpression s_limit(QStringLiteral("\\((\\d+)\\)"));
        const QRegularExpressionMatch m = s_limit.match(message);
        return m.hasMatch() ? QString::fromUtf8(kServerTooLong).arg(m.captured(1))
                            : QString::fromUtf8(kServerTooLongBare);
    }
    // character_not_in_repertoire ("invalid byte sequence for encoding", 0x00 among them), and
    // chr(0)'s "null character not permitted" (program_limit_exceeded)
    if (state == QLatin1String("22021") ||
        (state == QLatin1String("54000") && message.contains(QLatin1String("null character")))) {
        return QString::fromUtf8(kServerBadCharacter);
    }
    // our own functions raise their refusals in Chinese; only the server's English sentences are put in words
    if (state == QLatin1String("P0001") || !serverSentence(message)) {
        return message;
    }
    if (isConnectionLoss(state, message)) {
        return QString::fromUtf8(kConnectionLost);
    }
    if (state == QLatin1String("40P01") || state == QLatin1String("40001")) {
        return QString::fromUtf8(kConcurrentChange);
    }
    if (state == QLatin1String("55P03")) {
        return QStringLiteral("数据正被其他用户锁定,请稍后重试!");
    }
    if (state == QLatin1String("57014")) {
        if (message.contains(QLatin1String("statement timeout"))) {
            return QStringLiteral("执行时间超过了允许的上限,已中止");
        }
        if (message.contains(QLatin1String("lock timeout"))) {
            return QStringLiteral("等待其他用户释放数据的时间过长,已中止,请稍后重试!");
        }
        return QStringLiteral("操作已被取消");
    }
    if (state == QLatin1String("25006")) {
        return QStringLiteral("只读查询不能修改数据库");
    }
    // active_sql_transaction: what may only come first in a transaction, or only outside one
    if (state == QLatin1String("25001")) {
        if (message.contains(QLatin1String("read-write"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("read only"), Qt::CaseInsensitive)) {
            return QStringLiteral("事务已经开始,不能再改变它的只读或读写方式");
        }
        if (message.contains(QLatin1String("isolation level"), Qt::CaseInsensitive)) {
            return QStringLiteral("事务已经开始,不能再改变它的隔离级别");
        }
        return QStringLiteral("该操作不能在事务中执行");
    }
    if (state == QLatin1String("25P02")) {
        return QStringLiteral("事务中前面的语句已经出错,事务已被取消,其后的语句不再执行");
    }
    if (state == QLatin1String("0A000")) {
        return QStringLiteral("SQL 语句用到了数据库服务器不支持的功能或写法");
    }
    if (state == QLatin1String("42501")) {
        // the kinds of object the server names in two or more words come first
        const QString object = nameIn(
            message, QStringLiteral("permission denied for (?:text search configuration|text search dictionary|"
                                    "foreign-data wrapper|materialized view|statistics object|operator family|"
                                    "operator class|event trigger|foreign server|foreign table|large object|"
                                    "\\w+) (.+)$"));
        return object.isEmpty() ? QStringLiteral("没有执行该操作的权限")
                                : QStringLiteral("没有访问“%1”的权限").arg(object);
    }
    if (state == QLatin1String("42601")) {
        const QString near = nameIn(message, QStringLiteral("at or near \"(.*)\""));
        if (message.contains(QLatin1String("end of input"))) {
            return QStringLiteral("SQL 语句不完整(语法错误)");
        }
        return near.isEmpty() ? QStringLiteral("SQL 语句有语法错误") : QStringLiteral("SQL 语句在“%1”附近有语法错误").arg(near);
    }
    if (state == QLatin1String("42703")) {
        const QString column = nameIn(message, QStringLiteral("column \"?([^\"]+?)\"? does not exist"));
        return QStringLiteral("列“%1”不存在").arg(column.isEmpty() ? QStringLiteral("?") : column);
    }
    if (state == QLatin1String("42P01")) {
        const QString table = nameIn(message, QStringLiteral("relation \"([^\"]+)\" does not exist"));
        return QStringLiteral("表或视图“%1”不存在").arg(table.isEmpty() ? QStringLiteral("?") : table);
    }
    if (state == QLatin1String("42883")) {
        const QString function = nameIn(message, QStringLiteral("function (\\S+?\\(.*?\\)) does not exist"));
        return function.isEmpty() ? QStringLiteral("函数或运算符不存在(参数类型不符)")
                                  : QStringLiteral("函数 %1 不存在(参数类型不符)").arg(function);
    }
    if (state == QLatin1String("42702")) {
        const QString column = nameIn(message, QStringLiteral("column reference \"([^\"]+)\" is ambiguous"));
        return QStringLiteral("列“%1”指向不明确(多个表中都有该列)").arg(column);
    }
    // duplicate table, object, column, function or schema: a script makes what is there already
    if (state == QLatin1String("42P07") || state == QLatin1String("42710") || state == QLatin1String("42701") ||
        state == QLatin1String("42723") || state == QLatin1String("42P06")) {
        const QString name = nameIn(message, QStringLiteral("\"([^\"]+)\"(?: of relation \"[^\"]+\")? already exists"));
        return name.isEmpty() ? QStringLiteral("要创建的对象已经存在") : QStringLiteral("“%1”已经存在").arg(name);
    }
    if (state == QLatin1String("42803")) {
        return QStringLiteral("分组查询中含有既未分组也未汇总的列");
    }
    if (state == QLatin1String("42804") || state == QLatin1String("42846")) {
        return QStringLiteral("SQL 语句中的数据类型不匹配");
    }
    if (state == QLatin1String("22P02") || state == QLatin1String("22007")) {
        static const QRegularExpression s_input(QStringLiteral("invalid input syntax for type ([\\w ]+?): \"(.*)\""));
        const QRegularExpressionMatch m = s_input.match(message);
        if (m.hasMatch()) {
            return QStringLiteral("值“%1”不是有效的%2").arg(m.captured(2), typeWord(m.captured(1)));
        }
        return QStringLiteral("值的格式不正确");
    }
    if (state == QLatin1String("22008")) {
        return QStringLiteral("日期或时间超出了允许的范围");
    }
    if (state == QLatin1String("22003")) {
        return QStringLiteral("数值超出了允许的范围");
    }
    if (state == QLatin1String("22012")) {
        return QStringLiteral("计算中出现除数为零");
    }
    if (state == QLatin1String("23505")) {
        return QStringLiteral("数据与已有的记录重复,没有保存");
    }
    if (state == QLatin1String("23503")) {
        return QStringLiteral("数据正被其他记录引用(或引用的记录不存在),没有保存");
    }
    if (state == QLatin1String("23502")) {
        const QString column = nameIn(message, QStringLiteral("column \"([^\"]+)\""));
        return QStringLiteral("“%1”不能为空,没有保存").arg(column);
    }
    if (state == QLatin1String("23514")) {
        return QStringLiteral("数据不符合数据库的约束条件,没有保存");
    }
    // configuration_limit_exceeded: the temporary files of a sort, a grouping or a large set outgrew
    // what the server allows one session (temp_file_limit; the reader role of free SQL has one)
    if (state == QLatin1String("53400") && message.contains(QLatin1String("temp_file_limit"))) {
        static const QRegularExpression s_size(QStringLiteral("\\((\\d+)kB\\)"));
        const QRegularExpressionMatch m = s_size.match(message);
        const qint64 kb = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        const QString limit = kb <= 0           ? QString()
                              : kb % 1024 == 0 ? QStringLiteral("(%1 MB)").arg(kb / 1024)
                                               : QStringLiteral("(%1 kB)").arg(kb);
        return QStringLiteral("查询的中间结果太大:临时文件超过了数据库服务器允许的大小%1,已中止。"
                              "请加上条件缩小查询的范围,或减少排序、分组的数据")
            .arg(limit);
    }
    if (state == QLatin1String("53300")) {
        return QStringLiteral("数据库连接数已达上限,请稍后重试或告知管理员");
    }
    if (state.startsWith(QLatin1String("53"))) {
        return QStringLiteral("数据库服务器资源不足(内存、磁盘或连接数),请稍后重试或告知管理员");
    }
    if (state.startsWith(QLatin1String("22"))) {
        return QStringLiteral("数据不符合要求(%1)").arg(state);
    }
    if (state.startsWith(QLatin1String("42"))) {
        return QStringLiteral("SQL 语句有错误(%1)").arg(state);
    }
    return state.isEmpty() ? QStringLiteral("数据库操作失败") : QStringLiteral("数据库操作失败(错误代码 %1)").arg(state);
}

CDbError CDbError::fromSqlError(const QSqlError &error, const QString &step)
{
    QString text = error.databaseText();
    if (text.trimmed().isEmpty()) {
        text = error.driverText();
    }
    const QString serverText = cleanMessage(text);
    CDbError e(readable(error.nativeErrorCode(), serverText), error.nativeErrorCode(), step);
    e.setDetail(serverText);
    if (error.type() == QSqlError::ConnectionError) {
        e.setConnectionError(true);
    }
    return e;
}
