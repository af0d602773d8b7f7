#include "CUserReportRunner.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CFilterConditions.h"
#include "CRecordset.h"

#include <QRegularExpression>

const char *const CUserReportRunner::kDateType = "日期";
const char *const CUserReportRunner::kTextType = "文本";
const char *const CUserReportRunner::kEscapeFailed = "对变量 %1进行转义时出错,请检查报表定义!";
const char *const CUserReportRunner::kBadDate = "变量 %1 的日期无效!";
const char *const CUserReportRunner::kOnlyNumber = "变量 %1 只能输入数字!";
const char *const CUserReportRunner::kMaker = "制表人";

namespace {
const char *const kLoadStep = "reading a user report";

// Where a position of the text lies: outside any quoted literal, or inside one (an E'' literal
// takes backslash escapes, so a value there must have its backslashes doubled as well).
enum class Place {
    Outside,
    Literal,
    EscapeLiteral
};

Place placeAt(const QString &text, qsizetype at)
{
    bool inside = false;
    bool escapes = false;
    for (qsizetype c = 0; c < at; ++c) {
        const QChar ch = text.at(c);
        if (!inside) {
            // comments and quoted names hold quotes that open nothing
            const QChar next = c + 1 < text.size() ? text.at(c + 1) : QChar();
            if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), c);
                c = end < 0 ? at : end;
            } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
                const qsizetype end = text.indexOf(QStringLiteral("*/"), c + 2);
                c = end < 0 ? at : end + 1;
            } else if (ch == QLatin1Char('"')) {
                const qsizetype end = text.indexOf(QLatin1Char('"'), c + 1);
                c = end < 0 ? at : end;
            } else if (ch == QLatin1Char('\'')) {
                inside = true;
                const bool prefixed =
                    c > 0 && (text.at(c - 1) == QLatin1Char('E') || text.at(c - 1) == QLatin1Char('e'));
                const bool wordEnd = c > 1 && (text.at(c - 2).isLetterOrNumber() || text.at(c - 2) == QLatin1Char('_'));
                escapes = prefixed && !wordEnd;
            }
            continue;
        }
        if (escapes && ch == QLatin1Char('\\')) {
            ++c;
        } else if (ch == QLatin1Char('\'')) {
            if (c + 1 < at && text.at(c + 1) == QLatin1Char('\'')) {
                ++c;
            } else {
                inside = false;
            }
        }
    }
    if (!inside) {
        return Place::Outside;
    }
    return escapes ? Place::EscapeLiteral : Place::Literal;
}

bool isNumber(const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(value).hasMatch();
}
} // namespace

CUserReportRunner::CUserReportRunner(CDatabase &book, const CDbParams &reader)
    : m_db(book)
    , m_runner(reader)
{
}

CResultOf<CUserReportRunner::Definition> CUserReportRunner::load(const QString &reportName)
{
    return CResultOf<Definition>::guarded([&]() {
        const QString step = QString::fromLatin1(kLoadStep);
        Definition d;
        d.name = reportName;
        CRecordset head = m_db.query(QStringLiteral("select zddbb1_lsbh, zddbb1_sql\n"
                                                    "  from zddbb1\n"
                                                    " where zddbb1_bbmc = ?"),
                                     {reportName}, step);
        if (!head.next()) {
            return CResultOf<Definition>::done(d);
        }
        d.serial = head.value(0).toInt();
        d.sql = head.text(1);
        CRecordset rs = m_db.query(QStringLiteral("select v.zddbb2_flh, v.zddbb2_blmc, v.zddbb2_zdmc, v.zddbb2_lx,\n"
                                                  "       coalesce(j.iojcbdzd_bzbh, '')\n"
                                                  "  from zddbb2 v\n"
                                                  "  left join iojcbdzd j on j.iojcbdzd_bzmc = v.zddbb2_bzmc\n"
                                                  "                      and v.zddbb2_bzmc <> ''\n"
                                                  " where v.zddbb2_lsbh = ?\n"
                                                  " order by v.zddbb2_flh"),
                                   {d.serial}, step);
        while (rs.next()) {
            Variable v;
            v.entry = rs.value(0).toInt();
            v.name = rs.text(1);
            v.caption = rs.text(2);
            v.type = rs.text(3);
            v.lookupCode = rs.text(4);
            if (v.entry < 1 || v.entry > 6 ||
                (v.type != QString::fromUtf8(kDateType) && v.type != QString::fromUtf8(kTextType))) {
                continue;
            }
            d.variables << v;
        }
        return CResultOf<Definition>::done(d);
    });
}

