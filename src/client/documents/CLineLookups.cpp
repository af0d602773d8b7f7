#include "CLineLookups.h"

#include "CDatabase.h"
#include "CGridModel.h"
#include "CLookupEntry.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QHash>

namespace {
bool isFeatureLookup(const CColumnDef &row)
{
    return row.lookupCode.trimmed().compare(QLatin1String("MBBZ"), Qt::CaseInsensitive) == 0;
}
} // namespace

bool CLineLookups::resolves(const CColumnDef &row)
{
    return CLookupEntry::resolves(row) &&
        row.lookupShownColumn.trimmed().compare(row.lookupKeyColumn.trimmed(), Qt::CaseInsensitive) != 0;
}

CColumnDef CLineLookups::forMaterial(CDatabase &db, const CColumnDef &row, const QString &material)
{
    CColumnDef out = row;
    if (!isFeatureLookup(row)) {
        return out;
    }
    CRecordset rs = db.query(QStringLiteral("select lswlzd_mblb from lswlzd where lswlzd_wlbh = ?"),
                             {material.trimmed()}, QStringLiteral("reading the material's code table"));
    const QString featureClass = rs.next() ? rs.text(0).trimmed() : QString();
    // an item of the material's code table; a material without one has none to take
    out.lookupFilter = CLookupEntry::andFragment(row.lookupFilter) +
        QStringLiteral(" and lsmb_lbbh = ") + CSqlQuote::literal(featureClass) +
        (featureClass.isEmpty() ? QStringLiteral(" and false") : QString());
    return out;
}

CResultOf<QString> CLineLookups::resolve(CDatabase &db, const CColumnDef &row, const QString &typed,
                                         const QString &material)
{
    if (typed.trimmed().isEmpty() || !resolves(row)) {
        return CResultOf<QString>::done(typed.trimmed());
    }
    return CResultOf<QString>::guarded([&] {
        return CLookupEntry::resolve(db, forMaterial(db, row, material), typed);
    });
}

void CLineLookups::resolveLines(CDatabase &db, const QList<CColumnDef> &rows, CGridModel &grid, const QList<int> &lines)
{
    for (const CColumnDef &def : rows) {
        if (def.header || !resolves(def) || !(def.inserted || def.updated)) {
            continue;
        }
        const QString table = CSqlQuote::identifier(def.lookupTable.trimmed());
        const QString shown = CSqlQuote::identifier(def.lookupShownColumn.trimmed());
        const QString key = CSqlQuote::identifier(def.lookupKeyColumn.trimmed());
        const QString filter = CLookupEntry::andFragment(def.lookupFilter);
        QHash<QString, QString> names; // typed text -> display value ("" when it is one, or unknown)
        for (int r : lines) {
            const QString text = grid.text(r, def.order).trimmed();
            if (text.isEmpty()) {
                continue;
            }
            auto it = names.find(text);
            if (it == names.end()) {
                // a display value stands; only a text that is none may be a code
                CRecordset rs = db.query(QStringLiteral("select case when exists (select 1 from %1 where %2::text = ?%4)\n"
                                                        "            then null\n"
                                                        "            else (select %2 from %1 where %3::text = ?%4 limit 1)\n"
                                                        "       end")
                                             .arg(table, shown, key, filter),
                                         {text, text}, QStringLiteral("resolving the typed codes of the lines"));
                it = names.insert(text, rs.next() && !rs.isNull(0) ? rs.text(0).trimmed() : QString());
            }
            if (!it.value().isEmpty()) {
                grid.setText(r, def.order, it.value());
            }
        }
    }
}
