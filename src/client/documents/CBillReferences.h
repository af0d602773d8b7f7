#pragma once

#include <QStringList>

class CDatabase;

// The source types a document type may take lines from by reference (IOYYGX rows of kind CZ), each
// once, by name. Throws CDbError.
class CBillReferences
{
public:
    static QStringList sources(CDatabase &db, const QString &formName);
};
