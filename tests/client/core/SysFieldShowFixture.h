#pragma once

#include "CDatabase.h"
#include "CGridModel.h"
#include "CRecordset.h"

#include <QList>
#include <QString>

// A small column dictionary for the column-configuration tests: five grid columns of one form
// name (顺序 3 marked 不控), a header row sharing a 顺序, another form with the same numbers, and
// a log of every row an update of the dictionary touches.
namespace SysFieldShowFixture {

inline const QString kTable = QStringLiteral("测试列配置");

inline void addLog(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
create table test_tbcolumn_log (表名 varchar(50), 表头 smallint, 顺序 integer);
create function test_tbcolumn_log() returns trigger language plpgsql as $$
begin
    insert into test_tbcolumn_log values (new.表名, new.表头, new.顺序);
    return new;
end $$;
create trigger test_tbcolumn_log after update on sys_tbcolumn for each row execute function test_tbcolumn_log();
)"));
}

inline void fill(CDatabase &db)
{
    db.execute(QStringLiteral("delete from sys_tbcolumn where 表名 in (?, ?)"), {kTable, QStringLiteral("别的表")});
    db.executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 显示, 不控) values
    ('测试列配置', 'cs_wlbh', '物料编号', 'S', 1, 0, 1, 0),
    ('测试列配置', 'cs_wlmc', '物料名称', 'S', 2, 0, 1, 0),
    ('测试列配置', 'cs_fid',  'fid',      'S', 3, 0, 0, 1),
    ('测试列配置', 'cs_sl',   '数量',     'N', 4, 0, 0, 0),
    ('测试列配置', 'cs_je',   '金额',     'NJ', 5, 0, 1, 0),
    ('测试列配置', 'cs_djbh', '单据编号', 'S', 2, 1, 1, 0),
    ('别的表',     'bt_a',    '甲',       'S', 1, 0, 1, 0),
    ('别的表',     'bt_b',    '乙',       'S', 2, 0, 0, 0);
delete from test_tbcolumn_log;
)"));
}

// The form's grid as the form opened it: column i is 顺序 i, 数量 (4) not shown.
inline void resetOwner(CGridModel &owner)
{
    owner.setCols(6);
    owner.setFixedRows(1);
    owner.setRows(3);
    for (int c = 0; c < 6; ++c) {
        owner.setColHidden(c, c == 4);
    }
}

// 显示 of the form's grid rows, 顺序 1..5
inline QList<int> shownInBook(CDatabase &db)
{
    QList<int> shown;
    CRecordset rs =
        db.query(QStringLiteral("select 显示 from sys_tbcolumn where 表名 = ? and 表头 = 0 order by 顺序"), {kTable});
    while (rs.next()) {
        shown << rs.value(0).toInt();
    }
    return shown;
}

inline int updatesLogged(CDatabase &db)
{
    return db.scalar(QStringLiteral("select count(*) from test_tbcolumn_log")).toInt();
}

} // namespace SysFieldShowFixture
