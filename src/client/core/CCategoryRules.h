#pragma once

#include <QString>

class CDatabase;

// Rules that every category and code in the book follows, shared by the application object and
// the master-data services.
class CCategoryRules
{
public:
    // Codes hold ASCII letters, digits and '-' only (the book's CHECKs say the same).
    static bool isCodeText(const QString &code);
    // Rewrites <table>_mx of the whole category table: 1 where no code descends from the row's
    // code, else 0. Runs in the caller's transaction; throws CDbError. The rows changed.
    static int refreshLeafFlags(CDatabase &db, const QString &table);
};
