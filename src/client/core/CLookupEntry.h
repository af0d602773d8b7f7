#pragma once

#include "CColumnDef.h"
#include "CResultOf.h"

#include <QString>

class CDatabase;

// What a lookup field makes of the text a user typed into it: the field shows the item's display
// value (a name), which the save turns into the stored key. A typed display value stands; a typed
// key (a code) becomes the item's display value; anything else is refused, naming the field and
// the text. The lookup's own filter holds, as in its picker.
class CLookupEntry
{
public:
    static const char *const kUnknown; // "%1 中找不到「%2」: 请输入已有的编号或名称, 或右击选择"

    // Whether the field takes its value through a lookup whose table and columns are known.
    static bool resolves(const CColumnDef &row);
    // A filter or relation fragment as a condition in parentheses of its own, so that an "or" inside
    // stays inside: " and (…)", or "" for none. A leading "and" is the older way of writing
    // fragments and is dropped.
    static QString andFragment(const QString &fragment);
    // The display value for the typed text ("" for an empty text); refused with the field's name
    // as field at fault.
    static CResultOf<QString> resolve(CDatabase &db, const CColumnDef &row, const QString &typed);
};
