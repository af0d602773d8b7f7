#pragma once

#include "CDatabase.h"
#include "CEntryPickers.h"
#include "CFrameServices.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>
#include <optional>
#include <utility>

// What the document form tests share: a book opened in 2024 whose current period is March, and an
// application object on it with the session a form reads (user, date, rows, decimals).
namespace BillFormFixture {

// The book's year and periods; the caller adds its own master data and documents.
inline void openMarch2024(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
update lsztxx set lsztxx_qsnd = 2024, lsztxx_qsqj = 1, lsztxx_dqnd = 2024, lsztxx_dqqj = 3, lsztxx_cshzt = 1,
                  lsztxx_yxfkc = 0;
delete from sysmonth;
insert into sysmonth
select m, to_char(make_date(2024, m, 1), 'YYYYMMDD'),
       to_char(make_date(2024, m, 1) + interval '1 month' - interval '1 day', 'YYYYMMDD')
from generate_series(1, 12) m;
)"));
}

// The reference pickers' documents. Order 1 of 甲 (audited) with two lines, 3 of line 1 already
// received by the audited receipt 10; order 2 of 甲 not audited; order 3 audited but of 丙.
// Receipt 20 is an audited blue receipt of 甲, 21 a red one.
inline void ordersAndReceipts(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs)
values ('M001', '螺栓', 'M8x40', 2), ('M002', 'O''Brien垫圈', 'D8', 1);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('S01', '甲供应商'), ('S02', '丙供应商');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_dwbh, cgdd1_shbz) values
    (1, 'CD0000001', 'C1', '20240301', 'S01', 1),
    (2, 'CD0000002', 'C1', '20240301', 'S01', 0),
    (3, 'CD0000003', 'C1', '20240301', 'S02', 1);
insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_sl, cgdd2_fsl, cgdd2_dj, cgdd2_slv, cgdd2_hsdj,
                   cgdd2_je, cgdd2_hsje) values
    (1, 1, 'M001', 10, 20, 3, 13, 3.39, 30, 33.9),
    (1, 2, 'M002', 4, 4, 5, 13, 5.65, 20, 22.6),
    (2, 1, 'M001', 1, 2, 3, 13, 3.39, 3, 3.39),
    (3, 1, 'M001', 1, 2, 3, 13, 3.39, 3, 3.39);
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_djly,
                    kcrkd1_shbz, kcrkd1_hzbz) values
    (10, 'CR0000010', 'A2', '20240302', 'S01', '01', '采购订单', 1, 0),
    (20, 'CR0000020', 'A2', '20240302', 'S01', '01', '', 1, 0),
    (21, 'CR0000021', 'A2', '20240302', 'S01', '01', '', 1, 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_je,
                    kcrkd2_czlsbh, kcrkd2_czflh) values
    (10, 1, 'M001', 3, 6, 3, 9, 1, 1),
    (20, 1, 'M002', 4, 4, 5, 20, null, null),
    (21, 1, 'M002', -1, -1, 5, -5, null, null);
)"));
}

inline std::unique_ptr<CQVSoftApp> app(const CTestBook &book)
{
    auto a = std::make_unique<CQVSoftApp>();
    a->m_pConnection = std::make_unique<CDatabase>(book.params());
    a->m_strUserCode = QStringLiteral("admin");
    a->m_strUserName = QStringLiteral("张三");
    a->m_strCurYear = QStringLiteral("2024");
    a->m_strCurPeriod = QStringLiteral("3");
    a->m_dtBookDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    a->m_nDefaultRows = 3;
    a->m_nAuxQtyDecimals = 2;
    a->m_nQtyDecimals = 3;
    a->m_nPriceDecimals = 4;
    a->m_bAllowNegativeStock = false;
    return a;
}

// The main window as far as a form calls it: the commands it was asked to run.
class RecordingFrame : public CFrameServices
{
public:
    RunResult RunCommand(const QString &name) override
    {
        m_run << name;
        return RunResult::Done;
    }
    QWidget *PopupCalendar(const QString &, const QPoint &, const QString &, QObject *) override { return nullptr; }
    void OpenBillByType(const QString &, const QString &) override { }
    void OpenUserReport(const QString &) override { }
    void RefreshStatusBar() override { }
    QStringList m_run;
};

// Pickers that answer every item lookup with one name and note the lookups asked for.
class FixedPickers : public CEntryPickers
{
public:
    explicit FixedPickers(QString answer)
        : m_answer(std::move(answer))
    {
    }
    std::optional<QString> openPartnerPicker(const QString &, QWidget *) override { return std::nullopt; }
    std::optional<QString> openItemPicker(const QString &lookupCode, bool, QWidget *) override
    {
        m_asked << lookupCode;
        return m_answer;
    }
    QStringList m_asked;

private:
    QString m_answer;
};

} // namespace BillFormFixture
