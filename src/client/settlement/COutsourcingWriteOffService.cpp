#include "COutsourcingWriteOffService.h"

#include "CDatabase.h"
#include "CWriteOffService.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CDecimal.h"
#include "COpenPeriod.h"
#include "CWriteOffPeriod.h"
#include "CRecordset.h"
#include "CStatementBuilder.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {
const char *const kBadPartner = "往来户无效或为空!";
const char *const kNoDate = "核销日期不能为空";
const char *const kNoRecords = "缺少核销记录";
const char *const kBadQuantity = "第%1行核销数量格式不正确!";
const char *const kAboveOpen = "第%1行核销数量超出上限!";
const char *const kStale = "数据已被修改,请刷新后重试!";
const char *const kDone = "核销成功!";
const char *const kGone = "该核销记录已不存在!";
const char *const kCancelled = "委外核销已成功取消!";

const char *const kReturnsForm = "未核销回收单";
const char *const kIssuesForm = "未核销委外出库单";
const char *const kListForm = "委外核销单";

const QString kPartnerField = QStringLiteral("DWBH");
const QString kDateField = QStringLiteral("HXRQ");

QString issueRowField(int row)
{
    return QStringLiteral("2:%1").arg(row);
}

// The entry rule: nothing, or part of what is open on the open quantity's side of zero.
bool withinOpen(const CDecimal &entry, const CDecimal &open)
{
    if (entry.isZero()) {
        return true;
    }
    if (entry.sign() != open.sign()) {
        return false;
    }
    return entry.sign() > 0 ? entry <= open : entry >= open;
}
} // namespace

COutsourcingWriteOffService::COutsourcingWriteOffService(CDatabase &db)
    : m_db(db)
{
}

CResult COutsourcingWriteOffService::partnerCode(const QString &name, QString *code)
{
    // a processor is a partner like any other
    return CWriteOffService(m_db).partnerCode(name, code);
}

bool COutsourcingWriteOffService::partnerExists(const QString &code)
{
    return !code.isEmpty() && !code.contains(QChar(0)) &&
        m_db.scalar(QStringLiteral("select exists (select 1 from zwdwzd where zwdwzd_dwbh = ?)"), {code},
                    QStringLiteral("reading the partner"))
            .toBool();
}

int COutsourcingWriteOffService::quantityDecimals()
{
    const QVariant v = m_db.scalar(QStringLiteral("select lsztxx_sljd from lsztxx where lsztxx_bh = '01'"), {},
                                   QStringLiteral("reading the quantity decimals"));
    return v.isValid() && !v.isNull() ? v.toInt() : 2;
}

CSqlStatement COutsourcingWriteOffService::openReturns(const QString &partner)
{
    const QString form = QString::fromUtf8(kReturnsForm);
    CStatementBuilder builder(m_db, {});
    return {QStringLiteral("select '' as 选择, %1\n"
                           "from kcrkd1\n"
                           "left join kcrkd2 on kcrkd1_lsbh = kcrkd2_lsbh %2\n"
                           "where kcrkd1_hxbz = 0 and kcrkd1_pjlx = 'A7' and kcrkd1_shbz <> 0 and kcrkd1_dwbh = ?\n"
                           "order by kcrkd1_ywrq, kcrkd1_lsbh, kcrkd2_flh")
                .arg(builder.selectList(form, QStringLiteral("and 表头=1"), true, false), builder.lookupJoins(form)),
            {partner.trimmed()}};
}

CSqlStatement COutsourcingWriteOffService::openIssueLines(const QString &partner)
{
    const QString form = QString::fromUtf8(kIssuesForm);
    CStatementBuilder builder(m_db, {});
    return {QStringLiteral("select %1\n"
                           "from kcckd1\n"
                           "left join kcckd2 on kcckd1_lsbh = kcckd2_lsbh %2\n"
                           "where kcckd2_hxsl <> coalesce(kcckd2_sfsl, 0) and kcckd1_pjlx = 'B6' and kcckd1_shbz <> 0\n"
                           "  and kcckd1_dwbh = ?\n"
                           "order by kcckd1_ywrq, kcckd1_lsbh, kcckd2_flh")
                .arg(builder.selectList(form, QStringLiteral("and 表头=1"), true, false), builder.lookupJoins(form)),
            {partner.trimmed()}};
}

