#include "CEmployeeService.h"

#include "CCategoryRules.h"
#include "CCategoryService.h"
#include "CCodeNumbering.h"
#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CEntryChecks.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"

#include <QAbstractItemModel>

const char *const CEmployeeService::kForm = "职员信息";
const char *const CEmployeeService::kCodeCaption = "编号";
const char *const CEmployeeService::kNameCaption = "姓名";
const char *const CEmployeeService::kDeptCaption = "部门";
const char *const CEmployeeService::kGone = "该记录已不存在!";
const char *const CEmployeeService::kInUse = "该项目已在系统中使用,不能删除!";

namespace {
const QString kUniqueViolation = QStringLiteral("23505");
const QString kTable = QStringLiteral("lszyzd");
const QString kCodeColumn = QStringLiteral("lszyzd_bh");
const QString kNameColumn = QStringLiteral("lszyzd_mc");
const QString kFieldCode = QStringLiteral("code");
const QString kFieldName = QStringLiteral("name");
const QString kFieldDept = QStringLiteral("department");

QString captionRef(const char *caption)
{
    return QStringLiteral("t.") + CSqlQuote::quoted(QString::fromUtf8(caption));
}
} // namespace

CEmployeeService::CEmployeeService(CDatabase &db)
    : m_db(db)
{
}

const QList<CColumnDef> &CEmployeeService::gridRows()
{
    if (m_rows.isEmpty()) {
        m_rows = CColumnDictionary::shared().columns(m_db, QString::fromUtf8(kForm), CColumnDictionary::Part::Grid);
    }
    return m_rows;
}

QString CEmployeeService::selectList()
{
    if (m_selectList.isEmpty()) {
        m_selectList = CStatementBuilder(m_db, {}).selectList(QString::fromUtf8(kForm), QString(), true, false);
    }
    return m_selectList;
}

QString CEmployeeService::fromText()
{
    if (m_from.isEmpty()) {
        m_from = CStatementBuilder(m_db, {}).joinSelect(QString::fromUtf8(kForm));
    }
    return m_from;
}

QString CEmployeeService::headerStatement()
{
    return QStringLiteral("select %1\n  from %2\n limit 0").arg(selectList(), fromText());
}

CSqlStatement CEmployeeService::listStatement(const QString &departmentCode)
{
    CSqlStatement s;
    // a sub-department's code starts with its department's; the root lists who has none
    QString where = QStringLiteral("lszyzd.lszyzd_bmbh = ''");
    if (!departmentCode.isEmpty()) {
        where = QStringLiteral("starts_with(lszyzd.lszyzd_bmbh, ?)");
        s.values << departmentCode;
    }
    s.sql = QStringLiteral("select *\n  from (select %1\n          from %2\n         where %3) t\n order by %4")
                .arg(selectList(), fromText(), where, captionRef(kCodeCaption));
    return s;
}

CSqlStatement CEmployeeService::listAllStatement()
{
    return {QStringLiteral("select *\n  from (select %1\n          from %2) t\n order by %3")
                .arg(selectList(), fromText(), captionRef(kCodeCaption)),
            {}};
}

CSqlStatement CEmployeeService::searchStatement(const QString &text)
{
    CSqlStatement s;
    s.sql =
        QStringLiteral("select t.*\n  from (select %1\n          from %2) t,\n       (select lower(?::text) as q) p\n"
                       " where strpos(lower(%3), p.q) > 0\n    or strpos(lower(%4), p.q) > 0\n order by %3")
            .arg(selectList(), fromText(), captionRef(kCodeCaption), captionRef(kNameCaption));
    s.values << text;
    return s;
}

CResultOf<QString> CEmployeeService::nextCode()
{
    return CResultOf<QString>::guarded(
        [&]() { return CResultOf<QString>::done(CCodeNumbering::nextCode(m_db, kTable, kCodeColumn)); });
}

QString CEmployeeService::departmentList()
{
    CRecordset rs = m_db.query(QStringLiteral("select lsbmzd_mc from lsbmzd order by lsbmzd_bh collate \"C\""), {},
                               QStringLiteral("reading the departments"));
    QString list;
    while (rs.next()) {
        list += QLatin1Char('|') + rs.text(0);
    }
    return list;
}

int CEmployeeService::columnOf(const QString &caption)
{
    for (const CColumnDef &row : gridRows()) {
        if (row.caption.trimmed() == caption) {
            return row.order;
        }
    }
    return -1;
}

