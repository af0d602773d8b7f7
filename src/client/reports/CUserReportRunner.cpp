#include "CUserReportRunner.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CFilterConditions.h"
#include "CRecordset.h"
#include "CUserReportQuery.h"

const char *const CUserReportRunner::kDateType = "日期";
const char *const CUserReportRunner::kTextType = "文本";
const char *const CUserReportRunner::kEscapeFailed = "对变量 %1进行转义时出错,请检查报表定义!";
const char *const CUserReportRunner::kBadDate = "变量 %1 的日期无效!";
const char *const CUserReportRunner::kOnlyNumber = "变量 %1 只能输入数字!";
const char *const CUserReportRunner::kMaker = "制表人";

namespace {
const char *const kLoadStep = "reading a user report";
} // namespace

CUserReportRunner::CUserReportRunner(CDatabase &book, const CDbParams &reader)
    : m_db(book)
    , m_runner(reader)
{
}

CResultOf<CUserReportRunner::Definition> CUserReportRunner::load(const QString &reportName)
{
    return CResultOf<Definition>::guarded([&]() {
        const QString step = QString::fromLatin1(kLoadStep);
        Definition d;
        d.name = reportName;
        CRecordset head = m_db.query(QStringLiteral("select zddbb1_lsbh, zddbb1_sql\n"
                                                    "  from zddbb1\n"
                                                    " where zddbb1_bbmc = ?"),
                                     {reportName}, step);
        if (!head.next()) {
            return CResultOf<Definition>::done(d);
        }
        d.serial = head.value(0).toInt();
        d.sql = head.text(1);
        CRecordset rs = m_db.query(QStringLiteral("select v.zddbb2_flh, v.zddbb2_blmc, v.zddbb2_zdmc, v.zddbb2_lx,\n"
                                                  "       coalesce(j.iojcbdzd_bzbh, '')\n"
                                                  "  from zddbb2 v\n"
                                                  "  left join iojcbdzd j on j.iojcbdzd_bzmc = v.zddbb2_bzmc\n"
                                                  "                      and v.zddbb2_bzmc <> ''\n"
                                                  " where v.zddbb2_lsbh = ?\n"
                                                  " order by v.zddbb2_flh"),
                                   {d.serial}, step);
        while (rs.next()) {
            Variable v;
            v.entry = rs.value(0).toInt();
            v.name = rs.text(1);
            v.caption = rs.text(2);
            v.type = rs.text(3);
            v.lookupCode = rs.text(4);
            if (v.entry < 1 || v.entry > 6 ||
                (v.type != QString::fromUtf8(kDateType) && v.type != QString::fromUtf8(kTextType))) {
                continue;
            }
            d.variables << v;
        }
        return CResultOf<Definition>::done(d);
    });
}

CResultOf<CSqlStatement> CUserReportRunner::buildQuery(const Definition &definition, const Texts &texts)
{
    return CUserReportQuery::build(definition, texts);
}

CSqlStatement CUserReportRunner::filtered(const CSqlStatement &query, const CSqlStatement &condition)
{
    const CSqlStatement where = CFilterConditions::applied(condition);
    if (where.isEmpty()) {
        return query;
    }
    // line breaks around the query, so that a comment closing it cannot swallow the wrapper
    return {QStringLiteral("select * from (\n%1\n) q where 1=1%2")
                .arg(CReadOnlyQuery::withoutFinalSemicolon(query.sql), where.sql),
            query.values + where.values};
}

QList<QPair<QString, QString>> CUserReportRunner::printParameters(const Definition &definition, const QString &userName,
                                                                  const Texts &texts)
{
    QList<QPair<QString, QString>> parameters{{QString::fromUtf8(kMaker), userName}};
    for (const Variable &v : definition.variables) {
        parameters << qMakePair(v.caption, texts.value(v.name));
    }
    return parameters;
}

CResultOf<CQueryRows> CUserReportRunner::run(const CSqlStatement &statement)
{
    return m_runner.run(statement.sql, statement.values);
}
