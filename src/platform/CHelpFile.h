#pragma once

#include <QString>

// Opens an HTML help file of the program folder in the program's own help window.
class CHelpFile
{
public:
    // Returns false and sets *error when the file is missing or cannot be read. folder: where the
    // file lies (the program folder when empty).
    static bool open(const QString &fileName, QString *error = nullptr, const QString &folder = {});
};
