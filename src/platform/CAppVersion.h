#pragma once

#include <QString>

// The version each program carries (the build's project version) and the manifests beside them.
class CAppVersion
{
public:
    static QString current(); // "1.0.1.0"
    // Numeric field-by-field comparison: <0, 0, >0. Missing fields count as 0, and each field by its
    // leading digits (none gives 0).
    static int compare(const QString &a, const QString &b);
    // The version written in <folder>/<program>.manifest, empty when there is none.
    static QString fromManifest(const QString &folder, const QString &program);
};
