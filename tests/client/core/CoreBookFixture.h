#pragma once

#include "CDatabase.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

#include <QByteArray>
#include <QString>

// A small known content of the book tables the client core reads: book parameters, periods, users and rights.
namespace CoreBookFixture {

// The book template holds every table the core reads; nothing to add.
inline void addTables(CDatabase &) { }

// Book year 2024, periods are calendar months; start period 3, current period 5.
inline void fill(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
insert into lsztxx (lsztxx_bh, lsztxx_gsmc, lsztxx_gsdz, lsztxx_lxfs, lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd,
                    lsztxx_dqqj, lsztxx_yxfkc, lsztxx_mrsl, lsztxx_cshzt, lsztxx_fsjd, lsztxx_sljd, lsztxx_djjd, lsztxx_mrhs)
values ('01', '岚沃机械(深圳)有限公司', '深圳市南山区', '0755-1234', 2024, 3, 2024, 5, 1, 13, 0, 2, 3, 4, 12)
on conflict (lsztxx_bh) do update set
    lsztxx_gsmc = excluded.lsztxx_gsmc, lsztxx_gsdz = excluded.lsztxx_gsdz, lsztxx_lxfs = excluded.lsztxx_lxfs,
    lsztxx_qsnd = excluded.lsztxx_qsnd, lsztxx_qsqj = excluded.lsztxx_qsqj, lsztxx_dqnd = excluded.lsztxx_dqnd,
    lsztxx_dqqj = excluded.lsztxx_dqqj, lsztxx_yxfkc = excluded.lsztxx_yxfkc, lsztxx_mrsl = excluded.lsztxx_mrsl,
    lsztxx_cshzt = excluded.lsztxx_cshzt, lsztxx_fsjd = excluded.lsztxx_fsjd, lsztxx_sljd = excluded.lsztxx_sljd,
    lsztxx_djjd = excluded.lsztxx_djjd, lsztxx_mrhs = excluded.lsztxx_mrhs;
delete from sysmonth;
insert into sysmonth
select m, to_char(make_date(2024, m, 1), 'YYYYMMDD'),
       to_char(make_date(2024, m, 1) + interval '1 month' - interval '1 day', 'YYYYMMDD')
from generate_series(1, 12) m;
delete from sysyhzd where sysyhzd_bh <> 'admin';
delete from syswspace where syswspace_bh like '0099%';
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc)
values ('0099', '测试入库单', 2, 0, 1), ('009901', '测试入库单审核', 3, 1, 1), ('009902', '测试出库单', 3, 1, 1);
)"));
}

inline void addUser(CDatabase &db, const QString &code, const QString &name, const QVariant &password)
{
    QByteArray stored;
    if (!password.isNull()) {
        CQVSoftApp::StoredPassword(password.toString(), &stored);
    }
    db.execute(QStringLiteral("insert into sysyhzd (sysyhzd_bh, sysyhzd_mc, sysyhzd_psw) values (?, ?, ?)\n"
                              "on conflict (sysyhzd_bh) do update set sysyhzd_mc = excluded.sysyhzd_mc, "
                              "sysyhzd_psw = excluded.sysyhzd_psw"),
               {code, name, password.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(stored)});
    const bool hasColumn = db.scalar(QStringLiteral("select count(*) from information_schema.columns "
                                                    "where table_name = 'syswspace' and column_name = ?"),
                                     {code.toLower()})
                               .toInt() > 0;
    if (!hasColumn) {
        db.execute(
            QStringLiteral("alter table syswspace add column %1 smallint not null default 0").arg(code.toLower()));
    }
}

} // namespace CoreBookFixture