CSqlStatement COutsourcingWriteOffService::recorded(const QString &partner)
{
    const QString form = QString::fromUtf8(kListForm);
    CStatementBuilder builder(m_db, {});
    return {QStringLiteral("select %1\n"
                           "from %2\n"
                           "where wwhxd1_dwbh = ?\n"
                           "order by wwhxd1_hxrq, wwhxd1_lsbh, wwhxd2_groupno, wwhxd2_id")
                .arg(builder.selectList(form, QStringLiteral("and 表头=1"), true, false), builder.joinSelect(form)),
            {partner.trimmed()}};
}

CResult COutsourcingWriteOffService::writeOff(const QString &partner, const QString &date,
                                              const QList<Return> &listed, const QList<IssueLine> &issues,
                                              int *serial)
{
    // the returns the user chose; the others stay open for a later write-off
    QList<Return> returns;
    for (const Return &r : listed) {
        if (r.marked) {
            returns << r;
        }
    }
    const QString code = partner.trimmed();
    QString day = date;
    day.remove(QLatin1Char('.'));
    day = day.trimmed();
    return CResult::guarded([&]() {
        if (!partnerExists(code)) {
            return CResult::refused(QString::fromUtf8(kBadPartner), kPartnerField);
        }
        if (day.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kNoDate), kDateField);
        }
        CDbTransaction tx(m_db);
        // the book's row is held for share, so no period close commits before this write-off
        const CResult period = CWriteOffPeriod::check(m_db, day, CWriteOffPeriod::Action::WriteOff, true);
        if (!period.ok) {
            return period.failure ? period : CResult::refused(period.message, kDateField);
        }
        if (returns.isEmpty() || issues.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kNoRecords));
        }

        QList<CDecimal> entries;
        const CResult checked = checkEntries(code, issues, &entries);
        if (!checked.ok) {
            return checked;
        }

        QList<int> returnSerials;
        for (const Return &r : returns) {
            returnSerials << r.serial;
        }
        std::sort(returnSerials.begin(), returnSerials.end());
        returnSerials.erase(std::unique(returnSerials.begin(), returnSerials.end()), returnSerials.end());
        QList<int> issueSerials;
        for (const IssueLine &i : issues) {
            issueSerials << i.serial;
        }
        std::sort(issueSerials.begin(), issueSerials.end());
        issueSerials.erase(std::unique(issueSerials.begin(), issueSerials.end()), issueSerials.end());

        // the stock unaudit locks the same headers: whichever comes second sees the other's outcome
        lockReturns(QStringLiteral("kcrkd1_lsbh = any(?::int[])"), {CDatabase::intArray(returnSerials)});
        lockIssues(QStringLiteral("kcckd1_lsbh = any(?::int[])"), {CDatabase::intArray(issueSerials)});

        CRecordset marked =
            m_db.query(QStringLiteral("update kcrkd1\n"
                                      "set kcrkd1_hxbz = 1\n"
                                      "where kcrkd1_lsbh = any(?::int[]) and kcrkd1_hxbz = 0 and kcrkd1_pjlx = 'A7'\n"
                                      "  and kcrkd1_shbz <> 0 and kcrkd1_dwbh = ?\n"
                                      "  and exists (select 1 from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)\n"
                                      "returning kcrkd1_lsbh"),
                       {CDatabase::intArray(returnSerials), code}, QStringLiteral("marking the returns"));
        QSet<int> markedSerials;
        while (marked.next()) {
            markedSerials.insert(marked.value(0).toInt());
        }
        for (const Return &r : returns) {
            if (!markedSerials.contains(r.serial)) {
                return CResult::refused(QString::fromUtf8(kStale), QStringLiteral("1:%1").arg(r.row));
            }
        }

        QList<QVariantList> lineRows;
        for (qsizetype i = 0; i < issues.size(); ++i) {
            const QString q = entries.at(i).toString();
            lineRows << QVariantList{q, q, q, q, issues.at(i).serial, issues.at(i).line, code};
        }
        // the rule again on the locked rows: another write-off may have taken the quantity meanwhile
        const QList<int> added = m_db.executeBatch(
            QStringLiteral("update kcckd2\n"
                           "set kcckd2_hxsl = kcckd2_hxsl + ?::numeric\n"
                           "where (?::numeric = 0\n"
                           "       or (sign(?::numeric) = sign(coalesce(kcckd2_sfsl, 0) - kcckd2_hxsl)\n"
                           "           and abs(?::numeric) <= abs(coalesce(kcckd2_sfsl, 0) - kcckd2_hxsl)))\n"
                           "  and kcckd2_lsbh = ? and kcckd2_flh = ?\n"
                           "  and exists (select 1 from kcckd1\n"
                           "              where kcckd1_lsbh = kcckd2_lsbh and kcckd1_pjlx = 'B6'\n"
                           "                and kcckd1_shbz <> 0 and kcckd1_dwbh = ?)"),
            lineRows, QStringLiteral("writing off the issue lines"));
        // also catches a repeated line whose first row already took what its second one names
        for (qsizetype i = 0; i < added.size(); ++i) {
            if (added.at(i) != 1) {
                return CResult::refused(QString::fromUtf8(kStale), issueRowField(issues.at(i).row));
            }
        }

        m_db.lockKeys({CDbLockKey{CDbLockKey::HeaderSerial, QStringLiteral("wwhxd1")}},
                      QStringLiteral("numbering the write-off"));
        const int next = m_db.scalar(QStringLiteral("select coalesce(max(wwhxd1_lsbh), 0) + 1 from wwhxd1"), {},
                                     QStringLiteral("numbering the write-off"))
                             .toInt();
        m_db.execute(QStringLiteral("insert into wwhxd1 (wwhxd1_lsbh, wwhxd1_dwbh, wwhxd1_hxrq)\n"
                                    "values (?, ?, ?)"),
                     {next, code, day}, QStringLiteral("saving the write-off"));
        m_db.execute(
            QStringLiteral("insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_sjdh, wwhxd2_dwbh,\n"
                           "                    wwhxd2_pjlsbh, wwhxd2_pjflh, wwhxd2_pjlx, wwhxd2_wlbh, wwhxd2_bchxsl)\n"
                           "select ?, 1, h.kcrkd1_ywrq, coalesce(h.kcrkd1_sjdh, ''), ?, h.kcrkd1_lsbh, null,\n"
                           "       h.kcrkd1_pjlx, l.kcrkd2_wlbh, coalesce(l.kcrkd2_sssl, 0)\n"
                           "from kcrkd1 h\n"
                           "join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh\n"
                           "where h.kcrkd1_lsbh = any(?::int[])\n"
                           "order by h.kcrkd1_lsbh, l.kcrkd2_flh, l.kcrkd2_id"),
            {next, code, CDatabase::intArray(returnSerials)}, QStringLiteral("saving the returns of the write-off"));
        QList<QVariantList> recordRows;
        for (qsizetype i = 0; i < issues.size(); ++i) {
            recordRows << QVariantList{next, code, entries.at(i).toString(), issues.at(i).serial, issues.at(i).line};
        }
        m_db.executeBatch(
            QStringLiteral("insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_sjdh, wwhxd2_dwbh,\n"
                           "                    wwhxd2_pjlsbh, wwhxd2_pjflh, wwhxd2_pjlx, wwhxd2_wlbh, wwhxd2_bchxsl)\n"
                           "select ?, 2, h.kcckd1_ywrq, coalesce(h.kcckd1_sjdh, ''), ?, h.kcckd1_lsbh, l.kcckd2_flh,\n"
                           "       h.kcckd1_pjlx, l.kcckd2_wlbh, ?::numeric\n"
                           "from kcckd1 h\n"
                           "join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh\n"
                           "where h.kcckd1_lsbh = ? and l.kcckd2_flh = ?"),
            recordRows, QStringLiteral("saving the issue lines of the write-off"));
        tx.commit();
        if (serial) {
            *serial = next;
        }
        return CResult::done(QString::fromUtf8(kDone));
    });
}

