#pragma once

#include "CResult.h"

#include <QString>

class CDatabase;

// Changes the password of the logged-on user in SYSYHZD. The stored form is the shifted GBK
// bytes of the password (bytea); NULL stands for no password.
class CPasswordService
{
public:
    static constexpr int MaxBytes = 31;
    // the inputs a refusal names as its field (the dialog's edits carry these names)
    static constexpr const char *OldField = "oldPassword";
    static constexpr const char *NewField = "newPassword";
    static constexpr const char *ConfirmField = "confirmPassword";

    explicit CPasswordService(CDatabase &db)
        : m_db(db)
    {
    }

    // Done with "密码已成功修改!"; refused when the old password is wrong, the confirmation differs
    // or the new one does not fit the stored form; failed on a database error or a vanished user.
    CResult change(const QString &userCode, const QString &oldPassword, const QString &newPassword,
                   const QString &confirmation);

private:
    CDatabase &m_db;
};
