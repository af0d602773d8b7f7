#pragma once

#include <QString>

// Opens an HTML help file of the program folder in the desktop's browser.
class CHelpFile
{
public:
    // Returns false and sets *error when the file is missing or cannot be opened.
    static bool open(const QString &fileName, QString *error = nullptr);
};
