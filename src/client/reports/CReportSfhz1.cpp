#include "CReportSfhz1.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QComboBox>

CReportSfhz1::CReportSfhz1(const CFormContext &context, QWidget *parent)
    : CStockBalanceView(QStringLiteral("物料收发存汇总表"), QStringLiteral("sfhz1"), 392, context, parent)
{
}

void CReportSfhz1::addRangeControls(QHBoxLayout *band)
{
    m_from = addDate(band, QStringLiteral("起止日期"), 1544);
    m_to = addDate(band, QStringLiteral("至"), 1545);
}

bool CReportSfhz1::handles(Command command) const
{
    return command != Columns && CStockBalanceView::handles(command);
}

CResultOf<CSqlStatement> CReportSfhz1::build(CDatabase &db)
{
    CStockBalanceReportService::Request r = request();
    r.from = sqlDate(m_from);
    r.to = sqlDate(m_to);
    r.perType = true;
    return withLines(db, CStockBalanceReportService::build(db, workingTable(), title(), r, decimals()));
}

QList<QPair<QString, QString>> CReportSfhz1::printParameters() const
{
    return QList<QPair<QString, QString>>{{QStringLiteral("起始日期"), shownDate(m_from)},
                                          {QStringLiteral("截止日期"), shownDate(m_to)},
                                          {QStringLiteral("仓库名称"), warehouseEdit()->text().trimmed()},
                                          {QStringLiteral("汇总级"), levelList()->currentText()}} +
        CReportView::printParameters();
}

CStockBalanceReportService::LedgerKey CReportSfhz1::keyAt(int row) const
{
    CStockBalanceReportService::LedgerKey key = rowKey(row);
    if (key.materialCode.isEmpty()) {
        return {};
    }
    key.from = m_from->date();
    key.to = m_to->date();
    return key;
}
