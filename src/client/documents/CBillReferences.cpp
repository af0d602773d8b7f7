#include "CBillReferences.h"

#include "CDatabase.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QRegularExpression>

QStringList CBillReferences::sources(CDatabase &db, const QString &formName)
{
    QStringList names;
    CRecordset rs =
        db.query(QStringLiteral("select ioyygx_czmc from ioyygx where ioyygx_bdmc = ? and ioyygx_czlx = 'CZ' "
                                "order by ioyygx_czmc"),
                 {formName});
    while (rs.next()) {
        const QString name = rs.value(0).toString().trimmed();
        if (!name.isEmpty() && !names.contains(name)) {
            names << name;
        }
    }
    return names;
}

QStringList CBillReferences::captions(CDatabase &db, const QString &columnTable, bool filterable)
{
    QStringList names;
    CRecordset rs = db.query(QStringLiteral("select 显示名 from sys_tbcolumn where 表名 = ?%1 order by 表头 desc, 顺序")
                                 .arg(filterable ? QStringLiteral(" and 筛选 = 1") : QString()),
                             {columnTable});
    while (rs.next()) {
        names << rs.text(0);
    }
    return names;
}

QString CBillReferences::filterCondition(const QList<FilterLine> &lines)
{
    static const QHash<QString, QString> operators = {
        {QStringLiteral("等于"), QStringLiteral("=")}, {QStringLiteral("不等于"), QStringLiteral("<>")},
        {QStringLiteral("大于"), QStringLiteral(">")}, {QStringLiteral("大于等于"), QStringLiteral(">=")},
        {QStringLiteral("小于"), QStringLiteral("<")}, {QStringLiteral("小于等于"), QStringLiteral("<=")},
    };
    QString condition;
    for (const FilterLine &line : lines) {
        const QString caption = line.caption.trimmed();
        if (caption.isEmpty() || line.relation.isEmpty()) {
            continue;
        }
        const QString logic = line.logic == QStringLiteral("或者") ? QStringLiteral(" or ") : QStringLiteral(" and ");
        // a comparison takes the column's type for the literal, a containment reads the column as text
        const QString column = QStringLiteral("q.") + CSqlQuote::quoted(caption);
        if (line.relation == QStringLiteral("包含")) {
            condition += logic +
                QStringLiteral("strpos(lower(%1::text), lower(%2))>0").arg(column, CSqlQuote::literal(line.value));
        } else if (operators.contains(line.relation)) {
            condition += logic +
                QStringLiteral("%1%2%3").arg(column, operators.value(line.relation), CSqlQuote::literal(line.value));
        }
    }
    return condition;
}

QString CBillReferences::candidateSql(const QString &baseSql, const QString &filter, const QStringList &captions,
                                      int limit, Order order)
{
    static const QRegularExpression leadingLogic(QStringLiteral("^\\s*(and|or)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString condition = filter;
    condition.remove(leadingLogic);
    condition = condition.trimmed();
    // a reference list names the source's keys 参照流水号 and 参照分录号, a query source its own
    QStringList keys;
    for (const QString &prefix : {QStringLiteral("参照"), QString()}) {
        const QString serial = prefix + QStringLiteral("流水号");
        for (const QString &key : {serial, prefix + QStringLiteral("分录号")}) {
            if (captions.contains(key)) {
                keys << QStringLiteral("q.") + CSqlQuote::quoted(key) +
                        (order == Order::NewestFirst && key == serial ? QStringLiteral(" desc") : QString());
            }
        }
        if (!keys.isEmpty()) {
            break;
        }
    }
    if (keys.isEmpty()) {
        keys << QStringLiteral("1");
    }
    return QStringLiteral("select * from (%1) q where 1=1%2 order by %3%4")
        .arg(baseSql, condition.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(condition),
             keys.join(QLatin1Char(',')), limit > 0 ? QStringLiteral(" limit %1").arg(limit) : QString());
}
