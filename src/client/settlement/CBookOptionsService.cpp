#include "CBookOptionsService.h"

#include "CColumnDictionary.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CDecimal.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"

#include <QDate>
#include <QObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
const char *const kSettings = "账套信息";
const char *const kStateChanged = "账套状态已被其他用户改变,请重新操作。";
const char *const kNoRestore = "系统已进入正常业务状态，操作被禁止!";
const char *const kNoBook = "不能获取正确的账套信息。";
const char *const kBeginAfterEnd = "第%1期的开始日期不能晚于结束日期";
const char *const kNotContiguous = "第%1期必须紧接上一期";
const char *const kMissingPeriod = "会计日历缺少第%1期,请完善会计日历!";
const char *const kBadDate = "第%1期的日期无效";
const char *const kNoCalendar = "会计日历为空,请完善会计日历!";
const char *const kClosedPeriod = "第%1期已经结转,日期不能修改。";
const char *const kCurrentBegin = "第%1期是当前会计期,开始日期不能修改。";
const char *const kDecimals = "%1必须是0到6之间的整数。";
const char *const kTaxRate = "默认税率必须是0到100之间的数字。";
const char *const kRows = "单据分录行数必须是1到999之间的整数。";
const char *const kSaved = "保存成功!";

// Owned by the server, the closing runs and the update tool: never written from the sheet,
// whatever the dictionary rows say.
const QSet<QString> &protectedColumns()
{
    static const QSet<QString> columns{QStringLiteral("LSZTXX_BH"),   QStringLiteral("LSZTXX_QSND"),
                                       QStringLiteral("LSZTXX_QSQJ"), QStringLiteral("LSZTXX_DQND"),
                                       QStringLiteral("LSZTXX_DQQJ"), QStringLiteral("LSZTXX_CSHZT"),
                                       QStringLiteral("LSZTXX_VER")};
    return columns;
}

QString periodText(int period)
{
    return QString::asprintf("%02d", period);
}

QString calendarField(int period)
{
    return QStringLiteral("SYSMONTH:") + periodText(period);
}

const QObject *controlOf(const QHash<QString, QObject *> &controls, const QString &field)
{
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

bool wholeNumberIn(const QString &text, int low, int high)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) {
        return false;
    }
    const int v = t.toInt();
    return v >= low && v <= high;
}

QDate dateOf(const QString &stored)
{
    return QDate::fromString(stored, QStringLiteral("yyyyMMdd"));
}

// The LSZTXX row and the calendar as they are now, the row locked for this transaction when lock.
struct Current
{
    bool found = false;
    CBookOptionsService::State state;
};

Current readCurrent(CDatabase &db, bool lock)
{
    Current c;
    CRecordset rs = db.query(QStringLiteral("select lsztxx_dqnd, lsztxx_dqqj, lsztxx_cshzt\n"
                                            "from lsztxx\n"
                                            "where lsztxx_bh = '01'") +
                                 (lock ? QStringLiteral("\nfor update") : QString()),
                             {}, QStringLiteral("reading the book state"));
    if (!rs.next()) {
        return c;
    }
    c.found = true;
    c.state.year = rs.value(0).toInt();
    c.state.period = rs.value(1).toInt();
    c.state.opened = rs.value(2).toInt() != 0;
    CRecordset cal = db.query(QStringLiteral("select sysmonth_qj, sysmonth_begin, sysmonth_end\n"
                                             "from sysmonth\n"
                                             "order by sysmonth_qj"),
                              {}, QStringLiteral("reading the calendar"));
    while (cal.next()) {
        c.state.calendar << CBookOptionsService::Period{cal.value(0).toInt(), cal.text(1).trimmed(),
                                                        cal.text(2).trimmed()};
    }
    return c;
}

QList<CBookOptionsService::Period> normalised(const QList<CBookOptionsService::Period> &calendar)
{
    QList<CBookOptionsService::Period> out;
    for (const CBookOptionsService::Period &p : calendar) {
        const QString b = CBookOptionsService::storedDate(p.begin);
        const QString e = CBookOptionsService::storedDate(p.end);
        out << CBookOptionsService::Period{p.period, b.isEmpty() ? p.begin.trimmed() : b,
                                           e.isEmpty() ? p.end.trimmed() : e};
    }
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.period < b.period; });
    return out;
}
} // namespace

CBookOptionsService::CBookOptionsService(CDatabase &db)
    : m_db(db)
{
}

QString CBookOptionsService::storedDate(const QString &shown)
{
    QString digits = shown.trimmed();
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    return digits.size() == 8 && dateOf(digits).isValid() ? digits : QString();
}