// Each entry as a number at the book's quantity decimals, within what the line has open now
// (several rows of one line share it). A line that is gone, not a B6 issue line of the partner or
// not audited is stale.
CResult COutsourcingWriteOffService::checkEntries(const QString &partner, const QList<IssueLine> &issues,
                                                  QList<CDecimal> *entries)
{
    const int decimals = quantityDecimals();
    QStringList keys;
    QList<int> serials;
    for (const IssueLine &i : issues) {
        keys << QStringLiteral("%1/%2").arg(i.serial).arg(i.line);
        serials << i.serial;
    }
    QHash<QString, CDecimal> open;
    CRecordset rs = m_db.query(QStringLiteral("select l.kcckd2_lsbh, l.kcckd2_flh,\n"
                                              "       (coalesce(l.kcckd2_sfsl, 0) - l.kcckd2_hxsl)::text\n"
                                              "from kcckd2 l\n"
                                              "join kcckd1 h on h.kcckd1_lsbh = l.kcckd2_lsbh\n"
                                              "where l.kcckd2_lsbh = any(?::int[])\n"
                                              "  and h.kcckd1_pjlx = 'B6' and h.kcckd1_shbz <> 0\n"
                                              "  and h.kcckd1_dwbh = ?"),
                               {CDatabase::intArray(serials), partner}, QStringLiteral("reading the issue lines"));
    while (rs.next()) {
        open.insert(QStringLiteral("%1/%2").arg(rs.text(0), rs.text(1)), CDecimal::fromString(rs.text(2)));
    }
    for (qsizetype i = 0; i < issues.size(); ++i) {
        const IssueLine &line = issues.at(i);
        const QString text = line.quantity.trimmed();
        CDecimal entry;
        if (!text.isEmpty()) {
            bool ok = false;
            entry = CDecimal::fromString(text, &ok);
            if (!ok) {
                return CResult::refused(QString::fromUtf8(kBadQuantity).arg(line.row), issueRowField(line.row));
            }
            entry = entry.rounded(decimals);
        }
        const auto it = open.find(keys.at(i));
        if (it == open.end()) {
            return CResult::refused(QString::fromUtf8(kStale), issueRowField(line.row));
        }
        if (!withinOpen(entry, *it)) {
            return CResult::refused(QString::fromUtf8(kAboveOpen).arg(line.row), issueRowField(line.row));
        }
        *it -= entry;
        *entries << entry;
    }
    return CResult::done();
}

