#include "CReportKcyeyb.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CPrompts.h"
#include "CRecordset.h"

#include <QComboBox>
#include <QLineEdit>

CReportKcyeyb::CReportKcyeyb(const CFormContext &context, QWidget *parent)
    : CStockBalanceView(QStringLiteral("库存余额月报"), QStringLiteral("kcyeyb"), 595, context, parent)
{
}

void CReportKcyeyb::addRangeControls(QHBoxLayout *band)
{
    QStringList periods;
    int current = -1; // the book's current period is chosen when the view opens
    try {
        CRecordset rs = db().query(QStringLiteral("select m.sysmonth_qj, m.sysmonth_qj = b.lsztxx_dqqj from sysmonth m "
                                                  "left join lsztxx b on true order by 1"));
        while (rs.next()) {
            if (rs.value(1).toBool()) {
                current = int(periods.size());
            }
            periods << QStringLiteral("%1").arg(rs.value(0).toInt(), 2, 10, QLatin1Char('0'));
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    m_period = addCombo(band, QStringLiteral("期间"), kPeriodId, periods);
    m_period->setCurrentIndex(current);
}

int CReportKcyeyb::selectedPeriod() const
{
    return m_period->currentIndex() < 0 ? 0 : m_period->currentText().toInt();
}

CResultOf<CSqlStatement> CReportKcyeyb::build(CDatabase &db)
{
    const auto period = CStockBalanceReportService::period(db, selectedPeriod());
    if (!period.ok) {
        return period.failure ? CResultOf<CSqlStatement>::failed(period.message)
                              : CResultOf<CSqlStatement>::refused(period.message);
    }
    CStockBalanceReportService::Request r = request();
    r.from = period.value.begin;
    r.to = period.value.end;
    m_builtRange = {QDate::fromString(r.from, QStringLiteral("yyyyMMdd")),
                    QDate::fromString(r.to, QStringLiteral("yyyyMMdd"))};
    return withLines(db, CStockBalanceReportService::build(db, workingTable(), title(), r, decimals()));
}

QList<QPair<QString, QString>> CReportKcyeyb::printParameters() const
{
    return QList<QPair<QString, QString>>{{QStringLiteral("仓库名称"), warehouseEdit()->text().trimmed()},
                                          {QStringLiteral("类别级数"), levelList()->currentText()},
                                          {QStringLiteral("期间"), m_period->currentText()}} +
        CReportView::printParameters();
}

void CReportKcyeyb::filled()
{
    m_shownRange = m_builtRange;
}

CStockBalanceReportService::LedgerKey CReportKcyeyb::keyAt(int row) const
{
    CStockBalanceReportService::LedgerKey key = rowKey(row);
    // the period's dates as the refresh read them: a year close since moves the calendar on
    if (key.materialCode.isEmpty() || !m_shownRange.first.isValid() || !m_shownRange.second.isValid()) {
        return {};
    }
    key.from = m_shownRange.first;
    key.to = m_shownRange.second;
    return key;
}
