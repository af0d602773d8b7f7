#pragma once

#include "CDbParams.h"
#include "CQueryRows.h"
#include "CResultOf.h"

#include <QString>
#include <QVariantList>

#include <memory>

class CDatabase;

// Runs a user's free SELECT so that it can change nothing: on a connection of its own (never
// inside a form's transaction), in a read-only transaction whose mode is fixed before the user's
// text runs, as the one statement of a cursor, always rolled back, and under a statement timeout.
class CReadOnlyQuery
{
public:
    static constexpr int kRowLimit = 100000;
    static const char *const kTimedOut; // "查询超时"
    static const char *const kEmpty;

    // The connection opens on the first run, with the book connection's parameters.
    explicit CReadOnlyQuery(const CDbParams &params);
    ~CReadOnlyQuery();
    CReadOnlyQuery(const CReadOnlyQuery &) = delete;
    CReadOnlyQuery &operator=(const CReadOnlyQuery &) = delete;

    // The rows kept at most; the result says when more were there (cut).
    void setRowLimit(int rows) { m_rowLimit = rows; }
    int rowLimit() const { return m_rowLimit; }
    // The server's statement_timeout for each run ("60s", "50ms").
    void setStatementTimeout(const QString &timeout) { m_timeout = timeout; }

    // Reads the rows of the query; values bind to its placeholders. A server refusal (a change
    // tried, a syntax error) is refused with the server's words, a timeout with kTimedOut.
    CResultOf<CQueryRows> run(const QString &sql, const QVariantList &values = {});

    // The text without trailing blanks and one trailing ';' (a cursor or a wrapper cannot take it).
    static QString withoutFinalSemicolon(const QString &sql);

private:
    CQueryRows read(const QString &sql, const QVariantList &values);

    CDbParams m_params;
    std::unique_ptr<CDatabase> m_db;
    int m_rowLimit = kRowLimit;
    QString m_timeout = QStringLiteral("60s");
};
