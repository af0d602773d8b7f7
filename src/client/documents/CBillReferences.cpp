#include "CBillReferences.h"

#include "CDatabase.h"
#include "CFilterConditions.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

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

CSqlStatement CBillReferences::candidateSql(const CSqlStatement &base, const CSqlStatement &filter,
                                            const QStringList &captions, int limit, Order order)
{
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
    return CFilterConditions::outerSelect(base, filter, keys.join(QLatin1Char(',')), limit);
}
