#pragma once

#include <QVariant>

// Reading of flag and count columns that books spell in several types (smallint, boolean, text).
class CLooseValue
{
public:
    // A flag in any of its spellings: non-zero number, boolean true, "true"/"t", "-1"/"1".
    static bool flagSet(const QVariant &v);
    // The leading integer of a decimal text ("2.9" is 2, "3abc" is 3, "" is 0).
    static int leadingInt(const QVariant &v);
};
