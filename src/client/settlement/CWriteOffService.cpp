#include "CWriteOffService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CDecimal.h"
#include "COpenPeriod.h"
#include "CWriteOffPeriod.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {
const char *const kNoType = "请先选择核销类型。";
const char *const kBadPartner = "往来户无效或为空!";
const char *const kUnknownPartner = "往来户 \"%1\" 不存在,请输入往来户的编号或名称!";
const char *const kNoDate = "核销日期不能为空";
const char *const kNoRows = "缺少核销记录";
const char *const kBadAmount = "第%1行核销金额格式不正确!";
const char *const kAboveOpen = "第%1行核销金额超出上限!";
const char *const kTotalsDiffer = "两组合计金额不一致";
const char *const kStale = "数据已被修改,请刷新后重试!";
const char *const kDone = "核销成功!";
const char *const kWriteOffGone = "该核销记录已不存在!";
const char *const kUnknownDocumentType = "不可识别的凭证类型,操作将取消!";
const char *const kCancelled = "往来核销已取消!";

const QString kTypeField = QStringLiteral("HXLX");
const QString kPartnerField = QStringLiteral("DWBH");
const QString kDateField = QStringLiteral("HXRQ");
const QString kListForm = QStringLiteral("往来核销单");
const QString kHeader = QStringLiteral("wlhxd1");

// The money header tables a write-off may name, in the order their rows are locked.
const QStringList &moneyTables()
{
    static const QStringList tables = {QStringLiteral("fkd1"), QStringLiteral("skd1"), QStringLiteral("yfkd1"),
                                       QStringLiteral("yskd1")};
    return tables;
}

QString moneyTable(const QString &name)
{
    const QString t = name.trimmed().toLower();
    return moneyTables().contains(t) ? t : QString();
}

// The partner as the user typed it, cut where a message would no longer show it whole.
QString typedPartner(const QString &text)
{
    const int longest = 40;
    return text.size() > longest ? text.left(longest) + QStringLiteral("…") : text;
}

QString rowField(int group, int row)
{
    return QStringLiteral("%1:%2").arg(group).arg(row);
}

// An entry settles nothing, or part or all of what is open, on the side it is open: a red
// document (open below zero) takes entries below zero.
bool fits(const CDecimal &entry, const CDecimal &open)
{
    return entry.isZero() || (entry.sign() == open.sign() && entry.abs() <= open.abs());
}

struct Parsed
{
    int row = 0;
    int serial = 0;
    CDecimal amount;
};

struct Document
{
    bool audited = false;
    QString partner;
    QString type; // _PJLX
    CDecimal open;
};

// The documents of one table by serial; locked rows in serial order, so two write-offs naming
// the same documents queue instead of deadlocking.
QHash<int, Document> readDocuments(CDatabase &db, const QString &table, const QList<int> &serials, bool lock)
{
    const QString t = CSqlQuote::identifier(table);
    CRecordset rs = db.query(QStringLiteral("select %1_lsbh, %1_shbz, %1_dwbh, %1_pjlx, %1_whxje::text\n"
                                            "from %1\n"
                                            "where %1_lsbh = any(?::int[])\n"
                                            "order by %1_lsbh%2")
                                 .arg(t, lock ? QStringLiteral("\nfor update") : QString()),
                             {CDatabase::intArray(serials)},
                             lock ? QStringLiteral("locking the documents") : QStringLiteral("reading the documents"));
    QHash<int, Document> out;
    while (rs.next()) {
        Document d;
        d.audited = rs.value(1).toInt() != 0;
        d.partner = rs.text(2).trimmed();
        d.type = rs.text(3).trimmed();
        d.open = CDecimal::fromString(rs.text(4));
        out.insert(rs.value(0).toInt(), d);
    }
    return out;
}

QList<int> serialsOf(const QList<Parsed> &rows)
{
    QList<int> out;
    for (const Parsed &p : rows) {
        out << p.serial;
    }
    return out;
}

// Every row names an audited document of the partner, and its entry (added to the entries of
// earlier rows on the same document) fits what is open. Against a read outside the transaction an
// entry beyond the open amount is the user's to mend; against the locked rows any fault means the
// documents changed since the grid was filled.
CResult checkGroup(int group, const QList<Parsed> &rows, const QHash<int, Document> &docs, const QString &partner,
                   bool locked)
{
    QHash<int, CDecimal> summed;
    for (const Parsed &p : rows) {
        const auto it = docs.constFind(p.serial);
        if (it == docs.cend() || !it->audited || it->partner != partner) {
            return CResult::refused(QString::fromUtf8(kStale), rowField(group, p.row));
        }
        CDecimal &sum = summed[p.serial];
        sum += p.amount;
        if (!fits(p.amount, it->open) || !fits(sum, it->open)) {
            return CResult::refused(locked ? QString::fromUtf8(kStale) : QString::fromUtf8(kAboveOpen).arg(p.row),
                                    rowField(group, p.row));
        }
    }
    return CResult::done();
}