CResultOf<QString> CEmployeeService::save(const QAbstractItemModel *grid, int row, bool isNew)
{
    using Result = CResultOf<QString>;
    int codeCol = -1;
    int nameCol = -1;
    int deptCol = -1;
    try {
        codeCol = columnOf(QString::fromUtf8(kCodeCaption));
        nameCol = columnOf(QString::fromUtf8(kNameCaption));
        deptCol = columnOf(QString::fromUtf8(kDeptCaption));
    } catch (const CDbError &e) {
        return Result::failed(e.userText());
    }
    const QString code = CStatementBuilder::cellText(grid, row, codeCol).trimmed();
    const QString name = CStatementBuilder::cellText(grid, row, nameCol).trimmed();
    const QString department = CStatementBuilder::cellText(grid, row, deptCol).trimmed();
    if (name.isEmpty()) {
        return Result::refused(isNew ? QStringLiteral("姓名不能为空") : QStringLiteral("码表内容不能为空"), kFieldName);
    }
    if (code.isEmpty()) {
        return Result::refused(QStringLiteral("编号不能为空!"), kFieldCode);
    }
    if (isNew && !CCategoryRules::isCodeText(code)) {
        return Result::refused(QStringLiteral("含有非法字符!"), kFieldCode);
    }
    try {
        const CColumnDef *at = nullptr;
        const QString badText = CEntryChecks::rowTextFault(m_db, kTable, gridRows(), grid, row, &at);
        if (!badText.isEmpty()) {
            const QString caption = at->caption.trimmed();
            const QString field = caption == QString::fromUtf8(kCodeCaption)   ? kFieldCode
                : caption == QString::fromUtf8(kNameCaption)                   ? kFieldName
                : caption == QString::fromUtf8(kDeptCaption)                   ? kFieldDept
                                                                               : caption;
            return Result::refused(badText, field);
        }
        CDbTransaction tx(m_db);
        if (!department.isEmpty()) {
            // shared with other saves, exclusive against a delete of the department: one waits
            CRecordset locked = m_db.query(QStringLiteral("select lsbmzd_bh from lsbmzd where lsbmzd_mc = ? for share"),
                                           {department}, QStringLiteral("locking the department"));
            if (!locked.next()) {
                return Result::refused(
                    QStringLiteral("字段 [%1] 包含未定义的内容").arg(QString::fromUtf8(kDeptCaption)), kFieldDept);
            }
        }
        // a fresh builder: its lookups must see the departments as they are now
        CStatementBuilder builder(m_db, {});
        const CSqlStatement s = isNew ? builder.insertFromGridRow(gridRows(), kTable, row, grid)
                                      : builder.updateFromGridRow(kTable, gridRows(), row, grid);
        const int touched = m_db.execute(
            s.sql, s.values, isNew ? QStringLiteral("adding an employee") : QStringLiteral("saving an employee"));
        if (touched != 1) {
            return Result::refused(QString::fromUtf8(kGone));
        }
        tx.commit();
        return Result::done(code);
    } catch (const CDbError &e) {
        if (e.sqlState() != kUniqueViolation) {
            return Result::failed(e.userText());
        }
        if (!isNew) {
            // an edit writes no code: the name is what another employee holds
            return Result::refused(QStringLiteral("名称重复!"), kFieldName);
        }
        try {
            const CCodeNumbering::Clash c =
                CCodeNumbering::clash(m_db, kTable, kCodeColumn, kNameColumn, code, name, e.userText());
            Result r = Result::refused(c.message, c.codeTaken ? kFieldCode : kFieldName);
            r.value = c.newCode;
            return r;
        } catch (const CDbError &again) {
            return Result::failed(again.userText());
        }
    }
}

QStringList CEmployeeService::tablesWithColumn(const QString &suffix)
{
    CRecordset rs = m_db.query(QStringLiteral("select c.relname\n"
                                              "  from pg_class c\n"
                                              "  join pg_attribute a on a.attrelid = c.oid\n"
                                              " where c.relkind in ('r', 'p')\n"
                                              "   and c.relnamespace = current_schema()::regnamespace\n"
                                              "   and a.attname = c.relname || ?\n"
                                              "   and not a.attisdropped\n"
                                              "   and c.relname <> 'lszyzd'\n"
                                              " order by c.relname"),
                               {QLatin1Char('_') + suffix}, QStringLiteral("finding the documents' columns"));
    QStringList tables;
    while (rs.next()) {
        tables << CSqlQuote::identifier(rs.text(0));
    }
    return tables;
}

