#include "CReferenceHeader.h"

#include "CControlBinding.h"
#include "CControlValue.h"

#include <QObject>

QStringList CReferenceHeader::fillBlankLookups(const QList<CColumnDef> &rows, const QHash<QString, QObject *> &fields,
                                               const Line &line)
{
    QStringList filled;
    for (const auto &[caption, value] : line) {
        if (value.trimmed().isEmpty()) {
            continue;
        }
        for (const CColumnDef &row : rows) {
            if (!row.header || !row.lookupValue || row.lookupCode.trimmed().isEmpty() ||
                row.caption.trimmed() != caption.trimmed()) {
                continue;
            }
            QObject *control = CControlBinding::controlOf(fields, row.field.trimmed());
            if (control && !CControlValue::isCheckBox(control) && CControlValue::text(control).trimmed().isEmpty()) {
                CControlValue::setText(control, value.trimmed());
                filled << row.field.trimmed();
            }
        }
    }
    return filled;
}
