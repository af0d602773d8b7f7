#include "CSqlQuote.h"

#include "CDbError.h"

#include <QRegularExpression>
#include <QSet>

QString CSqlQuote::literal(const QString &value)
{
    if (value.contains(QChar(0))) {
        throw CDbError(QStringLiteral("文本中含有无效字符"), QStringLiteral("22021"));
    }
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString CSqlQuote::quoted(const QString &name)
{
    if (name.contains(QChar(0))) {
        throw CDbError(QStringLiteral("名称中含有无效字符"), QStringLiteral("22021"));
    }
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool CSqlQuote::isKeyword(const QString &lowerName)
{
    // PostgreSQL's reserved, column-name and type/function-name keywords: written unquoted they
    // are not plain column names ("select user from t" returns the session role).
    static const QSet<QString> keywords = {"all",
                                           "analyse",
                                           "analyze",
                                           "and",
                                           "any",
                                           "array",
                                           "as",
                                           "asc",
                                           "asymmetric",
                                           "authorization",
                                           "between",
                                           "bigint",
                                           "binary",
                                           "bit",
                                           "boolean",
                                           "both",
                                           "case",
                                           "cast",
                                           "char",
                                           "character",
                                           "check",
                                           "coalesce",
                                           "collate",
                                           "collation",
                                           "column",
                                           "concurrently",
                                           "constraint",
                                           "create",
                                           "cross",
                                           "current_catalog",
                                           "current_date",
                                           "current_role",
                                           "current_schema",
                                           "current_time",
                                           "current_timestamp",
                                           "current_user",
                                           "dec",
                                           "decimal",
                                           "default",
                                           "deferrable",
                                           "desc",
                                           "distinct",
                                           "do",
                                           "else",
                                           "end",
                                           "except",
                                           "exists",
                                           "extract",
                                           "false",
                                           "fetch",
                                           "float",
                                           "for",
                                           "foreign",
                                           "freeze",
                                           "from",
                                           "full",
                                           "grant",
                                           "greatest",
                                           "group",
                                           "grouping",
                                           "having",
                                           "ilike",
                                           "in",
                                           "initially",
                                           "inner",
                                           "inout",
                                           "int",
                                           "integer",
                                           "intersect",
                                           "interval",
                                           "into",
                                           "is",
                                           "isnull",
                                           "join",
                                           "lateral",
                                           "leading",
                                           "least",
                                           "left",
                                           "like",
                                           "limit",
                                           "localtime",
                                           "localtimestamp",
                                           "national",
                                           "natural",
                                           "nchar",
                                           "none",
                                           "normalize",
                                           "not",
                                           "notnull",
                                           "null",
                                           "nullif",
                                           "numeric",
                                           "offset",
                                           "on",
                                           "only",
                                           "or",
                                           "order",
                                           "out",
                                           "outer",
                                           "overlaps",
                                           "overlay",
                                           "placing",
                                           "position",
                                           "precision",
                                           "primary",
                                           "real",
                                           "references",
                                           "returning",
                                           "right",
                                           "row",
                                           "select",
                                           "session_user",
                                           "setof",
                                           "similar",
                                           "smallint",
                                           "some",
                                           "substring",
                                           "symmetric",
                                           "table",
                                           "tablesample",
                                           "then",
                                           "time",
                                           "timestamp",
                                           "to",
                                           "trailing",
                                           "treat",
                                           "trim",
                                           "true",
                                           "union",
                                           "unique",
                                           "user",
                                           "using",
                                           "values",
                                           "varchar",
                                           "variadic",
                                           "verbose",
                                           "when",
                                           "where",
                                           "window",
                                           "with",
                                           "xmlattributes",
                                           "xmlconcat",
                                           "xmlelement",
                                           "xmlexists",
                                           "xmlforest",
                                           "xmlnamespaces",
                                           "xmlparse",
                                           "xmlpi",
                                           "xmlroot",
                                           "xmlserialize",
                                           "xmltable"};
    return keywords.contains(lowerName);
}

bool CSqlQuote::isIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString folded = name.toLower();
    return folded.size() <= 63 && plain.match(folded).hasMatch() && !isKeyword(folded);
}

QString CSqlQuote::identifier(const QString &name)
{
    if (!isIdentifier(name)) {
        throw CDbError(QStringLiteral("无效的名称: %1").arg(name), QStringLiteral("42602"));
    }
    return name;
}