QString CBookOptionsService::shownDate(const QString &stored)
{
    const QString t = stored.trimmed();
    if (t.size() != 8) {
        return t;
    }
    return t.left(4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.mid(6, 2);
}

CResult CBookOptionsService::load(State *state, QHash<QString, QString> *fields)
{
    return CResult::guarded([&]() {
        const Current c = readCurrent(m_db, false);
        if (!c.found) {
            return CResult::failed(QString::fromUtf8(kNoBook));
        }
        if (state) {
            *state = c.state;
        }
        if (!fields) {
            return CResult::done();
        }
        fields->clear();
        const QList<CColumnDef> rows = CColumnDictionary::shared().columns(m_db, QString::fromUtf8(kSettings));
        QStringList list;
        QList<const CColumnDef *> listed;
        for (const CColumnDef &row : rows) {
            if (CSqlQuote::isIdentifier(row.field.trimmed())) {
                list << CSqlQuote::identifier(row.field.trimmed());
                listed << &row;
            }
        }
        if (list.isEmpty()) {
            return CResult::done();
        }
        CRecordset rs = m_db.query(QStringLiteral("select %1 from lsztxx where lsztxx_bh = '01'").arg(list.join(", ")),
                                   {}, QStringLiteral("reading the book parameters"));
        if (!rs.next()) {
            return CResult::failed(QString::fromUtf8(kNoBook));
        }
        for (int i = 0; i < listed.size(); ++i) {
            const CColumnDef &row = *listed.at(i);
            QString text;
            if (rs.isNull(i)) {
                text.clear();
            } else if (row.type == CColumnDef::Type::Check) {
                text = rs.value(i).toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            } else if (row.isNumeric()) {
                text = CRecordset::plainDecimal(rs.text(i).trimmed());
            } else {
                text = rs.text(i).trimmed();
            }
            fields->insert(row.field.trimmed().toUpper(), text);
        }
        return CResult::done();
    });
}

CResult CBookOptionsService::validate(const QHash<QString, QObject *> &fieldControls,
                                      const QList<Period> &calendar) const
{
    const struct
    {
        const char *field;
        const char *caption;
    } decimals[] = {{"LSZTXX_FSJD", "辅助数量小数位"}, {"LSZTXX_SLJD", "数量小数位"}, {"LSZTXX_DJJD", "单价小数位"}};
    for (const auto &d : decimals) {
        const QString field = QString::fromLatin1(d.field);
        const QObject *control = controlOf(fieldControls, field);
        if (control && !wholeNumberIn(CControlValue::text(control), 0, 6)) {
            return CResult::refused(QString::fromUtf8(kDecimals).arg(QString::fromUtf8(d.caption)), field);
        }
    }
    if (const QObject *control = controlOf(fieldControls, QStringLiteral("LSZTXX_MRSL"))) {
        bool ok = false;
        const CDecimal rate = CDecimal::fromString(CControlValue::text(control).trimmed(), &ok);
        if (!ok || rate < CDecimal(0) || rate > CDecimal(100)) {
            return CResult::refused(QString::fromUtf8(kTaxRate), QStringLiteral("LSZTXX_MRSL"));
        }
    }
    if (const QObject *control = controlOf(fieldControls, QStringLiteral("LSZTXX_MRHS"))) {
        if (!wholeNumberIn(CControlValue::text(control), 1, 999)) {
            return CResult::refused(QString::fromUtf8(kRows), QStringLiteral("LSZTXX_MRHS"));
        }
    }

    const QList<Period> rows = normalised(calendar);
    if (rows.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNoCalendar));
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Period &p = rows.at(i);
        // periods 1..n without a hole: a row the save would not find is a missing period
        if (p.period != i + 1) {
            return CResult::refused(QString::fromUtf8(kMissingPeriod).arg(periodText(i + 1)), calendarField(i + 1));
        }
        const QDate begin = dateOf(p.begin);
        const QDate end = dateOf(p.end);
        if (p.begin.size() != 8 || p.end.size() != 8 || !begin.isValid() || !end.isValid()) {
            return CResult::refused(QString::fromUtf8(kBadDate).arg(periodText(p.period)), calendarField(p.period));
        }
        if (begin > end) {
            return CResult::refused(QString::fromUtf8(kBeginAfterEnd).arg(periodText(p.period)),
                                    calendarField(p.period));
        }
        if (i > 0 && dateOf(rows.at(i - 1).end).addDays(1) != begin) {
            return CResult::refused(QString::fromUtf8(kNotContiguous).arg(periodText(p.period)),
                                    calendarField(p.period));
        }
    }
    return CResult::done();
}