// _HXJE back as the sum of the write-off lines naming each document, _WHXJE what stays open.
// documents: serial -> the document's own type code (its _PJLX).
void recompute(CDatabase &db, const QString &table, const QMap<int, QString> &documents)
{
    if (documents.isEmpty()) {
        return;
    }
    QStringList types;
    for (const QString &type : documents) {
        types << type;
    }
    const QString t = CSqlQuote::identifier(table);
    db.execute(QStringLiteral("update %1 t\n"
                              "set %1_hxje = s.v, %1_whxje = t.%1_je - s.v\n"
                              "from (select d.k, coalesce(sum(w.wlhxd2_bchxje), 0) as v\n"
                              "        from unnest(?::int[], ?::text[]) as d(k, x)\n"
                              "        left join wlhxd2 w on w.wlhxd2_pjlx = d.x and w.wlhxd2_pjlsbh = d.k\n"
                              "       group by d.k) s\n"
                              "where t.%1_lsbh = s.k")
                   .arg(t),
               {CDatabase::intArray(documents.keys()), CDatabase::textArray(types)},
               QStringLiteral("recomputing the documents"));
}
} // namespace

CWriteOffService::CWriteOffService(CDatabase &db)
    : m_db(db)
{
}

const QList<CWriteOffService::Type> &CWriteOffService::types()
{
    static const QList<Type> all = {
        {QStringLiteral("付款冲应付"), QStringLiteral("未核销付款单"), QStringLiteral("FKD1"),
         QStringLiteral("未核销应付款单"), QStringLiteral("YFKD1")},
        {QStringLiteral("收款冲应收"), QStringLiteral("未核销收款单"), QStringLiteral("SKD1"),
         QStringLiteral("未核销应收款单"), QStringLiteral("YSKD1")},
        {QStringLiteral("应收冲应付"), QStringLiteral("未核销应收款单"), QStringLiteral("YSKD1"),
         QStringLiteral("未核销应付款单"), QStringLiteral("YFKD1")},
    };
    return all;
}

const CWriteOffService::Type *CWriteOffService::typeNamed(const QString &name)
{
    for (const Type &t : types()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

CResult CWriteOffService::partnerCode(const QString &text, QString *code)
{
    if (code) {
        code->clear();
    }
    const QString n = text.trimmed();
    // no stored code or name holds a NUL (the database keeps none), so such a text names no partner
    if (n.isEmpty() || n.contains(QChar(0))) {
        return CResult::refused(QString::fromUtf8(kBadPartner), kPartnerField);
    }
    return CResult::guarded([&]() {
        // a code names one partner; a name that is also another partner's code means that code
        const QString found = m_db
                                  .scalar(QStringLiteral("select zwdwzd_dwbh from zwdwzd\n"
                                                         "where zwdwzd_dwbh = ? or zwdwzd_dwmc = ?\n"
                                                         "order by zwdwzd_dwbh = ? desc, zwdwzd_dwbh\n"
                                                         "limit 1"),
                                          {n, n, n}, QStringLiteral("reading the partner"))
                                  .toString()
                                  .trimmed();
        if (found.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kUnknownPartner).arg(typedPartner(n)), kPartnerField);
        }
        if (code) {
            *code = found;
        }
        return CResult::done();
    });
}

CSqlStatement CWriteOffService::openItems(const QString &form, const QString &table, const QString &partner)
{
    const QString t = moneyTable(table);
    if (t.isEmpty()) {
        return {};
    }
    CStatementBuilder builder(m_db, {});
    const QString list = builder.selectList(form, QStringLiteral("and 表头=1"), true, false);
    const QString id = CSqlQuote::identifier(t);
    return {QStringLiteral("select %1\n"
                           "from %2 %3\n"
                           "where %2.%2_whxje <> 0 and %2.%2_dwbh = ? and %2.%2_shbz <> 0\n"
                           "order by %2.%2_ywrq, %2.%2_lsbh")
                .arg(list, id, builder.lookupJoins(form)),
            {partner}};
}

CSqlStatement CWriteOffService::recorded(const QString &partner)
{
    CStatementBuilder builder(m_db, {});
    const QString list = builder.selectList(kListForm, QStringLiteral("and 表头=1"), true, false);
    return {QStringLiteral("select %1\n"
                           "from %2\n"
                           "where wlhxd1_dwbh = ?\n"
                           "order by wlhxd1_lsbh, wlhxd2_groupno, wlhxd2_id")
                .arg(list, builder.joinSelect(kListForm)),
            {partner}};
}

