#pragma once

#include "CPrintData.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows of a free query as read once: the field names, the kind of each field, and every
// value as the text a grid shows (a null QString for NULL, an empty non-null one for ''), so the
// same rows fill a grid, print and export without being read again.
struct CQueryRows
{
    QStringList fields;
    QList<CPrintData::Kind> kinds; // one per field
    QList<QStringList> rows;
    bool cut = false; // more rows were there than were kept

    // The rows for a print: numbers and flags keep their kind, NULL stays null.
    CPrintData toPrintData() const;
};
