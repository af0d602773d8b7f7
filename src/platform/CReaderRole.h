#pragma once

#include <QString>

// The read-only role that free SQL (自定义查询, user reports) logs in as: named after the role that
// owns the books ("<owner>_reader"), made on the database server by scripts/readerrole.sh (the
// private cluster's script runs it), and granted the book's tables and views by each book itself
// (qv_reader_grant(), which every new, restored and updated book runs). The application server
// hands its log-in to the clients beside the owner's.
class CReaderRole
{
public:
    static const char *const kSuffix; // "_reader"
    static const char *const kScript; // the administrator's script, "scripts/readerrole.sh"
    static const char *const kTemplateSuffix; // "_template"

    static QString nameFor(const QString &owner);
    // The owner's book template that the script makes beside the role: a database as the books are
    // made, with the catalog's functions that free SQL must not call (advisory locks, large-object
    // writers, signalling sessions) closed to all but the owner. Books are copied from it.
    static QString templateFor(const QString &owner);
    // The owner a reader's name belongs to ("" when the name does not end in the suffix).
    static QString ownerOf(const QString &reader);
    // The refusal of free SQL when no usable reader exists: what the administrator must run.
    // owner: the books' role as far as known (may be empty).
    static QString missingText(const QString &owner);
};
