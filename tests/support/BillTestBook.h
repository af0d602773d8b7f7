#pragma once

#include "CBillService.h"
#include "CColumnDef.h"
#include "CControlBinding.h"
#include "CDatabase.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CPlainBillForm.h"
#include "CRecordset.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>
#include <vector>

// Master data and documents for the document-service tests: book year 2024, opened, current
// period May; materials, partners, warehouses and a code table.
namespace BillTestBook {

inline const QString kDate = QStringLiteral("2024.05.10");

inline void fill(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
update lsztxx set lsztxx_qsnd = 2024, lsztxx_qsqj = 1, lsztxx_dqnd = 2024, lsztxx_dqqj = 5, lsztxx_cshzt = 1,
                  lsztxx_yxfkc = 0, lsztxx_fsjd = 2, lsztxx_sljd = 2, lsztxx_djjd = 4;
delete from sysmonth;
insert into sysmonth
select m, to_char(make_date(2024, m, 1), 'YYYYMMDD'),
       to_char(make_date(2024, m, 1) + interval '1 month' - interval '1 day', 'YYYYMMDD')
  from generate_series(1, 12) m;
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs, lswlzd_mblb, lswlzd_pcgl) values
    ('M01', '六角螺栓', 'M8×30', 1, '', 0),
    ('M02', '平垫圈', 'Φ8', 1, '', 0),
    ('PAINT', '面漆', '5L', 1, 'YS', 0),
    ('BATCH', '密封胶', '300ml', 1, '', 1);
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('R', 'YS', '红色');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh) values
    ('S01', '华南钢材有限公司', '01'), ('C01', '深圳创新科技', '02');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓'), ('02', '成品仓');
)"));
}

// Every document of the book goes; the master data stays.
inline void clearDocuments(CDatabase &db)
{
    db.executeScript(QStringLiteral("truncate kcrkd1, kcrkd2, kcckd1, kcckd2, kcykd1, kcykd2, kcyxd1, kcyxd2, "
                                    "cgdd1, cgdd2, xsdd1, xsdd2"));
}

inline CBillService::Context context(const QString &user = QStringLiteral("张三"))
{
    CBillService::Context c;
    c.userName = user;
    c.decimals = {2, 2, 4};
    c.bookDate = QDate(2024, 5, 10);
    return c;
}

// The partner or warehouse header captions of a form and the names they take.
inline QHash<QString, QString> headerDefaults(const QString &form)
{
    QHash<QString, QString> h{{QStringLiteral("日期"), kDate},
                              {QStringLiteral("供应商"), QStringLiteral("华南钢材有限公司")},
                              {QStringLiteral("客户"), QStringLiteral("深圳创新科技")},
                              {QStringLiteral("往来户"), QStringLiteral("深圳创新科技")},
                              {QStringLiteral("入库仓"), QStringLiteral("原料仓")},
                              {QStringLiteral("出库仓"), QStringLiteral("原料仓")}};
    if (form == QStringLiteral("调拨移库单")) {
        h[QStringLiteral("入库仓")] = QStringLiteral("成品仓");
    }
    return h;
}

// The plain form with this book's header defaults and lines written as "物料编号=M01;数量=5".
class Form : public CPlainBillForm
{
public:
    Form(CDatabase &db, const QString &name, const CBillService::Context &ctx = context(), int lines = 5)
        : CPlainBillForm(db, name, ctx, lines)
    {
        if (!problem().isEmpty()) {
            qWarning("set-up of %s refused: %s", qPrintable(name), qPrintable(problem()));
        }
    }

    bool ready() const { return problem().isEmpty(); }
    // 新增: an empty document with the proposed number, the book's partner, warehouse and date, and the maker.
    void startNew() { CPlainBillForm::startNew(headerDefaults(service().type().formName)); }
    int col(const QString &caption) { return grid().findCol(caption); }
    // 保存 of a new document, the form telling the caption typed last in each line it names.
    CResultOf<CBillService::Saved> saveNewTyped(const QHash<int, QString> &typedLast)
    {
        QHash<int, int> typed;
        for (auto it = typedLast.cbegin(); it != typedLast.cend(); ++it) {
            typed.insert(it.key(), col(it.value()));
        }
        return service().save(true, 0, fields(), grid(), typed);
    }
    QString cell(int line, const QString &caption) { return grid().text(line, col(caption)); }
    // 新增, the header fields and the lines from line 1 on, then 保存: the new serial, or 0 with a
    // warning naming the refusal.
    int saveDocument(const QHash<QString, QString> &header, const QStringList &lines)
    {
        startNew();
        for (auto it = header.cbegin(); it != header.cend(); ++it) {
            setHeader(it.key(), it.value());
        }
        for (int i = 0; i < lines.size(); ++i) {
            setLine(i + 1, lines.at(i));
        }
        const auto saved = saveNew();
        if (!saved.ok) {
            qWarning("save of %s refused: %s", qPrintable(service().type().formName), qPrintable(saved.message));
            return 0;
        }
        return saved.value.serial;
    }
    void setLine(int line, const QString &cells)
    {
        for (const QString &pair : cells.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int eq = pair.indexOf(QLatin1Char('='));
            const int c = col(pair.left(eq));
            QVERIFY2(c >= 0, qPrintable(pair));
            grid().setText(line, c, pair.mid(eq + 1));
        }
    }
};

// The audited stock of a material over all warehouses.
inline QString onHand(CDatabase &db, const QString &material)
{
    return db
        .scalar(QStringLiteral("select coalesce(sum(ff_sl * ff_flag), 0)::numeric(18,2)::text from v_ball "
                               "where ff_shbz = 1 and ff_wlbh = ?"),
                {material})
        .toString();
}

// The audited stock of a material in the warehouses named, as "原料仓=5.00;成品仓=0.00".
inline QString onHandIn(CDatabase &db, const QString &material, const QStringList &warehouses)
{
    QStringList parts;
    for (const QString &name : warehouses) {
        parts << name + QLatin1Char('=') +
                     db.scalar(QStringLiteral("select coalesce(sum(ff_sl * ff_flag), 0)::numeric(18,2)::text "
                                              "from v_ball join lsckzd on lsckzd_bh = ff_ckbh "
                                              "where ff_shbz = 1 and ff_wlbh = ? and lsckzd_mc = ?"),
                               {material, name})
                         .toString();
    }
    return parts.join(QLatin1Char(';'));
}

inline int count(CDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toInt();
}

} // namespace BillTestBook
