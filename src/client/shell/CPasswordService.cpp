#include "CPasswordService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGbk.h"
#include "CQVSoftApp.h"

namespace {
const auto kChanged = QStringLiteral("密码已成功修改!");
const auto kNoUser = QStringLiteral("用户 %1 不存在,密码未修改。");
const auto kWrongOld = QStringLiteral("旧密码不正确!");
const auto kMismatch = QStringLiteral("前后输入的新密码不一致!");
// cutting it instead would store a password that the log-on never matches
const auto kTooLong = QStringLiteral("新密码不能超过%1个字节(%2个汉字)!");
const auto kBadCharacters = QStringLiteral("新密码只能使用简体中文字符集中的字符!");
} // namespace

CResult CPasswordService::change(const QString &userCode, const QString &oldPassword, const QString &newPassword,
                                 const QString &confirmation)
{
    QByteArray stored;
    try {
        CRecordset rs = m_db.query(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = ?"), {userCode},
                                   QStringLiteral("reading the password"));
        if (!rs.next()) {
            return CResult::failed(kNoUser.arg(userCode));
        }
        stored = rs.value(0).toByteArray();
    } catch (const CDbError &e) {
        // an unread password must not count as "none": an empty old password would pass
        return CResult::failed(e.userText());
    }
    if (oldPassword != CQVSoftApp::PasswordFromStored(stored)) {
        return CResult::refused(kWrongOld, QString::fromLatin1(OldField));
    }
    if (newPassword != confirmation) {
        return CResult::refused(kMismatch, QString::fromLatin1(ConfirmField));
    }
    if (CGbk::byteLength(newPassword) > MaxBytes) {
        return CResult::refused(kTooLong.arg(MaxBytes).arg(MaxBytes / 2), QString::fromLatin1(NewField));
    }
    QByteArray shifted;
    if (!CQVSoftApp::StoredPassword(newPassword, &shifted)) {
        return CResult::refused(kBadCharacters, QString::fromLatin1(NewField));
    }
    // no password is NULL, as the rights editor clears it
    const QVariant value = newPassword.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(shifted);
    try {
        const int rows = m_db.execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = ?"),
                                      {value, userCode}, QStringLiteral("saving the password"));
        if (rows != 1) {
            return CResult::failed(kNoUser.arg(userCode));
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    return CResult::done(kChanged);
}
