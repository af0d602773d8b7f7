#pragma once

#include "CDecimal.h"

#include <QDateTime>
#include <QString>

class CDatabase;

// The open book's parameters (its LSZTXX row) and who opened it for which bookkeeping date.
// The fields keep the names the forms read them by through the application object.
class CBookSession
{
public:
    // Reads the LSZTXX row of the book into the parameters. Throws CDbError, also when the book
    // has no such row, and then leaves every field as it was.
    void load(CDatabase &db);

    // ---- who and when (set by the log-on) ----
    QString m_strUserName;  // SYSYHZD_MC of the user
    QString m_strUserCode;  // SYSYHZD_BH; also the user's rights column
    QDateTime m_dtBookDate; // bookkeeping date chosen at log-on

    // ---- the LSZTXX row ----
    bool m_bAllowNegativeStock = false; // LSZTXX_YXFKC non-zero
    bool m_bBookOpened = false;         // LSZTXX_CSHZT non-zero: initialisation finished
    int m_nAuxQtyDecimals = 0;          // LSZTXX_FSJD
    int m_nQtyDecimals = 0;             // LSZTXX_SLJD
    int m_nPriceDecimals = 0;           // LSZTXX_DJJD
    int m_nDefaultRows = 0;             // LSZTXX_MRHS
    CDecimal m_dDefaultTaxRate;         // LSZTXX_MRSL
    QString m_strDefaultTaxRate;        // LSZTXX_MRSL exactly, as decimal text
    QString m_strStartYear;             // LSZTXX_QSND
    QString m_strCurYear;               // LSZTXX_DQND
    QString m_strStartPeriod;           // LSZTXX_QSQJ
    QString m_strCurPeriod;             // LSZTXX_DQQJ
    QString m_strCurYearPeriod;         // "%04d%02d" of current year and period
    QString m_strStartYearPeriod;       // "%04d%02d" of start year and period
    QString m_strCompanyName;           // LSZTXX_GSMC
    QString m_strCompanyAddress;        // LSZTXX_GSDZ
    QString m_strContact;               // LSZTXX_LXFS
};
