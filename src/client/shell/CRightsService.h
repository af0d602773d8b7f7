#pragma once

#include "CResultOf.h"

#include <QHash>
#include <QList>
#include <QString>

class CDatabase;
class CDbError;

// The users of a book and their rights: the rules behind the users-and-rights editor. A user's
// code also names the user's rights column in syswspace, so every code is checked as a plain
// identifier before it becomes part of a statement; adding and dropping that column take the
// table's exclusive lock, which these calls wait for only a short while.
class CRightsService
{
public:
    // One row of syswspace as the editor's tree shows it.
    struct Function
    {
        int id = 0;
        QString code;
        QString name;
        int level = 0;
    };

    static constexpr int MaxCodeLength = 10;
    static constexpr int LockTimeoutSeconds = 3;
    static constexpr const char *SuperUser = "admin";
    // the inputs a refusal names as its field
    static constexpr const char *CodeField = "code";
    static constexpr const char *NameField = "name";

    static const QString &emptyText();     // 编号或姓名不能为空
    static const QString &tooLongText();   // 用户编号长度不要超过10
    static const QString &badCodeText();   // letter first, no reserved word or system column
    static const QString &duplicateText(); // 用户编号已存在!
    static const QString &addedText();     // 新增成功,请对该用户重新授权。
    static const QString &saveErrorText(); // 保存时错误!请检查记录规范性。
    static const QString &busyText();      // 权限表正被其他用户使用,请稍后再试。
    static const QString &superUserText(); // 超级用户不得删除!
    static const QString &nodeGoneText();  // 该节点已不存在!
    static const QString &userGoneText();  // 该用户已不存在! (deleted while still logged on or selected)

    explicit CRightsService(CDatabase &db)
        : m_db(db)
    {
    }

    // The user list of the editor's grid, captions as its columns.
    static QString userListSql();

    // Every row of the three trees and the rights-only rows, in code order.
    CResultOf<QList<Function>> functions();

    // Why a new user's code cannot be taken, or empty. Runs after CQVSoftApp::CheckCodeChars, which
    // has its own message. Throws CDbError when the existing codes cannot be read.
    QString checkUserCode(const QString &code);

    // The user and the user's column, which holds no right yet; one transaction.
    CResult addUser(const QString &code, const QString &name);
    // Deletes exactly one user and drops the column; never the super user.
    CResult deleteUser(const QString &code);

    // Which rows the user holds, by row id.
    CResultOf<QHash<int, bool>> marks(const QString &userCode);

    // Sets or clears the user's right on a row and on every row below it, rights-only rows included.
    // Refused when the row is gone.
    CResult grant(const QString &userCode, int nodeId, bool granted);

    // The user's column as it may be written into a statement; empty when the code is no identifier.
    static QString columnOf(const QString &userCode);

private:
    CResult fromError(const CDbError &e) const;
    void limitLockWait();

    CDatabase &m_db;
};