CResult CWriteOffService::writeOff(const QString &type, const QString &partner, const QString &date,
                                   const QList<Entry> &group1, const QList<Entry> &group2, int *serial)
{
    if (serial) {
        *serial = 0;
    }
    const Type *t = typeNamed(type);
    if (!t) {
        return CResult::refused(QString::fromUtf8(kNoType), kTypeField);
    }
    const QString code = partner.trimmed();
    if (code.isEmpty() || code.contains(QChar(0))) {
        return CResult::refused(QString::fromUtf8(kBadPartner), kPartnerField);
    }
    QString day = date;
    day.remove(QLatin1Char('.'));
    day = day.trimmed();
    if (day.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNoDate), kDateField);
    }
    const QString table1 = moneyTable(t->table1);
    const QString table2 = moneyTable(t->table2);

    // what the user typed, as it will be stored
    QList<Parsed> parsed[2];
    const QList<Entry> *groups[2] = {&group1, &group2};
    CDecimal totals[2];
    CResult badAmount = CResult::done(); // told after the refusals that come before it
    for (int g = 0; g < 2; ++g) {
        for (const Entry &e : *groups[g]) {
            Parsed p;
            p.row = e.row;
            p.serial = e.serial;
            const QString text = e.amount.trimmed();
            if (!text.isEmpty()) {
                bool ok = false;
                p.amount = CDecimal::fromString(text, &ok);
                if (!ok && badAmount.ok) {
                    badAmount = CResult::refused(QString::fromUtf8(kBadAmount).arg(e.row), rowField(g + 1, e.row));
                }
                p.amount = p.amount.rounded(2);
            }
            totals[g] += p.amount;
            parsed[g] << p;
        }
    }

    try {
        if (!m_db
                 .scalar(QStringLiteral("select exists(select 1 from zwdwzd where zwdwzd_dwbh = ?)"), {code},
                         QStringLiteral("reading the partner"))
                 .toBool()) {
            return CResult::refused(QString::fromUtf8(kUnknownPartner).arg(typedPartner(code)), kPartnerField);
        }
        // the period again under the lock below; here it only keeps the order of the refusals
        CResult period = CWriteOffPeriod::check(m_db, day, CWriteOffPeriod::Action::WriteOff, false);
        if (!period.ok) {
            if (!period.failure) {
                period.field = kDateField;
            }
            return period;
        }
        if (parsed[0].isEmpty() || parsed[1].isEmpty()) {
            return CResult::refused(QString::fromUtf8(kNoRows));
        }
        if (!badAmount.ok) {
            return badAmount;
        }
        // a row of 0 settles nothing and takes no part: it is neither checked, locked nor recorded,
        // so it never marks its document as written off
        for (QList<Parsed> &rows : parsed) {
            rows.removeIf([](const Parsed &p) { return p.amount.isZero(); });
        }
        if (parsed[0].isEmpty() && parsed[1].isEmpty()) {
            return CResult::refused(QString::fromUtf8(kNoRows));
        }
        const QString tables[2] = {table1, table2};
        for (int g = 0; g < 2; ++g) {
            const CResult r = checkGroup(g + 1, parsed[g], readDocuments(m_db, tables[g], serialsOf(parsed[g]), false),
                                         code, false);
            if (!r.ok) {
                return r;
            }
        }
        if (totals[0] != totals[1]) {
            return CResult::refused(QString::fromUtf8(kTotalsDiffer));
        }
        // each side settles something against the other: entries that cancel out within one
        // group against nothing in the other settle nothing
        if (parsed[0].isEmpty() || parsed[1].isEmpty()) {
            return CResult::refused(QString::fromUtf8(kNoRows));
        }

        CDbTransaction tx(m_db);
        // the period first, as every writer a period close waits for takes it
        COpenPeriod::lockPeriod(m_db);
        // one write-off at a time takes its serial; it keeps the lock until it commits
        m_db.lockKeys({CDbLockKey{CDbLockKey::HeaderSerial, kHeader}}, QStringLiteral("numbering"));
        period = CWriteOffPeriod::check(m_db, day, CWriteOffPeriod::Action::WriteOff, true);
        if (!period.ok) {
            if (!period.failure) {
                period.field = kDateField;
            }
            return period;
        }
        // the documents in one fixed order (table, then serial), as every write-off and cancel takes them
        QHash<int, Document> locked[2];
        const int first = table1 < table2 ? 0 : 1;
        for (int g : {first, 1 - first}) {
            locked[g] = readDocuments(m_db, tables[g], serialsOf(parsed[g]), true);
        }
        for (int g = 0; g < 2; ++g) {
            const CResult r = checkGroup(g + 1, parsed[g], locked[g], code, true);
            if (!r.ok) {
                return r;
            }
        }

        const int next = m_db
                             .scalar(QStringLiteral("select coalesce(max(wlhxd1_lsbh), 0) + 1 from wlhxd1"), {},
                                     QStringLiteral("numbering"))
                             .toInt();
        m_db.execute(QStringLiteral("insert into wlhxd1 (wlhxd1_lsbh, wlhxd1_hxlx, wlhxd1_dwbh, wlhxd1_hxrq)\n"
                                    "values (?, ?, ?, ?)"),
                     {next, t->name, code, day}, QStringLiteral("writing the write-off"));
        for (int g = 0; g < 2; ++g) {
            QStringList amounts;
            for (const Parsed &p : std::as_const(parsed[g])) {
                amounts << p.amount.toString(2);
            }
            // date, number and type come from the locked documents, in the order the grid listed them
            const QString id = CSqlQuote::identifier(tables[g]);
            m_db.execute(QStringLiteral("insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_ywrq, wlhxd2_sjdh,\n"
                                        "                    wlhxd2_dwbh, wlhxd2_pjlsbh, wlhxd2_pjlx, wlhxd2_bchxje)\n"
                                        "select ?::int, ?::smallint, t.%1_ywrq, t.%1_sjdh, t.%1_dwbh, t.%1_lsbh,\n"
                                        "       t.%1_pjlx, e.v\n"
                                        "from unnest(?::int[], ?::numeric[]) with ordinality as e(k, v, n)\n"
                                        "join %1 t on t.%1_lsbh = e.k\n"
                                        "order by e.n")
                             .arg(id),
                         {next, g + 1, CDatabase::intArray(serialsOf(parsed[g])), CDatabase::textArray(amounts)},
                         QStringLiteral("writing the write-off lines"));
            QMap<int, QString> documents;
            for (auto it = locked[g].cbegin(); it != locked[g].cend(); ++it) {
                documents.insert(it.key(), it->type);
            }
            recompute(m_db, tables[g], documents);
        }
        tx.commit();
        if (serial) {
            *serial = next;
        }
        return CResult::done(QString::fromUtf8(kDone));
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}

