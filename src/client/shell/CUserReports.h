#pragma once

#include <QString>

class CDatabase;

// Finds the serial of a published user report; one window per serial 0..99.
class CUserReports
{
public:
    static constexpr int MaxReports = 100;

    enum class Outcome { Found, Missing, OutOfRange, Failed };
    struct Lookup
    {
        Outcome outcome = Outcome::Failed;
        int serial = -1;
        QString message;             // what the user is told when not Found
    };

    static Lookup serialOf(CDatabase *db, const QString &reportName);
};