void COutsourcingWriteOffService::lockReturns(const QString &condition, const QVariantList &values)
{
    m_db.query(QStringLiteral("select kcrkd1_lsbh\n"
                              "from kcrkd1\n"
                              "where %1\n"
                              "order by kcrkd1_lsbh\n"
                              "for update")
                   .arg(condition),
               values, QStringLiteral("locking the returns"));
}

void COutsourcingWriteOffService::lockIssues(const QString &condition, const QVariantList &values)
{
    m_db.query(QStringLiteral("select kcckd1_lsbh\n"
                              "from kcckd1\n"
                              "where %1\n"
                              "order by kcckd1_lsbh\n"
                              "for update")
                   .arg(condition),
               values, QStringLiteral("locking the issues"));
}

CResult COutsourcingWriteOffService::cancel(int serial)
{
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        // the period before the documents, as a year close that clears them takes it first
        COpenPeriod::lockPeriod(m_db);
        // claimed first: of two cancellations the second finds the row gone
        CRecordset claimed = m_db.query(QStringLiteral("select wwhxd1_hxrq from wwhxd1 where wwhxd1_lsbh = ? for update"),
                                        {serial}, QStringLiteral("claiming the write-off"));
        if (!claimed.next()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        // what a closed period wrote off stays written off (its costing has run on it); the book's
        // row is held for share until the commit, so no period close slips in between
        const CResult period =
            CWriteOffPeriod::check(m_db, claimed.text(0).trimmed(), CWriteOffPeriod::Action::Cancel, true);
        if (!period.ok) {
            return period;
        }
        const QString group = QStringLiteral("in (select wwhxd2_pjlsbh from wwhxd2 where wwhxd2_lsbh = ? "
                                             "and wwhxd2_groupno = %1)");
        lockReturns(QStringLiteral("kcrkd1_lsbh ") + group.arg(1), {serial});
        lockIssues(QStringLiteral("kcckd1_lsbh ") + group.arg(2), {serial});
        m_db.execute(QStringLiteral("update kcrkd1\n"
                                    "set kcrkd1_hxbz = 0\n"
                                    "where kcrkd1_lsbh ") +
                         group.arg(1),
                     {serial}, QStringLiteral("restoring the returns"));
        // one source row per line, so a line named twice loses both quantities
        m_db.execute(QStringLiteral("update kcckd2 k\n"
                                    "set kcckd2_hxsl = k.kcckd2_hxsl - s.q\n"
                                    "from (select wwhxd2_pjlsbh l, wwhxd2_pjflh f, sum(wwhxd2_bchxsl) q\n"
                                    "      from wwhxd2\n"
                                    "      where wwhxd2_lsbh = ? and wwhxd2_groupno = 2\n"
                                    "      group by 1, 2) s\n"
                                    "where k.kcckd2_lsbh = s.l and k.kcckd2_flh = s.f"),
                     {serial}, QStringLiteral("restoring the issue lines"));
        // its lines go with it
        m_db.execute(QStringLiteral("delete from wwhxd1 where wwhxd1_lsbh = ?"), {serial},
                     QStringLiteral("deleting the write-off"));
        tx.commit();
        return CResult::done(QString::fromUtf8(kCancelled));
    });
}
