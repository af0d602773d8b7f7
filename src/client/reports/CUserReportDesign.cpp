#include "CUserReportDesign.h"

#include "CDatabase.h"
#include "CDbTransaction.h"
#include "CTextLimits.h"

#include <QSet>

#include <utility>

const QString CUserReportDesign::kTypeText = QStringLiteral("文本");
const QString CUserReportDesign::kTypeDate = QStringLiteral("日期");
const QString CUserReportDesign::kLoadLost = QStringLiteral("该报表已失效，请刷新列表!");
const QString CUserReportDesign::kLost = QStringLiteral("当前报表可能已丢失!请重新刷新列表");
const QString CUserReportDesign::kPublishedEdit = QStringLiteral("当前报表已发布!请取消发布后修改。");
const QString CUserReportDesign::kPublishedDelete = QStringLiteral("当前报表已发布!请取消发布后删除。");
const QString CUserReportDesign::kNoName = QStringLiteral("请定义报表名称!");
const QString CUserReportDesign::kNameChars = QStringLiteral("报表名称不能包含单引号或括号!");
const QString CUserReportDesign::kNameTooLong = QStringLiteral("报表名称不能超过%1个字符!");
const QString CUserReportDesign::kNameTaken = QStringLiteral("报表名称「%1」已被使用!");
const QString CUserReportDesign::kIncomplete = QStringLiteral("字段定义不全,不能保存!");
const QString CUserReportDesign::kBadVariable = QStringLiteral("变量名称必须以@开头且不能重复!");
const QString CUserReportDesign::kUnknownLookup = QStringLiteral("使用帮助「%1」不存在!");
const QString CUserReportDesign::kChanged = QStringLiteral("当前报表已被其他用户修改或删除,请刷新列表!");
const QString CUserReportDesign::kTooManyRows = QStringLiteral("最多只能定义6个变量!");
const QString CUserReportDesign::kNameField = QStringLiteral("报表名称");

namespace {
const QString kRowField = QStringLiteral("row%1");
const auto kSerialLock = QStringLiteral("zddbb1");
const auto kSaving = QStringLiteral("saving the user report");

struct Limit
{
    const char *caption;
    int chars;
};
// the columns of zddbb2
constexpr Limit kNameLimit{"变量名称", 30};
constexpr Limit kCaptionLimit{"字段名称", 40};
constexpr Limit kLookupLimit{"使用帮助", 50};

// a null QString would bind as NULL; the columns hold empty texts
QString text(const QString &s)
{
    return s.isNull() ? QString(QLatin1String("")) : s;
}

bool isVariableName(const QString &name)
{
    if (name.size() < 2 || name.at(0) != QLatin1Char('@')) {
        return false;
    }
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (name.at(i).isSpace() || name.at(i) == QLatin1Char('@')) {
            return false;
        }
    }
    return true;
}
} // namespace

CUserReportDesign::CUserReportDesign(CDatabase &db)
    : m_db(db)
{
}

CResultOf<QList<CUserReportDesign::Entry>> CUserReportDesign::list()
{
    using Result = CResultOf<QList<Entry>>;
    return Result::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select zddbb1_lsbh, zddbb1_bbmc, zddbb1_fbbz from zddbb1\n"
                                                  " order by zddbb1_lsbh"),
                                   {}, QStringLiteral("listing the user reports"));
        QList<Entry> entries;
        while (rs.next()) {
            entries << Entry{rs.value(0).toInt(), rs.text(1), rs.value(2).toInt() == 1};
        }
        return Result::done(entries);
    });
}

QList<int> CUserReportDesign::matching(const QList<Entry> &entries, const QString &text)
{
    QList<int> found;
    for (int i = 0; i < entries.size(); ++i) {
        if (text.isEmpty() || entries.at(i).name.contains(text, Qt::CaseSensitive)) {
            found << i;
        }
    }
    return found;
}

CResultOf<QStringList> CUserReportDesign::lookupNames()
{
    using Result = CResultOf<QStringList>;
    return Result::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select iojcbdzd_bzmc from iojcbdzd\n"
                                                  " where iojcbdzd_bzmc is not null and iojcbdzd_bzmc <> ''\n"
                                                  " order by iojcbdzd_bzbh"),
                                   {}, QStringLiteral("reading the lookups"));
        QStringList names;
        while (rs.next()) {
            names << rs.text(0);
        }
        return Result::done(names);
    });
}