bool CEmployeeService::named(const QString &suffix, const QString &value, const QString &step)
{
    const QStringList tables = tablesWithColumn(suffix);
    if (tables.isEmpty()) {
        return false;
    }
    QStringList probes;
    QVariantList values;
    for (const QString &t : tables) {
        probes << QStringLiteral("exists(select 1 from %1 where %1_%2 = ?)").arg(t, suffix);
        values << value;
    }
    return m_db.scalar(QStringLiteral("select ") + probes.join(QStringLiteral("\n    or ")), values, step).toBool();
}

QString CEmployeeService::employeeRefusal(const QString &code)
{
    // a document header names the employee as its handler
    if (named(QStringLiteral("jsrbh"), code, QStringLiteral("looking for documents of the employee"))) {
        return QString::fromUtf8(kInUse);
    }
    return QString();
}

CResult CEmployeeService::mayRemove(const QString &existsSql, const QString &code,
                                    const std::function<QString(const QString &)> &refusal)
{
    return CResult::guarded([&]() {
        if (code.isEmpty() || !m_db.scalar(existsSql, {code}, QStringLiteral("finding the entry")).toBool()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        const QString why = refusal(code);
        return why.isEmpty() ? CResult::done() : CResult::refused(why);
    });
}

CResult CEmployeeService::mayRemoveEmployee(const QString &code)
{
    return mayRemove(QStringLiteral("select exists(select 1 from lszyzd where lszyzd_bh = ?)"), code.trimmed(),
                     [this](const QString &c) { return employeeRefusal(c); });
}

CResult CEmployeeService::removeEmployee(const QString &code)
{
    const QString c = code.trimmed();
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        CRecordset locked = m_db.query(QStringLiteral("select 1 from lszyzd where lszyzd_bh = ? for update"), {c},
                                       QStringLiteral("locking the employee"));
        if (c.isEmpty() || !locked.next()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        if (const QString refusal = employeeRefusal(c); !refusal.isEmpty()) {
            return CResult::refused(refusal);
        }
        m_db.execute(QStringLiteral("delete from lszyzd where lszyzd_bh = ?"), {c},
                     QStringLiteral("deleting an employee"));
        tx.commit();
        return CResult::done();
    });
}

CResult CEmployeeService::mayAddSub(const QString &departmentCode)
{
    const QString c = departmentCode.trimmed();
    return CResult::guarded([&]() {
        if (!c.isEmpty() && CCategoryService(m_db).hasItems(CCategoryService::Kind::Department, c)) {
            return CResult::refused(QStringLiteral("该类已存在部门信息,不能增加下级分类"));
        }
        return CResult::done();
    });
}

QString CEmployeeService::departmentRefusal(const QString &code)
{
    if (m_db.scalar(QStringLiteral("select exists(select 1 from lsbmzd where qv_is_descendant(lsbmzd_bh, ?))"), {code},
                    QStringLiteral("looking for sub-departments"))
            .toBool()) {
        return QStringLiteral("该类包含下级类别,不能删除!");
    }
    if (CCategoryService(m_db).hasItems(CCategoryService::Kind::Department, code)) {
        return QStringLiteral("该部门存在职员信息,不能删除!");
    }
    // every document header with a department column: stock, orders and money documents
    if (named(QStringLiteral("bmbh"), code, QStringLiteral("looking for documents of the department"))) {
        return QString::fromUtf8(kInUse);
    }
    return QString();
}

CResult CEmployeeService::mayRemoveDepartment(const QString &departmentCode)
{
    return mayRemove(QStringLiteral("select exists(select 1 from lsbmzd where lsbmzd_bh = ?)"),
                     departmentCode.trimmed(), [this](const QString &c) { return departmentRefusal(c); });
}

CResult CEmployeeService::removeDepartment(const QString &departmentCode)
{
    const QString c = departmentCode.trimmed();
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        // locked first: an employee saved into it meanwhile is either seen below or refused
        CRecordset locked = m_db.query(QStringLiteral("select 1 from lsbmzd where lsbmzd_bh = ? for update"), {c},
                                       QStringLiteral("locking the department"));
        if (c.isEmpty() || !locked.next()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        if (const QString refusal = departmentRefusal(c); !refusal.isEmpty()) {
            return CResult::refused(refusal);
        }
        m_db.execute(QStringLiteral("delete from lsbmzd where lsbmzd_bh = ?"), {c},
                     QStringLiteral("deleting a department"));
        CCategoryService(m_db).refreshLeafFlags(CCategoryService::Kind::Department);
        tx.commit();
        return CResult::done();
    });
}