CResultOf<QString> CUserReportRunner::buildQuery(const Definition &definition, const Texts &texts)
{
    QString text = definition.sql;
    qsizetype p = 0;
    for (;;) {
        const qsizetype i = text.indexOf(QLatin1Char('@'), p);
        // an "@" that opens the text ends the scan, as it always has
        if (i <= 0) {
            break;
        }
        const qsizetype j = text.indexOf(QLatin1Char(' '), i);
        if (j < 0) {
            p = i + 1;
            continue;
        }
        const QString name = text.mid(i, j - i);
        const Variable *variable = nullptr;
        for (const Variable &v : definition.variables) {
            if (v.name == name) {
                variable = &v;
            }
        }
        if (!variable) {
            return CResultOf<QString>::refused(QString::fromUtf8(kEscapeFailed).arg(name));
        }
        QString value = texts.value(name);
        if (variable->type == QString::fromUtf8(kDateType)) {
            value.remove(QLatin1Char('.'));
            value = value.trimmed();
            static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
            if (!value.isEmpty() && !eightDigits.match(value).hasMatch()) {
                return CResultOf<QString>::refused(QString::fromUtf8(kBadDate).arg(name), name);
            }
        } else {
            value = value.trimmed();
        }

        // every occurrence of the name and one blank, each as its place in the text allows
        const QString pattern = name + QLatin1Char(' ');
        QString out;
        qsizetype from = 0;
        for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + pattern.size())) {
            out += QStringView(text).mid(from, at - from);
            switch (placeAt(text, at)) {
            case Place::Outside:
                if (!value.isEmpty() && !isNumber(value)) {
                    return CResultOf<QString>::refused(QString::fromUtf8(kOnlyNumber).arg(name), name);
                }
                // a negative number in brackets, so that a minus before the variable makes no comment
                out += value.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + value + QLatin1Char(')') : value;
                break;
            case Place::Literal:
                out += QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
                break;
            case Place::EscapeLiteral:
                out += QString(value)
                           .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                           .replace(QLatin1Char('\''), QStringLiteral("''"));
                break;
            }
            from = at + pattern.size();
        }
        out += QStringView(text).mid(from);
        text = out;
        p = i + 1;
    }
    return CResultOf<QString>::done(text);
}

CSqlStatement CUserReportRunner::filtered(const QString &query, const CSqlStatement &condition)
{
    const CSqlStatement where = CFilterConditions::applied(condition);
    if (where.isEmpty()) {
        return {query, {}};
    }
    // line breaks around the query, so that a comment closing it cannot swallow the wrapper
    return {QStringLiteral("select * from (\n%1\n) q where 1=1%2")
                .arg(CReadOnlyQuery::withoutFinalSemicolon(query), where.sql),
            where.values};
}

QList<QPair<QString, QString>> CUserReportRunner::printParameters(const Definition &definition, const QString &userName,
                                                                  const Texts &texts)
{
    QList<QPair<QString, QString>> parameters{{QString::fromUtf8(kMaker), userName}};
    for (const Variable &v : definition.variables) {
        parameters << qMakePair(v.caption, texts.value(v.name));
    }
    return parameters;
}

CResultOf<CQueryRows> CUserReportRunner::run(const CSqlStatement &statement)
{
    return m_runner.run(statement.sql, statement.values);
}
