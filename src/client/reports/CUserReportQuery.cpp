#include "CUserReportQuery.h"

#include "CSqlScanner.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace {
using Definition = CUserReportRunner::Definition;
using Variable = CUserReportRunner::Variable;
using Piece = CSqlScanner::Piece;
using Kind = CSqlScanner::Kind;
using Quote = CSqlScanner::Quote;

// Words after which the grammar takes an expression, where a parameter may stand for a literal.
// After any other name a literal is a typed constant (date '...', interval '...'), which only a
// literal can be.
bool takesExpression(const QString &word)
{
    static const QSet<QString> words{
        QStringLiteral("all"),     QStringLiteral("and"),       QStringLiteral("any"),      QStringLiteral("asymmetric"),
        QStringLiteral("between"), QStringLiteral("both"),      QStringLiteral("by"),       QStringLiteral("case"),
        QStringLiteral("default"), QStringLiteral("distinct"),  QStringLiteral("else"),     QStringLiteral("escape"),
        QStringLiteral("for"),     QStringLiteral("from"),      QStringLiteral("having"),   QStringLiteral("ilike"),
        QStringLiteral("in"),      QStringLiteral("is"),        QStringLiteral("leading"),  QStringLiteral("like"),
        QStringLiteral("limit"),   QStringLiteral("not"),       QStringLiteral("offset"),   QStringLiteral("on"),
        QStringLiteral("or"),      QStringLiteral("placing"),   QStringLiteral("return"),   QStringLiteral("select"),
        QStringLiteral("similar"), QStringLiteral("some"),      QStringLiteral("symmetric"), QStringLiteral("then"),
        QStringLiteral("to"),      QStringLiteral("trailing"),  QStringLiteral("using"),    QStringLiteral("when"),
        QStringLiteral("where")};
    return words.contains(word);
}

bool isNumber(const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(value).hasMatch();
}

// The type the server gives the same number written in the text.
QString numberType(const QString &value)
{
    bool fits = false;
    const qlonglong n = value.toLongLong(&fits);
    if (!fits) {
        return QStringLiteral("numeric"); // a fraction, or past bigint
    }
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()
        ? QStringLiteral("integer")
        : QStringLiteral("bigint");
}

// What stands between E'' quotes for value.
QString escapedBody(const QString &value)
{
    const QString literal = CSqlScanner::escapeLiteral(value);
    return literal.mid(2, literal.size() - 3);
}

struct Occurrence
{
    qsizetype at = 0;   // the "@"
    qsizetype size = 0; // the name; the blank after it follows
    const Variable *variable = nullptr;
};

class Builder
{
public:
    Builder(const Definition &definition, const CUserReportRunner::Texts &texts)
        : m_definition(definition)
        , m_texts(texts)
        , m_sql(definition.sql)
        , m_pieces(CSqlScanner::pieces(m_sql))
    {
    }

    CResultOf<CSqlStatement> run()
    {
        // an "@" that opens the text ends the scan, as it always has
        if (m_sql.startsWith(QLatin1Char('@'))) {
            return CResultOf<CSqlStatement>::done(CSqlStatement{m_sql, {}});
        }
        for (int k = 0; k < m_pieces.size(); ++k) {
            const Piece &piece = m_pieces.at(k);
            CResult r = CResult::done();
            if (piece.kind == Kind::Code) {
                r = code(k);
            } else if (piece.kind == Kind::Literal) {
                r = literal(k);
            } else {
                m_out += QStringView(m_sql).mid(piece.start, piece.size);
            }
            if (!r.ok) {
                return CResultOf<CSqlStatement>::refused(r.message, r.field);
            }
        }
        return CResultOf<CSqlStatement>::done(CSqlStatement{m_out, m_values});
    }

private:
    const Variable *variableNamed(QStringView name) const
    {
        for (const Variable &v : m_definition.variables) {
            if (v.name == name) {
                return &v;
            }
        }
        return nullptr;
    }

    // The variables between from and to: a name of a letter after "@" and the blank after it.
    CResult find(qsizetype from, qsizetype to, QList<Occurrence> *found) const
    {
        qsizetype i = from;
        while ((i = m_sql.indexOf(QLatin1Char('@'), i)) >= 0 && i < to) {
            qsizetype j = i + 1;
            while (j < to && !m_sql.at(j).isSpace()) {
                ++j;
            }
            const QStringView name = QStringView(m_sql).mid(i, j - i);
            const bool named = name.size() > 1 && (name.at(1).isLetter() || name.at(1) == QLatin1Char('_'));
            if (named && j < to && m_sql.at(j) == QLatin1Char(' ')) {
                const Variable *v = variableNamed(name);
                if (!v) {
                    return CResult::refused(QString::fromUtf8(CUserReportRunner::kEscapeFailed).arg(name));
                }
                found->append(Occurrence{i, j - i, v});
            }
            i = j;
        }
        return CResult::done();
    }

    // The box text as the query takes it: trimmed, a date without its dots and only a real one.
    CResultOf<QString> valueOf(const Variable &v) const
    {
        QString value = m_texts.value(v.name);
        if (v.type == QString::fromUtf8(CUserReportRunner::kDateType)) {
            value.remove(QLatin1Char('.'));
            value = value.trimmed();
            static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
            if (!value.isEmpty() && (!eightDigits.match(value).hasMatch() ||
                                     !QDate::fromString(value, QStringLiteral("yyyyMMdd")).isValid())) {
                return CResultOf<QString>::refused(QString::fromUtf8(CUserReportRunner::kBadDate).arg(v.name), v.name);
            }
            return CResultOf<QString>::done(value);
        }
        return CResultOf<QString>::done(value.trimmed());
    }

