#include "CReferenceHeader.h"

#include "CControlValue.h"

#include <QObject>

namespace {
QObject *controlOf(const QHash<QString, QObject *> &fields, const QString &field)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}
} // namespace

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
            QObject *control = controlOf(fields, row.field.trimmed());
            if (control && !CControlValue::isCheckBox(control) && CControlValue::text(control).trimmed().isEmpty()) {
                CControlValue::setText(control, value.trimmed());
                filled << row.field.trimmed();
            }
        }
    }
    return filled;
}
