#pragma once

#include "CBillService.h"
#include "CColumnDef.h"
#include "CControlBinding.h"
#include "CDatabase.h"
#include "CGridFill.h"
#include "CGridModel.h"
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

// A document form without widgets: a plain object with a "text" (or "checked") property per header
// field, and the line grid made from the service's column query, as the form makes them.
class Form
{
public:
    Form(CDatabase &db, const QString &name, const CBillService::Context &ctx = context(), int lines = 5)
        : m_db(db)
        , m_service(db, ctx)
    {
        const CResult r = m_service.setup(name);
        if (!r.ok) {
            qWarning("set-up of %s refused: %s", qPrintable(name), qPrintable(r.message));
            return;
        }
        for (const CColumnDef &row : m_service.type().headRows) {
            auto control = std::make_unique<QObject>();
            control->setObjectName(row.caption);
            if (row.type == CColumnDef::Type::Check) {
                control->setProperty("checked", false);
            } else {
                control->setProperty("text", QString());
            }
            m_fields.insert(row.field, control.get());
            m_captions.insert(row.caption, control.get());
            m_controls.push_back(std::move(control));
        }
        CGridFill(db).FillGridHeader(m_service.columnsQuery(), &m_grid, 1, false, true, 0);
        m_grid.setRows(1 + lines);
        m_grid.addTotal(m_grid.findCol(QStringLiteral("数量")), Qt::white, Qt::black, QStringLiteral("合计"));
    }

    bool ready() const { return !m_service.type().formName.isEmpty(); }
    CBillService &service() { return m_service; }
    CGridModel &grid() { return m_grid; }
    const CBillService::FieldMap &fields() const { return m_fields; }

    QString header(const QString &caption) const
    {
        const QObject *c = m_captions.value(caption);
        return c ? c->property("text").toString() : QString();
    }
    void setHeader(const QString &caption, const QString &text)
    {
        if (QObject *c = m_captions.value(caption)) {
            c->setProperty("text", text);
        }
    }
    void setChecked(const QString &caption, bool checked)
    {
        if (QObject *c = m_captions.value(caption)) {
            c->setProperty("checked", checked);
        }
    }

    // 新增: an empty document with the proposed number, today's date and the maker.
    void startNew()
    {
        for (QObject *c : std::as_const(m_captions)) {
            if (c->property("checked").isValid()) {
                c->setProperty("checked", false);
            } else {
                c->setProperty("text", QString());
            }
        }
        const QHash<QString, QString> defaults = headerDefaults(m_service.type().formName);
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            setHeader(it.key(), it.value());
        }
        setHeader(QStringLiteral("单据类型"), m_service.type().formName);
        setHeader(QStringLiteral("制单"), m_service.context().userName);
        setHeader(QStringLiteral("单据号"), m_service.proposeNumber().value);
        for (int r = 1; r < lineEnd(); ++r) {
            for (int c = 1; c < m_grid.cols(); ++c) {
                m_grid.setText(r, c, QString());
            }
        }
    }

    int lineEnd() const { return m_grid.totalsRow() >= 0 ? m_grid.totalsRow() : m_grid.rows(); }
    int col(const QString &caption) const { return m_grid.findCol(caption); }
    QString cell(int line, const QString &caption) const { return m_grid.text(line, col(caption)); }
    // "物料编号=M01;数量=5": the cells of one line
    void setLine(int line, const QString &cells)
    {
        for (const QString &pair : cells.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int eq = pair.indexOf(QLatin1Char('='));
            const int c = col(pair.left(eq));
            QVERIFY2(c >= 0, qPrintable(pair));
            m_grid.setText(line, c, pair.mid(eq + 1));
        }
    }

    CResultOf<CBillService::Saved> saveNew() { return m_service.save(true, 0, m_fields, m_grid); }
    CResultOf<CBillService::Saved> saveEdit(int serial) { return m_service.save(false, serial, m_fields, m_grid); }

    // 前单/后单 and the rest load a document the way the form does: header into the controls, lines
    // into the grid above its totals row.
    bool load(int serial)
    {
        for (int r = 1; r < lineEnd(); ++r) {
            for (int c = 1; c < m_grid.cols(); ++c) {
                m_grid.setText(r, c, QString());
            }
        }
        if (!CControlBinding::LoadRecordToControls(m_db, m_service.headerQuery(), {serial}, m_fields,
                                                   m_service.type().headRows)) {
            return false;
        }
        m_grid.setRow(1);
        return CGridFill(m_db).FillGrid(m_service.linesQuery(), &m_grid, 1, CGridFill::InsertAboveTotals, false, false,
                                        {serial});
    }

private:
    CDatabase &m_db;
    CBillService m_service;
    std::vector<std::unique_ptr<QObject>> m_controls;
    CBillService::FieldMap m_fields;
    QHash<QString, QObject *> m_captions;
    CGridModel m_grid;
};

// The audited stock of a material over all warehouses.
inline QString onHand(CDatabase &db, const QString &material)
{
    return db.scalar(QStringLiteral("select coalesce(sum(ff_sl * ff_flag), 0)::numeric(18,2)::text from v_ball "
                                    "where ff_shbz = 1 and ff_wlbh = ?"),
                     {material})
        .toString();
}

inline int count(CDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toInt();
}

} // namespace BillTestBook
