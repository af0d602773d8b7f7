#include "CCodeNumbering.h"

#include "CDatabase.h"

QString CCodeNumbering::nextCode(CDatabase &db, const QString &table, const QString &column)
{
    const QVariant highest = db.scalar(QStringLiteral("select coalesce(max((%2)::bigint), 0) from %1\n"
                                                      " where %2 ~ '^[0-9]{1,15}$'")
                                           .arg(table, column),
                                       {}, QStringLiteral("reading the highest code"));
    return format(highest.toLongLong() + 1);
}

QString CCodeNumbering::format(qint64 number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

CCodeNumbering::Clash CCodeNumbering::clash(CDatabase &db, const QString &table, const QString &codeColumn,
                                            const QString &nameColumn, const QString &code, const QString &name,
                                            const QString &serverText)
{
    const auto taken = [&](const QString &column, const QString &value) {
        return db
            .scalar(QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(table, column), {value},
                    QStringLiteral("checking which value is taken"))
            .toBool();
    };
    Clash c;
    if (taken(codeColumn, code)) {
        c.codeTaken = true;
        c.newCode = nextCode(db, table, codeColumn);
        c.message = QStringLiteral("编号 %1 已被占用,已改为 %2,请再次保存。").arg(code, c.newCode);
    } else if (taken(nameColumn, name)) {
        c.message = QStringLiteral("名称重复!");
    } else {
        c.message = serverText;
    }
    return c;
}