CResultOf<CUserReportDesign::Report> CUserReportDesign::load(int serial)
{
    using Result = CResultOf<Report>;
    return Result::guarded([&]() -> Result {
        Report report;
        {
            CRecordset rs = m_db.query(QStringLiteral("select zddbb1_lsbh, zddbb1_sql, zddbb1_bbmc, zddbb1_fbbz\n"
                                                      "  from zddbb1 where zddbb1_lsbh = ?"),
                                       {serial}, QStringLiteral("loading the user report"));
            if (!rs.next()) {
                return Result::refused(kLoadLost);
            }
            report.serial = rs.value(0).toInt();
            report.sql = rs.text(1);
            report.name = rs.text(2);
            report.published = rs.value(3).toInt() == 1;
        }
        CRecordset rs = m_db.query(
            QStringLiteral("select zddbb2_id, zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx, zddbb2_bzmc\n"
                           "  from zddbb2 where zddbb2_lsbh = ? order by zddbb2_flh"),
            {serial}, QStringLiteral("loading the user report"));
        while (rs.next()) {
            report.variables << Variable{rs.value(0).toInt(), rs.value(1).toInt(), rs.text(2),
                                         rs.text(3),          rs.text(4),          rs.text(5)};
        }
        return Result::done(report);
    });
}

CResult CUserReportDesign::canEdit(int serial)
{
    return CResult::guarded([&]() -> CResult {
        const QVariant flag =
            m_db.scalar(QStringLiteral("select zddbb1_fbbz from zddbb1 where zddbb1_lsbh = ?"), {serial});
        if (!flag.isValid()) {
            return CResult::refused(kLost);
        }
        if (flag.toInt() == 1) {
            return CResult::refused(kPublishedEdit);
        }
        return CResult::done();
    });
}

CResult CUserReportDesign::checkName(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        return CResult::refused(kNoName, kNameField);
    }
    if (name.contains(QLatin1Char('\'')) || name.contains(QLatin1Char('(')) || name.contains(QLatin1Char(')'))) {
        return CResult::refused(kNameChars, kNameField);
    }
    if (CTextLimits::hasNul(name)) {
        return CResult::refused(QString::fromUtf8(CTextLimits::kNamed)
                                    .arg(kNameField, QString::fromUtf8(CTextLimits::kHasNul)),
                                kNameField);
    }
    if (CTextLimits::length(name) > MaxNameLength) {
        return CResult::refused(kNameTooLong.arg(MaxNameLength), kNameField);
    }
    return CResult::done();
}

bool CUserReportDesign::nameTaken(const QString &name, int exceptSerial)
{
    return m_db
        .scalar(QStringLiteral("select exists(select 1 from zddbb1 where zddbb1_bbmc = ? and zddbb1_lsbh <> ?)"),
                {name, exceptSerial})
        .toBool();
}

QList<CUserReportDesign::Variable> CUserReportDesign::numbered(const QList<Variable> &rows)
{
    QList<Variable> out = rows;
    QSet<int> used;
    for (const Variable &v : rows) {
        if (v.id != 0 && !v.caption.trimmed().isEmpty()) {
            used.insert(v.entry);
        }
    }
    int previous = 0;
    for (Variable &v : out) {
        if (v.id != 0) {
            previous = v.entry;
            continue;
        }
        int entry = previous + 1;
        if (entry > MaxVariables || used.contains(entry)) {
            for (int free = 1; free <= MaxVariables; ++free) {
                if (!used.contains(free)) {
                    entry = free;
                    break;
                }
            }
        }
        v.entry = entry;
        used.insert(entry);
        previous = entry;
    }
    return out;
}

QString CUserReportDesign::entryText(int entry)
{
    return QStringLiteral("%1").arg(entry, 5, 10, QLatin1Char('0'));
}

int CUserReportDesign::faultRow(const CResult &result)
{
    if (!result.field.startsWith(QLatin1String("row"))) {
        return -1;
    }
    bool ok = false;
    const int row = result.field.mid(3).toInt(&ok);
    return ok ? row : -1;
}

