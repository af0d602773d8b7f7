#include "CSysFieldShowService.h"

#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridModel.h"

namespace {

const char *const kListSql = "select 显示名, 显示, 顺序\n"
                             "  from v_tbcolumn\n"
                             " where 表名 = ? and 表头 = 0 and 不控 = 0\n"
                             " order by 顺序";
const char *const kSaveSql = "update sys_tbcolumn\n"
                             "   set 显示 = ?\n"
                             " where 表名 = ? and 表头 = 0 and 顺序 = ?";

} // namespace

CSysFieldShowService::CSysFieldShowService(CDatabase &db)
    : m_db(db)
{
}

CResultOf<QList<CSysFieldShowService::Column>> CSysFieldShowService::load(const QString &table)
{
    QList<Column> columns;
    if (table.isEmpty()) {
        return CResultOf<QList<Column>>::done(columns);
    }
    try {
        CRecordset rs = m_db.query(QString::fromUtf8(kListSql), {table}, QStringLiteral("读取列配置"));
        while (rs.next()) {
            columns << Column{rs.text(0), rs.value(1).toInt() != 0, rs.value(2).toInt()};
        }
    } catch (const CDbError &e) {
        return CResultOf<QList<Column>>::failed(e.userText());
    }
    return CResultOf<QList<Column>>::done(columns);
}

CResult CSysFieldShowService::save(const QString &table, const QList<Column> &columns, CGridModel *owner)
{
    CResult outcome = CResult::done();
    for (const Column &c : columns) {
        try {
            m_db.execute(QString::fromUtf8(kSaveSql), {c.shown ? 1 : 0, table, c.order}, QStringLiteral("保存列配置"));
        } catch (const CDbError &e) {
            outcome = CResult::failed(e.userText());
            break;
        }
        if (owner && c.order >= 0 && c.order < owner->cols()) {
            owner->setColHidden(c.order, !c.shown);
        }
    }
    if (!columns.isEmpty()) {
        CColumnDictionary::shared().invalidate(m_db);
    }
    return outcome;
}
