#pragma once

#include "CDatabase.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>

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

} // namespace BillFormFixture
