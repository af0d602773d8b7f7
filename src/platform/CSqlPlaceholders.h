#pragma once

#include <QString>

// Rewrites the '?' and ASCII ':name' placeholders of a statement as the server's $1, $2, ...
// Literals, quoted identifiers, comments and dollar-quoted bodies are left as they are; '::' casts
// and Chinese ':名称' (which the old driver left unbound too) are not placeholders. A name that
// appears twice is one value: values follow the order of first appearance.
class CSqlPlaceholders
{
public:
    static QString numbered(const QString &sql, int *count = nullptr);
};
