#pragma once

#include "CQueryRows.h"
#include "CResult.h"
#include "CResultOf.h"

#include <QString>
#include <QStringList>

class CDatabase;
class CReadOnlyQuery;

// The named free queries of 自定义查询 (u_userdefreport): their names, loading, saving with the
// overwrite question left to the caller, deleting, and the word check a statement passes before it
// is run. Names and statements are bound, so they are stored exactly as typed.
class CSavedQueryService
{
public:
    static constexpr int kMaxName = 100;

    explicit CSavedQueryService(CDatabase &db);

    // The names in the order of the book's collation.
    CResultOf<QStringList> names();
    // The statement saved under name; refused when another user deleted it meanwhile.
    CResultOf<QString> load(const QString &name);
    // Saves under a new name: value true when the row was written, false when the name exists
    // already (nothing written; the caller asks whether to overwrite).
    CResultOf<bool> saveNew(const QString &name, const QString &sql);
    // Replaces the statement of name, writing the row again should it be gone meanwhile.
    CResult overwrite(const QString &name, const QString &sql);
    CResult remove(const QString &name);

    // The statement's words "delete" and "update", in any case, refuse it before anything runs; the
    // same letters in a literal, a quoted name, a comment or a longer name are no such word. A
    // courtesy only: the read-only runner is what keeps the book safe.
    static CResult checkRunnable(const QString &sql);
    // The statement's rows through the runner, once it passed checkRunnable.
    static CResultOf<CQueryRows> run(CReadOnlyQuery &runner, const QString &sql);

private:
    CResult checkInput(const QString &name, const QString &sql) const;

    CDatabase &m_db;
};
