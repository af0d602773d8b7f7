#pragma once

#include "CColumnDef.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class QObject;

// The header values a reference brings along with its lines: a value of a chosen line whose
// caption names a lookup field of the taking header (部门 and 经办人 of an order) fills that
// field when it is still empty. What the user has entered, and the document's own number and
// date, are never overwritten.
class CReferenceHeader
{
public:
    using Line = QList<QPair<QString, QString>>; // caption -> value, as the reference picker hands it

    // The fields filled, by field name.
    static QStringList fillBlankLookups(const QList<CColumnDef> &rows, const QHash<QString, QObject *> &fields,
                                        const Line &line);
};
