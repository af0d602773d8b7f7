#pragma once

#include <QHash>
#include <QString>

// One material or partner as a sheet shows it: the values of its form by field name (lookups by
// their shown names) and whether documents use it; a material's picture is read on its own.
struct CMasterItem
{
    qint64 id = 0;
    QHash<QString, QString> fields; // upper-case field name -> text as the form shows it
    bool used = false;              // named by a business document
};
