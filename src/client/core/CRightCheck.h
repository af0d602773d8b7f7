#pragma once

#include "CResult.h"

#include <QString>

#include <functional>

class CDatabase;
class CRecordset;

// Whether a user holds a function or a published user report, read from syswspace at every call,
// so that a grant the administrator has withdrawn counts at once, whatever a tree still shows.
// User admin holds everything.
class CRightCheck
{
public:
    static const char *const kRefused;  // 抱歉,您需要通过管理员授权。
    static const char *const kUserGone; // the user was deleted while logged on

    explicit CRightCheck(CDatabase &db)
        : m_db(db)
    {
    }

    // The function named key: open to all when no row of syswspace has that name.
    CResult function(const QString &userCode, const QString &key);
    // A user report: the user must hold its leaf in the user-report tree, which a report withdrawn
    // from publishing no longer has.
    CResult userReport(const QString &userCode, const QString &reportName);

private:
    // Runs read with the user's rights column; refused when it says no.
    CResult ask(const QString &userCode, const std::function<bool(const QString &column)> &read);

    CDatabase &m_db;
};
