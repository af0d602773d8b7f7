#include "CQueryRows.h"

CPrintData CQueryRows::toPrintData() const
{
    CPrintData data;
    data.columns = fields;
    data.kinds = kinds;
    data.rows.reserve(rows.size());
    for (const QStringList &row : rows) {
        QVariantList values;
        values.reserve(row.size());
        for (const QString &text : row) {
            values << (text.isNull() ? QVariant() : QVariant(text));
        }
        data.rows << values;
    }
    return data;
}
