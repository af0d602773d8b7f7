#include "CGroupFields.h"

#include "CDatabase.h"

namespace {
CSqlStatement candidates(const QString &table, bool numeric, const char *caption)
{
    return {QStringLiteral("select 显示名 as %1, '' as 选中\n"
                           "from sys_tbcolumn\n"
                           "where 不控 = 0\n"
                           "and 类型 %2 ('NZ', 'NF', 'ND', 'NJ', 'NB')\n"
                           "and 表名 = ?\n"
                           "order by 表头 desc, 顺序")
                .arg(QString::fromUtf8(caption), numeric ? QStringLiteral("in") : QStringLiteral("not in")),
            {table}};
}
} // namespace

CSqlStatement CGroupFields::groupCandidates(const QString &table)
{
    return candidates(table, false, "分组字段");
}

CSqlStatement CGroupFields::sumCandidates(const QString &table)
{
    return candidates(table, true, "汇总字段");
}

void CGroupFields::check(CDatabase &db, const CSqlStatement &summary)
{
    db.execute(QStringLiteral("select * from (%1) q\nwhere false").arg(summary.sql), summary.values,
               QStringLiteral("checking the summary"));
}
