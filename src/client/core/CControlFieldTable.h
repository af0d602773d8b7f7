#pragma once

#include <QList>
#include <QString>

#include <span>

// The fields behind the dialog controls of the forms: a control shows the column named here, and a
// control whose id is not listed is not bound. Ids are unique within the table; some of them are
// also menu command ids, so nothing outside form binding may be keyed on a raw id from here.
class CControlFieldTable
{
public:
    struct Entry
    {
        int controlId;
        const char *fieldName;
    };

    static std::span<const Entry> entries();
    // The field a control shows; empty when the control is not bound.
    static QString fieldName(int controlId);
    // The control that shows a field (case-insensitive); 0 when none. Where two controls carry
    // one field, the later of the table wins, as it does when a form maps its controls.
    static int controlId(const QString &fieldName);
    // The entries whose field belongs to a table (<TABLE>_<FIELD>), in table order.
    static QList<Entry> entriesOfTable(const QString &table);
};
