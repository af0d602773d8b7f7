#include "CBillReferences.h"

#include "CDatabase.h"
#include "CRecordset.h"

QStringList CBillReferences::sources(CDatabase &db, const QString &formName)
{
    QStringList names;
    CRecordset rs =
        db.query(QStringLiteral("select ioyygx_czmc from ioyygx where ioyygx_bdmc = ? and ioyygx_czlx = 'CZ' "
                                "order by ioyygx_czmc"),
                 {formName});
    while (rs.next()) {
        const QString name = rs.value(0).toString().trimmed();
        if (!name.isEmpty() && !names.contains(name)) {
            names << name;
        }
    }
    return names;
}
