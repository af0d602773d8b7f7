#include "CLookupEntry.h"

#include "CDatabase.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QRegularExpression>

const char *const CLookupEntry::kUnknown = "%1 中找不到「%2」: 请输入已有的编号或名称, 或右击选择";

QString CLookupEntry::andFragment(const QString &fragment)
{
    static const QRegularExpression leadingAnd(QStringLiteral("^\\s*and\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString text = fragment;
    text.remove(leadingAnd);
    text = text.trimmed();
    return text.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(text);
}

bool CLookupEntry::resolves(const CColumnDef &row)
{
    return row.lookupValue && !row.lookupTable.trimmed().isEmpty() && !row.lookupShownColumn.trimmed().isEmpty() &&
        !row.lookupKeyColumn.trimmed().isEmpty();
}

CResultOf<QString> CLookupEntry::resolve(CDatabase &db, const CColumnDef &row, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || !resolves(row)) {
        return CResultOf<QString>::done(text);
    }
    return CResultOf<QString>::guarded([&] {
        const QString shown = CSqlQuote::identifier(row.lookupShownColumn.trimmed());
        const QString key = CSqlQuote::identifier(row.lookupKeyColumn.trimmed());
        // a display value that is also another item's key means that item's own name
        CRecordset rs = db.query(QStringLiteral("select %1\n"
                                                "  from %2\n"
                                                " where (%1 = ? or %3 = ?)%4\n"
                                                " order by %1 = ? desc, %3\n"
                                                " limit 1")
                                     .arg(shown, CSqlQuote::identifier(row.lookupTable.trimmed()), key,
                                          andFragment(row.lookupFilter)),
                                 {text, text, text}, QStringLiteral("resolving a typed lookup value"));
        if (!rs.next()) {
            return CResultOf<QString>::refused(QString::fromUtf8(kUnknown).arg(row.caption.trimmed(), text),
                                               row.field.trimmed());
        }
        return CResultOf<QString>::done(rs.text(0).trimmed());
    });
}
