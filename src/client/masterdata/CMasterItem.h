#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One material or partner as a sheet shows it: the values of its form by field name (lookups by
// their shown names), its picture, and whether documents use it.
struct CMasterItem
{
    qint64 id = 0;
    QHash<QString, QString> fields; // upper-case field name -> text as the form shows it
    QByteArray picture;             // empty: none
    bool used = false;              // named by a business document
};
