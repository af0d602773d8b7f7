#include "CLineLookups.h"

#include "CDatabase.h"
#include "CGridModel.h"
#include "CLookupEntry.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QHash>
#include <QSet>
#include <QStringList>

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

QString CLineLookups::featureCondition(CDatabase &db, const QString &material)
{
    CRecordset rs = db.query(QStringLiteral("select lswlzd_mblb from lswlzd where lswlzd_wlbh = ?"),
                             {material.trimmed()}, QStringLiteral("reading the material's code table"));
    const QString featureClass = rs.next() ? rs.text(0).trimmed() : QString();
    // an item of the material's code table; a material without one has none to take
    return QStringLiteral(" and lsmb_lbbh = ") + CSqlQuote::literal(featureClass) +
        (featureClass.isEmpty() ? QStringLiteral(" and false") : QString());
}

CColumnDef CLineLookups::forMaterial(CDatabase &db, const CColumnDef &row, const QString &material)
{
    CColumnDef out = row;
    if (isFeatureLookup(row)) {
        out.lookupFilter = CLookupEntry::andFragment(row.lookupFilter) + featureCondition(db, material);
    }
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
        QStringList texts; // the distinct texts of the column's lines
        QSet<QString> seen;
        for (int r : lines) {
            const QString text = grid.text(r, def.order).trimmed();
            if (!text.isEmpty() && !seen.contains(text)) {
                seen.insert(text);
                texts << text;
            }
        }
        if (texts.isEmpty()) {
            continue;
        }
        const QString table = CSqlQuote::identifier(def.lookupTable.trimmed());
        const QString shown = CSqlQuote::identifier(def.lookupShownColumn.trimmed());
        const QString key = CSqlQuote::identifier(def.lookupKeyColumn.trimmed());
        const QString filter = CLookupEntry::andFragment(def.lookupFilter);
        // a display value stands; only a text that is none may be a code: the display values of
        // the codes, all the column's texts in one round trip
        CRecordset rs = db.query(QStringLiteral("select t.v, (select %2 from %1 where %3::text = t.v%4 limit 1)\n"
                                                "  from unnest(?::text[]) as t(v)\n"
                                                " where not exists (select 1 from %1 where %2::text = t.v%4)")
                                     .arg(table, shown, key, filter),
                                 {CDatabase::textArray(texts)}, QStringLiteral("resolving the typed codes of the lines"));
        QHash<QString, QString> names; // code -> display value
        while (rs.next()) {
            if (!rs.isNull(1)) {
                names.insert(rs.text(0), rs.text(1).trimmed());
            }
        }
        for (int r : lines) {
            const QString name = names.value(grid.text(r, def.order).trimmed());
            if (!name.isEmpty()) {
                grid.setText(r, def.order, name);
            }
        }
    }
}
