#include "CReportData.h"

int CReportData::columnIndex(const QString &name) const
{
    return int(columns.indexOf(name));
}

QVariant CReportData::value(int row, const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0 || row < 0 || row >= rows.size() || c >= rows.at(row).size()) {
        return {};
    }
    return rows.at(row).at(c);
}

bool CReportData::hasParameter(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first == name) {
            return true;
        }
    }
    return false;
}

QString CReportData::parameter(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first == name) {
            return p.second;
        }
    }
    return {};
}

QList<int> CReportData::lineRows() const
{
    QList<int> out;
    const int key = lineKey.isEmpty() ? -1 : columnIndex(lineKey);
    for (int r = 0; r < rows.size(); ++r) {
        if (key >= 0 && (key >= rows.at(r).size() || rows.at(r).at(key).isNull())) {
            continue;
        }
        out.append(r);
    }
    return out;
}
