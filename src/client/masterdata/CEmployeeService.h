#pragma once

#include "CColumnDef.h"
#include "CResult.h"
#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDatabase;
class QAbstractItemModel;

// The rules of the organisation view: employees listed by department and found by search, the next
// employee code, the save of a grid line of the form 职员信息 and the delete of an employee, and the
// department commands that go beyond the category service (may a department take sub-departments,
// deleting one). Every change runs in one transaction with the rows it judges locked first; a
// refusal writes nothing. Widget-free: the view shows the texts it returns.
class CEmployeeService
{
public:
    static const char *const kForm;        // 职员信息
    static const char *const kCodeCaption; // 编号
    static const char *const kNameCaption; // 姓名
    static const char *const kDeptCaption; // 部门
    static const char *const kGone;        // 该记录已不存在!
    static const char *const kInUse;       // 该项目已在系统中使用,不能删除!

    explicit CEmployeeService(CDatabase &db);

    // The dictionary rows of the list (表头=0) in 顺序 order; 顺序 is the grid column. Throws CDbError.
    const QList<CColumnDef> &gridRows();

    // The statement whose fields set the list's columns (it returns no rows). Throws CDbError.
    QString headerStatement();
    // The employees of a department and its descendants; the root ("") lists those without one.
    CSqlStatement listStatement(const QString &departmentCode);
    // Every employee.
    CSqlStatement listAllStatement();
    // Employees whose code or name contains the text, regardless of case, in every department.
    CSqlStatement searchStatement(const QString &text);

    // The code a new line gets: the highest all-digit code plus one.
    CResultOf<QString> nextCode();
    // The department names for the grid's drop-down, "|name|name...", in code order. Throws CDbError.
    QString departmentList();

    // Saves the grid's row as a new employee (isNew) or over the stored one with the row's code.
    // A department is named in the row and stored by its code. When another user took the code
    // meanwhile, the result is refused with field "code" and value the next free code.
    CResultOf<QString> save(const QAbstractItemModel *grid, int row, bool isNew);
    // Deletes an employee whom no document header names as its handler.
    CResult removeEmployee(const QString &code);
    // Whether removeEmployee() would go ahead; nothing is locked, so it checks again.
    CResult mayRemoveEmployee(const QString &code);

    // Whether 新增下级 may run on the department: not while employees belong to it.
    CResult mayAddSub(const QString &departmentCode);
    // Deletes a department without sub-departments, employees and documents, and refreshes the
    // departments' leaf flags, in one transaction.
    CResult removeDepartment(const QString &departmentCode);
    // Whether removeDepartment() would go ahead; nothing is locked, so it checks again.
    CResult mayRemoveDepartment(const QString &departmentCode);

private:
    QString selectList();
    QString fromText();
    // The physical tables that carry a column <table>_<suffix>, the employee table left out.
    QStringList tablesWithColumn(const QString &suffix);
    // Whether any of those tables names the value in that column.
    bool named(const QString &suffix, const QString &value, const QString &step);
    int columnOf(const QString &caption);
    // Why the stored employee or department cannot go, or an empty text.
    // A delete's check without a lock: the entry exists (existsSql, the code bound) and refusal says nothing.
    CResult mayRemove(const QString &existsSql, const QString &code,
                      const std::function<QString(const QString &)> &refusal);
    QString employeeRefusal(const QString &code);
    QString departmentRefusal(const QString &code);

    CDatabase &m_db;
    QList<CColumnDef> m_rows;
    QString m_selectList;
    QString m_from;
};