CResult CBookOptionsService::defaultCalendar(QList<Period> *calendar)
{
    return CResult::guarded([&]() {
        const Current c = readCurrent(m_db, false);
        if (!c.found) {
            return CResult::failed(QString::fromUtf8(kNoBook));
        }
        if (c.state.opened) {
            return CResult::refused(QString::fromUtf8(kNoRestore));
        }
        CRecordset rs = m_db.query(QStringLiteral("select qj, begin_date, end_date from qv_default_periods(?)"),
                                   {c.state.year}, QStringLiteral("reading the default periods"));
        QList<Period> out;
        while (rs.next()) {
            out << Period{rs.value(0).toInt(), rs.text(1).trimmed(), rs.text(2).trimmed()};
        }
        if (calendar) {
            *calendar = out;
        }
        return CResult::done();
    });
}

CResult CBookOptionsService::save(const State &opened, const QHash<QString, QObject *> &fieldControls,
                                  const QList<Period> &calendar)
{
    const CResult valid = validate(fieldControls, calendar);
    if (!valid.ok) {
        return valid;
    }
    const QList<Period> edited = normalised(calendar);
    const QList<Period> before = normalised(opened.calendar);
    QList<Period> changed;
    for (const Period &p : edited) {
        const auto was =
            std::find_if(before.cbegin(), before.cend(), [&](const Period &b) { return b.period == p.period; });
        if (was == before.cend() || *was != p) {
            changed << p;
        }
    }

    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        // the row lock keeps a close, a reopen or another save out until this one commits
        const Current now = readCurrent(m_db, true);
        if (!now.found) {
            return CResult::failed(QString::fromUtf8(kNoBook));
        }

        if (!changed.isEmpty()) {
            if (now.state.year != opened.year || now.state.period != opened.period ||
                now.state.opened != opened.opened || normalised(now.state.calendar) != before) {
                return CResult::refused(QString::fromUtf8(kStateChanged));
            }
            if (edited.size() != now.state.calendar.size()) {
                const int missing = static_cast<int>(std::min(edited.size(), now.state.calendar.size())) + 1;
                return CResult::refused(QString::fromUtf8(kMissingPeriod).arg(periodText(missing)),
                                        calendarField(missing));
            }
            if (now.state.opened) {
                for (const Period &p : changed) {
                    const Period &was = *std::find_if(before.cbegin(), before.cend(),
                                                      [&](const Period &b) { return b.period == p.period; });
                    if (p.period < now.state.period) {
                        return CResult::refused(QString::fromUtf8(kClosedPeriod).arg(periodText(p.period)),
                                                calendarField(p.period));
                    }
                    if (p.period == now.state.period && p.begin != was.begin) {
                        return CResult::refused(QString::fromUtf8(kCurrentBegin).arg(periodText(p.period)),
                                                calendarField(p.period));
                    }
                }
            }
        }

        // the parameters: the dictionary's updatable rows that have a control, keyed by the one row
        QList<CColumnDef> rows = CColumnDictionary::shared().columns(m_db, QString::fromUtf8(kSettings));
        bool anyField = false;
        for (CColumnDef &row : rows) {
            if (protectedColumns().contains(row.field.trimmed().toUpper())) {
                row.updated = false;
            }
            anyField = anyField || (row.updated && !row.key && controlOf(fieldControls, row.field.trimmed()));
        }
        if (anyField) {
            QHash<QString, QObject *> controls;
            for (auto it = fieldControls.cbegin(); it != fieldControls.cend(); ++it) {
                if (!protectedColumns().contains(it.key().trimmed().toUpper())) {
                    controls.insert(it.key(), it.value());
                }
            }
            QObject key;
            key.setProperty("text", QStringLiteral("01"));
            for (const CColumnDef &row : std::as_const(rows)) {
                if (row.key) {
                    controls.insert(row.field.trimmed(), &key);
                }
            }
            CStatementBuilder builder(m_db, {});
            const CSqlStatement update = builder.updateFromControls(QStringLiteral("LSZTXX"), controls, rows);
            m_db.execute(update.sql, update.values, QStringLiteral("saving the book parameters"));
        }

        if (!changed.isEmpty()) {
            QStringList periods;
            QStringList begins;
            QStringList ends;
            for (const Period &p : std::as_const(changed)) {
                periods << QString::number(p.period);
                begins << p.begin;
                ends << p.end;
            }
            // one statement, so the dates may cross (a begin moved past the old end of its row)
            const int updated =
                m_db.execute(QStringLiteral("update sysmonth m\n"
                                            "set sysmonth_begin = c.b, sysmonth_end = c.e\n"
                                            "from unnest(?::smallint[], ?::text[], ?::text[]) as c(qj, b, e)\n"
                                            "where m.sysmonth_qj = c.qj"),
                             {CDatabase::textArray(periods), CDatabase::textArray(begins), CDatabase::textArray(ends)},
                             QStringLiteral("saving the calendar"));
            if (updated != changed.size()) {
                return CResult::refused(QString::fromUtf8(kStateChanged));
            }
        }
        tx.commit();
        return CResult::done(QString::fromUtf8(kSaved));
    });
}
