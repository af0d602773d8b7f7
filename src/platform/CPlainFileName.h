#pragma once

#include <QString>

// The one rule for a file name that arrives from outside (a transfer request, an update index):
// a plain name inside one folder, so that no name reaches a file elsewhere.
class CPlainFileName
{
public:
    // True for a non-empty name without '/', '\\' or control characters that does not start with
    // '.' (so neither "." nor ".." nor a hidden file). Otherwise false, with a user text in *reason.
    static bool check(const QString &name, QString *reason = nullptr);
};
