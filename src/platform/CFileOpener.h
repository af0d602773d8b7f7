#pragma once

#include <QString>

// Opens a file the program wrote (an export) with the desktop's program for its kind.
class CFileOpener
{
public:
    // False when the file is missing or the desktop has no program for it; the caller then tells
    // the user where the file lies.
    static bool open(const QString &path);
};