CResult CWriteOffService::cancel(int serial)
{
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        COpenPeriod::lockPeriod(m_db);
        CRecordset claimed =
            m_db.query(QStringLiteral("select wlhxd1_hxrq from wlhxd1 where wlhxd1_lsbh = ? for update"), {serial},
                       QStringLiteral("claiming the write-off"));
        if (!claimed.next()) {
            return CResult::refused(QString::fromUtf8(kWriteOffGone));
        }
        // what a closed period settled stays settled, as every other change of a closed period is
        // refused; the book's row is held until the commit, so no period close slips in between
        const CResult period =
            CWriteOffPeriod::check(m_db, claimed.text(0).trimmed(), CWriteOffPeriod::Action::Cancel, true);
        if (!period.ok) {
            return period;
        }
        // the header table of each type code the write-off names
        CRecordset rs =
            m_db.query(QStringLiteral("select w.wlhxd2_pjlsbh,\n"
                                      "       (select string_agg(distinct lower(trim(i.iobdzd_htable)), ',')\n"
                                      "          from iobdzd i\n"
                                      "         where i.iobdzd_bh = w.wlhxd2_pjlx and i.iobdzd_htable <> '')\n"
                                      "from (select distinct wlhxd2_pjlx, wlhxd2_pjlsbh\n"
                                      "        from wlhxd2\n"
                                      "       where wlhxd2_lsbh = ?) w"),
                       {serial}, QStringLiteral("reading the write-off lines"));
        QMap<QString, QList<int>> byTable;
        while (rs.next()) {
            const QString table = moneyTable(rs.text(1));
            if (table.isEmpty()) {
                return CResult::refused(QString::fromUtf8(kUnknownDocumentType));
            }
            byTable[table] << rs.value(0).toInt();
        }
        QMap<QString, QMap<int, QString>> documents;
        for (const QString &table : moneyTables()) {
            if (!byTable.contains(table)) {
                continue;
            }
            // a document gone meanwhile is not there to lock, nor to recompute
            const QHash<int, Document> docs = readDocuments(m_db, table, byTable.value(table), true);
            for (auto it = docs.cbegin(); it != docs.cend(); ++it) {
                documents[table].insert(it.key(), it->type);
            }
        }
        // the lines go with their header, so the recomputation sums only the write-offs that remain
        m_db.execute(QStringLiteral("delete from wlhxd1 where wlhxd1_lsbh = ?"), {serial},
                     QStringLiteral("deleting the write-off"));
        for (auto it = documents.cbegin(); it != documents.cend(); ++it) {
            recompute(m_db, it.key(), it.value());
        }
        tx.commit();
        return CResult::done(QString::fromUtf8(kCancelled));
    });
}
