#include "CBenchRightsBook.h"

void CBenchRightsBook::create(const QString &prefix)
{
    m_book.create(prefix);
    CDatabase &db = m_book.db();
    // folder 3010: 20 groups of 24 reports; then folders of 90 reports each until the table holds kRows
    db.executeScript(QStringLiteral(R"(
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc, syswspace_jdbz)
values ('3010', '大文件夹', 2, 0, 3, 1);
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc)
select '3010' || lpad(g::text, 2, '0'), '分组' || g, 3, 0, 3 from generate_series(1, 20) g;
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc)
select '3010' || lpad(g::text, 2, '0') || lpad(r::text, 2, '0'), '大报表' || g || '_' || r, 4, 1, 3
  from generate_series(1, 20) g cross join generate_series(1, 24) r;
)"));
    int left = kRows - db.scalar(QStringLiteral("select count(*) from syswspace")).toInt();
    for (int folder = 11; left > 0; ++folder) {
        const int reports = qMin(left - 1, 90);
        db.execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                                  "  syswspace_loc, syswspace_jdbz) values (?, ?, 2, 0, 3, 1)"),
                   {QStringLiteral("30%1").arg(folder), QStringLiteral("文件夹%1").arg(folder)});
        db.execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                                  "  syswspace_loc)\n"
                                  "select ? || lpad(r::text, 2, '0'), ? || r, 3, 1, 3 from generate_series(1, ?) r"),
                   {QStringLiteral("30%1").arg(folder), QStringLiteral("报表%1_").arg(folder), reports});
        left -= reports + 1;
    }
    for (int i = 1; i <= kUsers; ++i) {
        const QString code = QStringLiteral("bu%1").arg(i, 2, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values (?, ?)"),
                   {code, QStringLiteral("用户%1").arg(i)});
        // written by the program: codes bu01..bu50
        db.execute(QStringLiteral("alter table syswspace add column %1 smallint not null default 0").arg(code));
        db.execute(QStringLiteral("update syswspace set %1 = (syswspace_id + %2) % 2").arg(code).arg(i));
        m_users << code;
    }
    db.execute(QStringLiteral("analyze syswspace"));
}
