#include "CPrintReport.h"

#include "CGridColumns.h"
#include "CQVSoftApp.h"
#include "CReportAutoLayout.h"

#include <QHash>

CReportData CPrintReport::reportData(const CPrintData &rows, const QList<QPair<QString, QString>> &parameters,
                                     const QString &lineKey)
{
    CReportData data;
    data.columns = rows.columns;
    data.rows = rows.rows;
    data.parameters = parameters;
    data.lineKey = lineKey;
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        data.auxQuantityDecimals = app->m_nAuxQtyDecimals;
        data.quantityDecimals = app->m_nQtyDecimals;
        data.priceDecimals = app->m_nPriceDecimals;
    }
    return data;
}

CResultOf<CReportDocument> CPrintReport::automaticLayout(CPrintService &service, const QString &reportName,
                                                         const CPrintData &rows, const QStringList &parameters,
                                                         const QStringList &titles, const QStringList &groups)
{
    const CResultOf<QList<CPrintService::ColumnInfo>> info = service.columnInfo(reportName);
    if (!info.ok) {
        return CResultOf<CReportDocument>::failed(info.message);
    }
    const CResultOf<QStringList> hidden = service.hiddenCaptions(reportName);
    if (!hidden.ok) {
        return CResultOf<CReportDocument>::failed(hidden.message);
    }
    // a caption may have a header and a grid row: the first one found types the column
    QHash<QString, CPrintService::ColumnInfo> byCaption;
    for (const CPrintService::ColumnInfo &c : info.value) {
        if (!byCaption.contains(c.caption)) {
            byCaption.insert(c.caption, c);
        }
    }
    QList<CReportAutoLayout::Column> columns;
    for (int i = 0; i < rows.columns.size(); ++i) {
        const QString &name = rows.columns.at(i);
        const QString title = titles.value(i);
        const auto it = byCaption.constFind(name);
        const QString type = it != byCaption.cend()
            ? it->type
            : CGridColumns::typeOfCaption(title.isEmpty() ? name : title);
        columns << CReportAutoLayout::Column{name, type, it != byCaption.cend() && it->total, title, groups.value(i)};
    }
    return CResultOf<CReportDocument>::done(CReportAutoLayout::build(reportName, columns, parameters, hidden.value));
}

QString CPrintReport::damagedTemplateText(const QString &reportName, const QString &why)
{
    return QStringLiteral("打印模板“%1”无法读取：%2").arg(reportName, why);
}