QString CUserReportDesign::capitalised(const QString &sql)
{
    QString out = sql;
    QChar quote;         // the quote of the literal the scan is in; null outside
    bool inWord = false; // within a word of a literal that begins with '@'
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
                inWord = false;
            } else {
                out[i] = c.toUpper();
            }
            continue;
        }
        if (c == quote) {
            // a doubled quote closes and opens again: the literal goes on
            quote = QChar();
            continue;
        }
        if (c == QLatin1Char('@')) {
            inWord = true;
        } else if (c.isSpace()) {
            inWord = false;
        }
        if (inWord) {
            out[i] = c.toUpper();
        }
    }
    return out;
}

CResultOf<QList<CUserReportDesign::Variable>> CUserReportDesign::checkedRows(const QList<Variable> &rows,
                                                                            bool newReport)
{
    using Result = CResultOf<QList<Variable>>;
    if (rows.size() > MaxVariables) {
        return Result::refused(kTooManyRows);
    }
    const QList<Variable> all = numbered(rows);
    QList<Variable> out;
    QSet<QString> names;
    QStringList lookups;
    bool lookupsRead = false;
    for (int i = 0; i < all.size(); ++i) {
        Variable v = all.at(i);
        v.name = v.name.trimmed().toUpper();
        v.caption = v.caption.trimmed();
        v.type = v.type.trimmed();
        v.lookup = v.lookup.trimmed();
        const QString field = kRowField.arg(i);
        if (v.caption.isEmpty()) {
            if (newReport) {
                break; // the first row without a caption ends a new report's variables
            }
            if (v.id != 0) {
                out << v; // a held row emptied: deleted
            }
            continue;
        }
        if (v.name.isEmpty() || (v.type != kTypeText && v.type != kTypeDate)) {
            return Result::refused(kIncomplete, field);
        }
        if (!isVariableName(v.name) || names.contains(v.name)) {
            return Result::refused(kBadVariable, field);
        }
        names.insert(v.name);
        for (const auto &[value, limit] : {std::pair{v.name, kNameLimit}, std::pair{v.caption, kCaptionLimit},
                                          std::pair{v.lookup, kLookupLimit}}) {
            const QString fault = CTextLimits::fault(QString::fromUtf8(limit.caption), value, limit.chars);
            if (!fault.isEmpty()) {
                return Result::refused(fault, field);
            }
        }
        if (!v.lookup.isEmpty()) {
            if (!lookupsRead) {
                const CResultOf<QStringList> read = lookupNames();
                if (!read.ok) {
                    return Result::failed(read.message);
                }
                lookups = read.value;
                lookupsRead = true;
            }
            if (!lookups.contains(v.lookup)) {
                return Result::refused(kUnknownLookup.arg(v.lookup), field);
            }
        }
        out << v;
    }
    return Result::done(out);
}

void CUserReportDesign::insertVariable(int serial, const Variable &v)
{
    m_db.execute(QStringLiteral("insert into zddbb2 (zddbb2_lsbh, zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx,\n"
                                "  zddbb2_bzmc) values (?, ?, ?, ?, ?, ?)"),
                 {serial, v.entry, text(v.name), text(v.caption), text(v.type), text(v.lookup)}, kSaving);
}

CResultOf<int> CUserReportDesign::saveNew(const QString &name, const QString &sql, const QList<Variable> &rows)
{
    using Result = CResultOf<int>;
    const QString reportName = name.trimmed();
    if (const CResult r = checkName(reportName); !r.ok) {
        return Result::refused(r.message, r.field);
    }
    const CResultOf<QList<Variable>> checked = checkedRows(rows, true);
    if (!checked.ok) {
        return checked.failure ? Result::failed(checked.message) : Result::refused(checked.message, checked.field);
    }
    return Result::guarded([&]() -> Result {
        CDbTransaction tx(m_db);
        // the highest serial is read under the lock, so two designers never take the same one
        m_db.lockKeys({{CDbLockKey::HeaderSerial, kSerialLock}}, kSaving);
        if (nameTaken(reportName, 0)) {
            return Result::refused(kNameTaken.arg(reportName), kNameField);
        }
        const int serial =
            m_db.scalar(QStringLiteral("select coalesce(max(zddbb1_lsbh), 0) + 1 from zddbb1")).toInt();
        m_db.execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_sql, zddbb1_bbmc) values (?, ?, ?)"),
                     {serial, text(sql), reportName}, kSaving);
        for (const Variable &v : checked.value) {
            insertVariable(serial, v);
        }
        tx.commit();
        return Result::done(serial);
    });
}

