#pragma once

#include <QString>

// The key of a transaction-scoped advisory lock: a key space and a name within it
// (the server locks the pair space, hashtext(name)).
struct CDbLockKey
{
    enum Space : int {
        HeaderSerial = 1, // the next serial of a header table; name = the table
        NumberPrefix = 2, // the document numbers of one prefix; name = the prefix
        Material = 3,     // the stock of one material; name = its code
        Costing = 4,      // a costing run of the book; name = "costing"
        FilterScheme = 5, // one saved filter scheme; name = form name + chr(1) + scheme name
    };

    // The one key that a costing run holds while it runs.
    static CDbLockKey costing() { return {Costing, QStringLiteral("costing")}; }

    int space = 0;
    QString name;

    friend bool operator==(const CDbLockKey &a, const CDbLockKey &b) { return a.space == b.space && a.name == b.name; }
};
