#include "CPasswordService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CQVSoftApp.h"

namespace {
CPasswordService::Result result(CPasswordService::Outcome outcome, const QString &message)
{
    CPasswordService::Result r;
    r.outcome = outcome;
    r.message = message;
    return r;
}
} // namespace

CPasswordService::Result CPasswordService::change(const QString &userCode, const QString &oldPassword,
                                                  const QString &newPassword, const QString &confirmation)
{
    QByteArray stored;
    try {
        CRecordset rs = m_db.query(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = ?"),
                                   {userCode}, QStringLiteral("reading the password"));
        if (!rs.next())
            return result(Outcome::Failed, QStringLiteral("用户 %1 不存在,密码未修改。").arg(userCode));
        stored = rs.value(0).toByteArray();
    } catch (const CDbError &e) {
        // an unread password must not count as "none": an empty old password would pass
        return result(Outcome::Failed, e.userText());
    }
    if (oldPassword != CQVSoftApp::PasswordFromStored(stored))
        return result(Outcome::WrongOld, QStringLiteral("旧密码不正确!"));
    if (newPassword != confirmation)
        return result(Outcome::Mismatch, QStringLiteral("前后输入的新密码不一致!"));
    QByteArray shifted;
    if (!CQVSoftApp::StoredPassword(newPassword, &shifted))
        return result(Outcome::TooLong, QStringLiteral("新密码最长%1个字节(一个汉字占两个字节)!").arg(MaxBytes));
    // no password is NULL, as the rights editor clears it
    const QVariant value = newPassword.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(shifted);
    try {
        const int rows = m_db.execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = ?"),
                                      {value, userCode}, QStringLiteral("saving the password"));
        if (rows != 1)
            return result(Outcome::Failed, QStringLiteral("用户 %1 不存在,密码未修改。").arg(userCode));
    } catch (const CDbError &e) {
        return result(Outcome::Failed, e.userText());
    }
    return result(Outcome::Changed, QStringLiteral("密码已成功修改!"));
}
