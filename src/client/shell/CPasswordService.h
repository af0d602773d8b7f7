#pragma once

#include <QString>

class CDatabase;

// Changes the password of the logged-on user in SYSYHZD. The stored form is the shifted GBK
// bytes of the password (bytea); NULL stands for no password.
class CPasswordService
{
public:
    enum class Outcome {
        Changed,        // one row written
        WrongOld,       // the old password does not match: nothing written
        Mismatch,       // new password and confirmation differ
        TooLong,        // the new password is not GBK text of at most 31 bytes
        Failed          // a database error, or the user's row is gone: nothing written
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message;             // what the user is told
        bool ok() const { return outcome == Outcome::Changed; }
    };

    static constexpr int MaxBytes = 31;

    explicit CPasswordService(CDatabase &db) : m_db(db) {}

    Result change(const QString &userCode, const QString &oldPassword, const QString &newPassword,
                  const QString &confirmation);

private:
    CDatabase &m_db;
};