    // The token before position at of piece k (earlier pieces as a whole): a word in lower case,
    // one mark, "'" for a literal, "\"" for a quoted name; empty at the start of the text.
    QString tokenBefore(int k, qsizetype at) const
    {
        for (int p = k; p >= 0; --p) {
            const Piece &piece = m_pieces.at(p);
            const qsizetype limit = p == k ? at : piece.end();
            switch (piece.kind) {
            case Kind::Comment:
                continue;
            case Kind::QuotedName:
                return QStringLiteral("\"");
            case Kind::Literal:
                return QStringLiteral("'");
            case Kind::Code:
                break;
            }
            qsizetype i = limit - 1;
            while (i >= piece.start && m_sql.at(i).isSpace()) {
                --i;
            }
            if (i < piece.start) {
                continue;
            }
            if (!CSqlScanner::isWordChar(m_sql.at(i))) {
                return m_sql.at(i);
            }
            qsizetype j = i;
            while (j > piece.start && CSqlScanner::isWordChar(m_sql.at(j - 1))) {
                --j;
            }
            return m_sql.mid(j, i - j + 1).toLower();
        }
        return {};
    }

    CResult code(int k)
    {
        const Piece &piece = m_pieces.at(k);
        QList<Occurrence> found;
        if (const CResult r = find(piece.start, piece.end(), &found); !r.ok) {
            return r;
        }
        qsizetype from = piece.start;
        for (const Occurrence &o : found) {
            m_out += QStringView(m_sql).mid(from, o.at - from);
            const CResultOf<QString> value = valueOf(*o.variable);
            if (!value.ok) {
                return value;
            }
            const bool position = tokenBefore(k, o.at) == QLatin1String("by");
            static const QRegularExpression digits(QStringLiteral("^\\d+$"));
            if (position ? !digits.match(value.value).hasMatch() : !isNumber(value.value)) {
                return CResult::refused(QString::fromUtf8(CUserReportRunner::kOnlyNumber).arg(o.variable->name),
                                        o.variable->name);
            }
            if (position) {
                m_out += value.value; // order by 2: a column's place, which no parameter can name
            } else {
                m_out += QStringLiteral("cast(? as %1)").arg(numberType(value.value));
                m_values << value.value;
            }
            from = o.at + o.size; // the blank after the name stays
        }
        m_out += QStringView(m_sql).mid(from, piece.end() - from);
        return CResult::done();
    }

    CResult literal(int k)
    {
        const Piece &piece = m_pieces.at(k);
        QList<Occurrence> found;
        if (const CResult r = find(piece.bodyStart, piece.bodyStart + piece.bodySize, &found); !r.ok) {
            return r;
        }
        // an unclosed literal goes as written: the server refuses it
        if (found.isEmpty() || !piece.closed) {
            m_out += QStringView(m_sql).mid(piece.start, piece.size);
            return CResult::done();
        }
        const bool escapes = piece.quote == Quote::Escape;
        if (!piece.prefix.isEmpty() && !escapes) {
            return CResult::refused(QString::fromUtf8(CUserReportRunner::kEscapeFailed).arg(found.first().variable->name));
        }
        // the literal's text with the values in place, or its E'' body when it takes escapes
        QString text = QStringLiteral("");
        qsizetype from = piece.bodyStart;
        const auto copyUpTo = [&](qsizetype to) {
            const QStringView part = QStringView(m_sql).mid(from, to - from);
            text += escapes ? part.toString() : CSqlScanner::literalValue(part, piece.quote);
        };
        for (const Occurrence &o : found) {
            copyUpTo(o.at);
            const CResultOf<QString> value = valueOf(*o.variable);
            if (!value.ok) {
                return value;
            }
            text += escapes ? escapedBody(value.value) : value.value;
            from = o.at + o.size + 1; // the blank closes the name inside a literal
        }
        copyUpTo(piece.bodyStart + piece.bodySize);

        const QString before = k > 0 ? tokenBefore(k - 1, m_pieces.at(k - 1).end()) : QString();
        const bool typed = before == QLatin1String(")") || before == QLatin1String("\"") ||
            (!before.isEmpty() && CSqlScanner::isWordChar(before.at(0)) && !takesExpression(before));
        if (escapes) {
            m_out += QStringLiteral("E'") + text + QLatin1Char('\'');
        } else if (typed) {
            if (!m_out.isEmpty() && !m_out.back().isSpace()) {
                m_out += QLatin1Char(' ');
            }
            m_out += CSqlScanner::escapeLiteral(text);
        } else {
            m_out += QLatin1Char('?');
            m_values << text;
        }
        return CResult::done();
    }

    const Definition &m_definition;
    const CUserReportRunner::Texts &m_texts;
    const QString m_sql;
    const QList<Piece> m_pieces;
    QString m_out;
    QVariantList m_values;
};
} // namespace

CResultOf<CSqlStatement> CUserReportQuery::build(const CUserReportRunner::Definition &definition,
                                                 const CUserReportRunner::Texts &texts)
{
    return Builder(definition, texts).run();
}