CResult CUserReportDesign::saveEdit(int serial, const QString &name, const QString &sql,
                                    const QList<Variable> &rows)
{
    const QString reportName = name.trimmed();
    if (const CResult r = checkName(reportName); !r.ok) {
        return r;
    }
    const CResultOf<QList<Variable>> checked = checkedRows(rows, false);
    if (!checked.ok) {
        return checked.failure ? CResult::failed(checked.message) : CResult::refused(checked.message, checked.field);
    }
    return CResult::guarded([&]() -> CResult {
        CDbTransaction tx(m_db);
        // the row stays ours until commit: publishing or deleting it waits, or has happened already
        const QVariant flag = m_db.scalar(
            QStringLiteral("select zddbb1_fbbz from zddbb1 where zddbb1_lsbh = ? for update"), {serial}, kSaving);
        if (!flag.isValid() || flag.toInt() != 0) {
            return CResult::refused(kChanged);
        }
        if (nameTaken(reportName, serial)) {
            return CResult::refused(kNameTaken.arg(reportName), kNameField);
        }
        if (m_db.execute(QStringLiteral("update zddbb1 set zddbb1_bbmc = ?, zddbb1_sql = ? where zddbb1_lsbh = ?"),
                         {reportName, text(sql), serial}, kSaving) != 1) {
            return CResult::refused(kChanged);
        }
        // deletes first, then updates, then inserts: a name or entry let go is free for the next
        for (const Variable &v : checked.value) {
            if (v.caption.isEmpty() &&
                m_db.execute(QStringLiteral("delete from zddbb2 where zddbb2_id = ? and zddbb2_lsbh = ?"),
                             {v.id, serial}, kSaving) != 1) {
                return CResult::refused(kChanged);
            }
        }
        // held names out of the way first, so that two variables may swap their names
        for (const Variable &v : checked.value) {
            if (v.id != 0 && !v.caption.isEmpty() &&
                m_db.execute(QStringLiteral("update zddbb2 set zddbb2_blmc = '#' || zddbb2_id\n"
                                            " where zddbb2_id = ? and zddbb2_lsbh = ?"),
                             {v.id, serial}, kSaving) != 1) {
                return CResult::refused(kChanged);
            }
        }
        for (const Variable &v : checked.value) {
            if (v.id != 0 && !v.caption.isEmpty() &&
                m_db.execute(QStringLiteral("update zddbb2 set zddbb2_flh = ?, zddbb2_blmc = ?, zddbb2_zdmc = ?,\n"
                                            "  zddbb2_lx = ?, zddbb2_bzmc = ? where zddbb2_id = ? and zddbb2_lsbh = ?"),
                             {v.entry, text(v.name), text(v.caption), text(v.type), text(v.lookup), v.id, serial},
                             kSaving) != 1) {
                return CResult::refused(kChanged);
            }
        }
        for (const Variable &v : checked.value) {
            if (v.id == 0) {
                insertVariable(serial, v);
            }
        }
        tx.commit();
        return CResult::done();
    });
}

CResult CUserReportDesign::remove(int serial)
{
    return CResult::guarded([&]() -> CResult {
        CDbTransaction tx(m_db);
        const QVariant flag =
            m_db.scalar(QStringLiteral("select zddbb1_fbbz from zddbb1 where zddbb1_lsbh = ? for update"), {serial},
                        QStringLiteral("deleting the user report"));
        if (!flag.isValid()) {
            return CResult::refused(kLost);
        }
        if (flag.toInt() == 1) {
            return CResult::refused(kPublishedDelete);
        }
        // the variables go with the report (on delete cascade)
        if (m_db.execute(QStringLiteral("delete from zddbb1 where zddbb1_lsbh = ?"), {serial},
                         QStringLiteral("deleting the user report")) != 1) {
            return CResult::refused(kLost);
        }
        tx.commit();
        return CResult::done();
    });
}
