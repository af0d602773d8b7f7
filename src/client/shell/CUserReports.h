#pragma once

#include "CResultOf.h"

#include <QString>

class CDatabase;

// Finds the serial of a published user report; one window per serial 0..99.
class CUserReports
{
public:
    static constexpr int MaxReports = 100;

    // Done with the serial; refused when the report is missing or its serial is past the windows;
    // failed without a book or on a database error.
    static CResultOf<int> serialOf(CDatabase *db, const QString &reportName);
};
