#include "CPartnerPickService.h"

#include "CDatabase.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"

CPartnerPickService::CPartnerPickService(CDatabase &db)
    : m_db(db)
{
}

QList<CLookupPickService::Node> CPartnerPickService::categories()
{
    CRecordset rs =
        m_db.query(QStringLiteral("select zwdwlb_bh, zwdwlb_mc from zwdwlb order by zwdwlb_bh"), {}, FormName);
    QList<CLookupPickService::Entry> entries;
    while (rs.next()) {
        entries.append({rs.text(0), rs.text(1), rs.text(0)});
    }
    return CLookupPickService::nest(entries);
}

CSqlStatement CPartnerPickService::statement(const QString &condition, const QVariantList &values,
                                             const QString &filter)
{
    CStatementBuilder builder(m_db, {});
    return {QStringLiteral("select * from (select %1 from %2 where %3%4) t order by %5")
                .arg(builder.selectList(FormName, {}, true, false), builder.joinSelect(FormName), condition,
                     CLookupPickService::andCondition(filter), CSqlQuote::quoted(CodeCaption)),
            values};
}

CSqlStatement CPartnerPickService::columnsStatement()
{
    return statement(QStringLiteral("false"), {}, {});
}

CSqlStatement CPartnerPickService::searchStatement(const QString &text, const QString &filter)
{
    return statement(QStringLiteral("(strpos(lower(zwdwzd_dwbh), lower(?)) > 0 or "
                                    "strpos(lower(zwdwzd_dwmc), lower(?)) > 0)"),
                     {text, text}, filter);
}

CSqlStatement CPartnerPickService::categoryStatement(const QString &categoryCode, const QString &filter)
{
    return statement(QStringLiteral("starts_with(zwdwzd_lbbh, ?)"), {categoryCode}, filter);
}
