#include "CSavedQueryService.h"

#include "CDatabase.h"
#include "CReadOnlyQuery.h"
#include "CRecordset.h"
#include "CSqlScanner.h"

namespace {
const QString kRefused = QStringLiteral("查询被拒绝!");
const QString kNoName = QStringLiteral("名称不能为空");
const QString kNameTooLong = QStringLiteral("名称不能超过%1个字符!");
const QString kNoStatement = QStringLiteral("查询语句不能为空!");
const QString kGone = QStringLiteral("查询方案「%1」已不存在,请重新选择!");

// The statement's own words, in lower case: none from a literal, a quoted name or a comment.
bool hasWord(const QString &sql, const QStringList &words)
{
    for (const CSqlScanner::Piece &piece : CSqlScanner::pieces(sql)) {
        if (piece.kind != CSqlScanner::Kind::Code) {
            continue;
        }
        qsizetype i = piece.start;
        while (i < piece.end()) {
            if (!CSqlScanner::isWordChar(sql.at(i))) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < piece.end() && CSqlScanner::isWordChar(sql.at(j))) {
                ++j;
            }
            if (words.contains(sql.mid(i, j - i).toLower())) {
                return true;
            }
            i = j;
        }
    }
    return false;
}

QString trimmedName(const QString &name)
{
    QString n = name;
    while (!n.isEmpty() && n.back().isSpace()) {
        n.chop(1);
    }
    return n;
}
} // namespace

CSavedQueryService::CSavedQueryService(CDatabase &db)
    : m_db(db)
{
}

CResultOf<QStringList> CSavedQueryService::names()
{
    return CResultOf<QStringList>::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select udefname\n"
                                                  "from u_userdefreport\n"
                                                  "order by udefname"),
                                   {}, QStringLiteral("reading the names of the saved queries"));
        QStringList list;
        while (rs.next()) {
            list << rs.text(0);
        }
        return CResultOf<QStringList>::done(list);
    });
}

CResultOf<QString> CSavedQueryService::load(const QString &name)
{
    return CResultOf<QString>::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select sqlstring\n"
                                                  "from u_userdefreport\n"
                                                  "where udefname = ?"),
                                   {trimmedName(name)}, QStringLiteral("loading a saved query"));
        if (!rs.next()) {
            return CResultOf<QString>::refused(kGone.arg(name));
        }
        return CResultOf<QString>::done(rs.text(0));
    });
}

CResult CSavedQueryService::checkInput(const QString &name, const QString &sql) const
{
    const QString n = trimmedName(name);
    if (n.trimmed().isEmpty()) {
        return CResult::refused(kNoName, QStringLiteral("name"));
    }
    if (n.size() > kMaxName) {
        return CResult::refused(kNameTooLong.arg(kMaxName), QStringLiteral("name"));
    }
    if (sql.trimmed().isEmpty()) {
        return CResult::refused(kNoStatement, QStringLiteral("sql"));
    }
    return CResult::done();
}

CResultOf<bool> CSavedQueryService::saveNew(const QString &name, const QString &sql)
{
    if (const CResult r = checkInput(name, sql); !r.ok) {
        return CResultOf<bool>::refused(r.message, r.field);
    }
    return CResultOf<bool>::guarded([&] {
        // on conflict waits for another session saving the same name, then tells its row apart
        const int written = m_db.execute(QStringLiteral("insert into u_userdefreport (udefname, sqlstring)\n"
                                                        "values (?, ?)\n"
                                                        "on conflict (udefname) do nothing"),
                                         {trimmedName(name), sql}, QStringLiteral("saving a query"));
        return CResultOf<bool>::done(written == 1);
    });
}

CResult CSavedQueryService::overwrite(const QString &name, const QString &sql)
{
    if (const CResult r = checkInput(name, sql); !r.ok) {
        return r;
    }
    return CResult::guarded([&] {
        m_db.execute(QStringLiteral("insert into u_userdefreport (udefname, sqlstring)\n"
                                    "values (?, ?)\n"
                                    "on conflict (udefname) do update\n"
                                    "set sqlstring = excluded.sqlstring"),
                     {trimmedName(name), sql}, QStringLiteral("overwriting a saved query"));
        return CResult::done();
    });
}

CResult CSavedQueryService::remove(const QString &name)
{
    return CResult::guarded([&] {
        m_db.execute(QStringLiteral("delete from u_userdefreport\n"
                                    "where udefname = ?"),
                     {trimmedName(name)}, QStringLiteral("deleting a saved query"));
        return CResult::done();
    });
}

CResult CSavedQueryService::checkRunnable(const QString &sql)
{
    if (hasWord(sql, {QStringLiteral("delete"), QStringLiteral("update")})) {
        return CResult::refused(kRefused);
    }
    if (sql.trimmed().isEmpty()) {
        return CResult::refused(kNoStatement, QStringLiteral("sql"));
    }
    return CResult::done();
}

CResultOf<CQueryRows> CSavedQueryService::run(CReadOnlyQuery &runner, const QString &sql)
{
    if (const CResult r = checkRunnable(sql); !r.ok) {
        return CResultOf<CQueryRows>::refused(r.message, r.field);
    }
    return runner.run(sql);
}
