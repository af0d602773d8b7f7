#include "CInvoiceSettlement.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CDbRetry.h"
#include "CDbTransaction.h"
#include "COpenPeriod.h"
#include "CRecordset.h"
#include "CRemainderMerge.h"
#include "CStockBalanceLock.h"

#include <QSet>

#include <algorithm>

namespace {
const char *const kAudited = "该单已审核,操作被取消!";
const char *const kNoLines = "分录不能为空!";
const char *const kStalePurchase = "该发票参照的数据已失效,请重做发票!";
const char *const kStaleSales = "该发票参照的数据已失效,请重新制单!";
const char *const kOverPurchase = "采购发票数量不能超出入库单数量";
const char *const kUnequalOutsourcing = "发票和回收单数量必须一致!";
const char *const kWholeOutsourcing = "委外发票参照委外回单时必须整单参照!";
const char *const kOverSales = "发票数量不能超出出库单数量";
const char *const kUnknownType = "存在不可识别的业务类型!";
const char *const kGone = "当前指向的单据已不存在!";
const char *const kNotAudited = "该单已处于未审核状态,不需取消审核!";
const char *const kRemainderMatched = "收缩合并单据时发生错误...暂估单 %1 已被其他发票勾稽!";
const char *const kRemainderUnaudited = "收缩合并单据时发生错误...暂估单 %1 未审核!";
const char *const kPayableWrittenOff = "该发票对应的【应付款单】已参与核销,不能取消审核!";
const char *const kReceivableWrittenOff = "该发票对应的【应收款单】已参与核销,不能取消审核!";
const char *const kRemainderNumberTooLong = "%1 %2 的单据号太长:部分开票要拆出的余量单 %3 超过了单据号允许的长度"
                                            "(最长 %4 个字符),发票不能审核。请将 %2 全数开票,或先改短它的单据号。";
const char *const kAdjustmentNumberTooLong = "%1 %2 的单据号太长:要生成的金额调整单 %3 超过了单据号允许的长度"
                                             "(最长 %4 个字符),发票不能审核。请先改短 %2 的单据号。";

const QString kDateField = QStringLiteral("YWRQ");
const QString kAdjustmentType = QStringLiteral("A6");
} // namespace

CInvoiceSettlement::CInvoiceSettlement(CDatabase &db, const QString &formName, const QString &userName)
    : m_db(db)
    , m_formName(formName)
    , m_userName(userName)
    , m_copy(db)
{
    if (formName == QStringLiteral("采购发票") || formName == QStringLiteral("委外发票")) {
        m_kind = formName == QStringLiteral("采购发票") ? Kind::Purchase : Kind::Outsourcing;
        m_known = true;
        m_head = QStringLiteral("cgfp1");
        m_line = QStringLiteral("cgfp2");
        m_stockHead = QStringLiteral("kcrkd1");
        m_stockLine = QStringLiteral("kcrkd2");
        m_moneyHead = QStringLiteral("yfkd1");
        m_qty = QStringLiteral("sssl");
        m_auxQty = QStringLiteral("fsssl");
        m_sourceForm = m_kind == Kind::Purchase ? QStringLiteral("采购入库单") : QStringLiteral("委外回收单");
        m_moneyForm = QStringLiteral("应付款单");
    } else if (formName == QStringLiteral("销售发票")) {
        m_kind = Kind::Sales;
        m_known = true;
        m_head = QStringLiteral("xsfp1");
        m_line = QStringLiteral("xsfp2");
        m_stockHead = QStringLiteral("kcckd1");
        m_stockLine = QStringLiteral("kcckd2");
        m_moneyHead = QStringLiteral("yskd1");
        m_qty = QStringLiteral("sfsl");
        m_auxQty = QStringLiteral("fsfsl");
        m_pricePrefix = QStringLiteral("xs");
        m_sourceForm = QStringLiteral("销售出库单");
        m_moneyForm = QStringLiteral("应收款单");
    }
}

QString CInvoiceSettlement::h(const char *field) const
{
    return m_head + QLatin1Char('_') + QLatin1String(field);
}

QString CInvoiceSettlement::l(const char *field) const
{
    return m_line + QLatin1Char('_') + QLatin1String(field);
}

QString CInvoiceSettlement::sh(const char *field) const
{
    return m_stockHead + QLatin1Char('_') + QLatin1String(field);
}

QString CInvoiceSettlement::sl(const char *field) const
{
    return m_stockLine + QLatin1Char('_') + QLatin1String(field);
}

QString CInvoiceSettlement::typeCode(const QString &formName)
{
    return m_db
        .scalar(QStringLiteral("select iobdzd_bh from iobdzd where iobdzd_mc = ?"), {formName},
                QStringLiteral("reading the document type"))
        .toString()
        .trimmed();
}

CInvoiceSettlement::Invoice CInvoiceSettlement::readInvoice(int serial)
{
    Invoice inv;
    CRecordset rs = m_db.query(QStringLiteral("select coalesce(%1, ''), %2, %3, %4, %5\n"
                                              "from %6\n"
                                              "where %7 = ?")
                                   .arg(h("sjdh"), h("ywrq"), h("dwbh"), h("zdr"), h("shbz"), m_head, h("lsbh")),
                               {serial}, QStringLiteral("reading the invoice"));
    if (rs.next()) {
        inv.exists = true;
        inv.number = rs.text(0);
        inv.date = rs.text(1).trimmed();
        inv.partner = rs.text(2);
        inv.maker = rs.text(3);
        inv.audited = rs.value(4).toInt() != 0;
    }
    return inv;
}

// In serial order, which fixes the serials of the documents the audit makes.
QList<int> CInvoiceSettlement::referencedDocuments(int serial)
{
    QList<int> out;
    CRecordset rs = m_db.query(QStringLiteral("select distinct %1\n"
                                              "from %2\n"
                                              "where %3 = ? and %1 is not null\n"
                                              "order by 1")
                                   .arg(l("czlsbh"), m_line, l("lsbh")),
                               {serial}, QStringLiteral("reading the referenced documents"));
    while (rs.next()) {
        out << rs.value(0).toInt();
    }
    return out;
}

// Always in serial order, so that two settlements touching the same documents wait instead of
// deadlocking.
void CInvoiceSettlement::lockDocuments(const QList<int> &serials)
{
    if (serials.isEmpty()) {
        return;
    }
    QStringList texts;
    for (int s : serials) {
        texts << QString::number(s);
    }
    m_db.query(QStringLiteral("select %1\n"
                              "from %2\n"
                              "where %1 = any(?::int[])\n"
                              "order by %1\n"
                              "for update")
                   .arg(sh("lsbh"), m_stockHead),
               {CDatabase::textArray(texts)}, QStringLiteral("locking the stock documents"));
}

// The stock saves take their serials under the same lock, so none is shared.
QList<int> CInvoiceSettlement::takeStockSerials(int count)
{
    QList<int> out;
    if (count <= 0) {
        return out;
    }
    // the steps may also run one by one, each in a transaction of its caller: the count starts
    // again, under the lock, in every new transaction
    const qint64 transaction =
        m_db.scalar(QStringLiteral("select txid_current()"), {}, QStringLiteral("numbering")).toLongLong();
    if (m_lastStockSerial < 0 || transaction != m_serialTransaction) {
        m_db.lockKeys({CDbLockKey{CDbLockKey::HeaderSerial, m_stockHead}}, QStringLiteral("numbering"));
        m_lastStockSerial =
            m_db.scalar(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(sh("lsbh"), m_stockHead), {},
                        QStringLiteral("numbering"))
                .toInt();
        m_serialTransaction = transaction;
    }
    for (int i = 0; i < count; ++i) {
        out << ++m_lastStockSerial;
    }
    return out;
}

int CInvoiceSettlement::priceDecimals()
{
    const QVariant v = m_db.scalar(QStringLiteral("select lsztxx_djjd from lsztxx where lsztxx_bh = '01'"), {},
                                   QStringLiteral("reading the price decimals"));
    return v.isValid() && !v.isNull() ? v.toInt() : 4;
}

// open: whether the date lies in the open period. Only a failure (the read itself) is returned
// as not ok: a date outside the period is an answer, not an error.
CResult CInvoiceSettlement::inOpenPeriod(const QString &date, bool *open)
{
    const CResult r = COpenPeriod::checkLocked(m_db, date);
    if (r.failure) {
        return r;
    }
    *open = r.ok;
    return CResult::done();
}

// insert into table (columns) select k.column or its override ... from; the source rows are
// aliased "k".
int CInvoiceSettlement::copyRows(const QString &table, const QHash<QString, Override> &overrides, const QString &from,
                                 const QVariantList &fromValues, const QString &step)
{
    return m_copy.copy(table, overrides, from, fromValues, step);
}

// ---------------------------------------------------------------- audit

CResult CInvoiceSettlement::CheckReferences(int serial)
{
    const Invoice inv = readInvoice(serial);
    const QString sourceType = typeCode(m_sourceForm);
    const int stale =
        m_db.scalar(QStringLiteral("select count(*)\n"
                                   "from %1 f\n"
                                   "where f.%2 = ?\n"
                                   "  and not exists (select 1\n"
                                   "                    from %3 k join %4 d on d.%5 = k.%6\n"
                                   "                   where k.%6 = f.%7 and k.%8 = f.%9\n"
                                   "                     and d.%10 <> 0 and d.%11 = 0\n"
                                   "                     and d.%12 = ? and d.%13 = ?\n"
                                   "                     and k.%14 = f.%15 and k.%16 = f.%17 and k.%18 = f.%19)")
                        .arg(m_line, l("lsbh"), m_stockLine, m_stockHead, sh("lsbh"), sl("lsbh"), l("czlsbh"),
                             sl("flh"), l("czflh"))
                        .arg(sh("shbz"), sh("gjbz"), sh("pjlx"), sh("dwbh"), sl("wlbh"), l("wlbh"), sl("mbbh"),
                             l("mbbh"), sl("pch"))
                        .arg(l("pch")),
                    {serial, sourceType, inv.partner}, QStringLiteral("checking the references"))
            .toInt();
    if (stale > 0) {
        return CResult::refused(QString::fromUtf8(m_kind == Kind::Sales ? kStaleSales : kStalePurchase));
    }
    return CResult::done();
}

CResult CInvoiceSettlement::CheckQuantities(int serial)
{
    const QString q = QStringLiteral("coalesce(k.%1, 0)").arg(sl(qPrintable(m_qty)));
    const QString fq = QStringLiteral("coalesce(k.%1, 0)").arg(sl(qPrintable(m_auxQty)));
    QString bad;
    if (m_kind == Kind::Outsourcing) {
        bad = QStringLiteral("a.q <> %1 or a.fq <> %2").arg(q, fq);
    } else {
        // the source's sign or nothing, and no more than the source: red lines alike
        const auto fits = [](const QString &x, const QString &src) {
            return QStringLiteral("((%1 = 0 or sign(%1) = sign(%2)) and abs(%1) <= abs(%2))").arg(x, src);
        };
        bad = QStringLiteral("not (%1 and %2)").arg(fits(QStringLiteral("a.q"), q), fits(QStringLiteral("a.fq"), fq));
    }
    const int over = m_db.scalar(QStringLiteral("select count(*)\n"
                                                "from (select %1 as s, %2 as flh, sum(coalesce(%3, 0)) as q,\n"
                                                "             sum(coalesce(%4, 0)) as fq\n"
                                                "        from %5 where %6 = ? group by 1, 2) a\n"
                                                "join %7 k on k.%8 = a.s and k.%9 = a.flh\n"
                                                "where %10")
                                     .arg(l("czlsbh"), l("czflh"), l(qPrintable(m_qty)), l(qPrintable(m_auxQty)),
                                          m_line, l("lsbh"), m_stockLine, sl("lsbh"), sl("flh"))
                                     .arg(bad),
                                 {serial}, QStringLiteral("checking the quantities"))
                         .toInt();
    if (over > 0) {
        switch (m_kind) {
        case Kind::Purchase:
            return CResult::refused(QString::fromUtf8(kOverPurchase));
        case Kind::Outsourcing:
            return CResult::refused(QString::fromUtf8(kUnequalOutsourcing));
        case Kind::Sales:
            return CResult::refused(QString::fromUtf8(kOverSales));
        }
    }
    if (m_kind == Kind::Outsourcing) {
        const int left =
            m_db.scalar(QStringLiteral("select count(*)\n"
                                       "from %1 k\n"
                                       "where k.%2 in (select %3 from %4 where %5 = ?)\n"
                                       "  and not exists (select 1 from %4 f\n"
                                       "                   where f.%5 = ? and f.%3 = k.%2 and f.%6 = k.%7)")
                            .arg(m_stockLine, sl("lsbh"), l("czlsbh"), m_line, l("lsbh"), l("czflh"), sl("flh")),
                        {serial, serial}, QStringLiteral("checking whole documents"))
                .toInt();
        if (left > 0) {
            return CResult::refused(QString::fromUtf8(kWholeOutsourcing));
        }
    }
    return CResult::done();
}

// This invoice's lines on the documents, summed per referenced line (values: invoice, documents).
// dj/hsdj: the price of a single line; qdj/qhsdj: the sums of quantity times price.
QString CInvoiceSettlement::invoicedLines() const
{
    const QString p = m_pricePrefix;
    return QStringLiteral("(select f.%11 as doc, f.%1 as flh, count(*) as n,\n"
                          "        sum(coalesce(f.%2, 0)) as q, sum(coalesce(f.%3, 0)) as fq,\n"
                          "        sum(coalesce(f.%4, 0)) as je, sum(coalesce(f.%5, 0)) as hsje,\n"
                          "        sum(coalesce(f.%2, 0) * coalesce(f.%6, 0)) as qdj,\n"
                          "        sum(coalesce(f.%2, 0) * coalesce(f.%7, 0)) as qhsdj,\n"
                          "        min(f.%6) as dj, min(f.%7) as hsdj\n"
                          "   from %8 f\n"
                          "  where f.%9 = ? and f.%10 = any(?::int[])\n"
                          "  group by 1, 2)")
        .arg(l("czflh"), l(qPrintable(m_qty)), l(qPrintable(m_auxQty)),
             m_line + QLatin1Char('_') + p + QStringLiteral("je"),
             m_line + QLatin1Char('_') + p + QStringLiteral("hsje"),
             m_line + QLatin1Char('_') + p + QStringLiteral("dj"),
             m_line + QLatin1Char('_') + p + QStringLiteral("hsdj"), m_line, l("lsbh"))
        .arg(l("czlsbh"), l("czlsbh"));
}

// The header amounts: the lines' amount with tax (sales: the sales amount with tax), rounded; a
// document without lines keeps its amount.
void CInvoiceSettlement::totalDocuments(const QList<int> &documents)
{
    if (documents.isEmpty()) {
        return;
    }
    const QString amount = m_kind == Kind::Sales ? sl("xshsje") : sl("hsje");
    m_db.execute(QStringLiteral("update %1 set %2 = s.je\n"
                                "from (select %5 as doc, round(sum(%3), 2) as je from %4\n"
                                "       where %5 = any(?::int[]) group by 1) s\n"
                                "where %6 = s.doc and s.je is not null")
                     .arg(m_stockHead, sh("je"), amount, m_stockLine, sl("lsbh"), sh("lsbh")),
                 {CDatabase::intArray(documents)}, QStringLiteral("totalling the stock documents"));
}

// What the audit does with each referenced document, in serial order: its number and date, whether
// it lies in the open period, and the serials (one per document, a closed-period purchase receipt
// two, an outsourcing return of a closed period one) it takes whether or not they are used.
QList<CInvoiceSettlement::Plan> CInvoiceSettlement::planDocuments(const QList<int> &documents)
{
    QList<Plan> plans;
    CRecordset rs = m_db.query(QStringLiteral("select %1, coalesce(%2, ''), %3 from %4\n"
                                              "where %1 = any(?::int[])\n"
                                              "order by %1")
                                   .arg(sh("lsbh"), sh("sjdh"), sh("ywrq"), m_stockHead),
                               {CDatabase::intArray(documents)}, QStringLiteral("reading the stock documents"));
    while (rs.next()) {
        Plan p;
        p.document = rs.value(0).toInt();
        p.number = rs.text(1);
        p.date = rs.text(2).trimmed();
        plans << p;
    }
    QHash<QString, bool> openByDate;
    int serialsNeeded = 0;
    for (Plan &p : plans) {
        if (m_kind != Kind::Sales) {
            auto it = openByDate.constFind(p.date);
            if (it == openByDate.cend()) {
                bool open = false;
                const CResult r = inOpenPeriod(p.date, &open);
                if (!r.ok) {
                    throw CDbError(r.message, {}, QStringLiteral("checking the period"));
                }
                it = openByDate.insert(p.date, open);
            }
            p.open = *it;
        }
        switch (m_kind) {
        case Kind::Purchase:
            serialsNeeded += p.open ? 1 : 2;
            break;
        case Kind::Outsourcing:
            serialsNeeded += p.open ? 0 : 1;
            break;
        case Kind::Sales:
            serialsNeeded += 1;
            break;
        }
    }
    const QList<int> serials = takeStockSerials(serialsNeeded);
    int next = 0;
    for (Plan &p : plans) {
        if (m_kind != Kind::Outsourcing) {
            p.remainder = serials.at(next++);
        }
        if (m_kind != Kind::Sales && !p.open) {
            p.adjustment = serials.at(next++);
        }
    }
    return plans;
}

// The numbers of the new documents: the document's number and the mark, the mark repeated while
// that number is taken (by a stored document or one made earlier in this audit). A number the
// column cannot hold is refused here, naming the document it comes from and why, before the new
// document is written (the audit's rollback takes back whatever came before it).
CResult CInvoiceSettlement::numberDocuments(QList<Plan *> &plans, const QString &mark, QString Plan::*target)
{
    if (plans.isEmpty()) {
        return CResult::done();
    }
    QStringList candidates;
    for (const Plan *p : plans) {
        QString n = p->number;
        for (int i = 0; i < 3; ++i) {
            n += mark;
            candidates << n;
        }
    }
    QSet<QString> taken;
    CRecordset rs =
        m_db.query(QStringLiteral("select %1 from %2 where %1 = any(?::text[])").arg(sh("sjdh"), m_stockHead),
                   {CDatabase::textArray(candidates)}, QStringLiteral("numbering"));
    while (rs.next()) {
        taken.insert(rs.text(0));
    }
    const QSet<QString> asked(candidates.cbegin(), candidates.cend());
    const QString exists = QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(m_stockHead, sh("sjdh"));
    for (Plan *p : plans) {
        QString n = p->number + mark;
        while (taken.contains(n) ||
               (!asked.contains(n) && m_db.scalar(exists, {n}, QStringLiteral("numbering")).toBool())) {
            n += mark;
        }
        taken.insert(n);
        p->*target = n;
    }
    // the number column's length as declared (varchar(n) keeps n + 4; no length, -1)
    const int longest = m_db
                            .scalar(QStringLiteral("select greatest(atttypmod - 4, 0) from pg_attribute\n"
                                                   "where attrelid = ?::regclass and attname = ?"),
                                    {m_stockHead, sh("sjdh")}, QStringLiteral("numbering"))
                            .toInt();
    for (const Plan *p : plans) {
        const QString &n = p->*target;
        if (longest > 0 && n.toUcs4().size() > longest) {
            const char *text = target == &Plan::remainderNumber ? kRemainderNumberTooLong : kAdjustmentNumberTooLong;
            return CResult::refused(QString::fromUtf8(text).arg(m_sourceForm, p->number, n).arg(longest));
        }
    }
    return CResult::done();
}

// The plans as a row source "p" (doc, rem, adj, remno, adjno) for the statements below, with its
// values.
QString CInvoiceSettlement::planSource(const QList<Plan *> &plans, QVariantList *values)
{
    QList<int> docs, rems, adjs;
    QStringList remNos, adjNos;
    for (const Plan *p : plans) {
        docs << p->document;
        rems << p->remainder;
        adjs << p->adjustment;
        remNos << p->remainderNumber;
        adjNos << p->adjustmentNumber;
    }
    *values << CDatabase::intArray(docs) << CDatabase::intArray(rems) << CDatabase::intArray(adjs)
            << CDatabase::textArray(remNos) << CDatabase::textArray(adjNos);
    return QStringLiteral(
        "unnest(?::int[], ?::int[], ?::int[], ?::text[], ?::text[]) as p(doc, rem, adj, remno, adjno)");
}

// The documents among plans for which the condition holds on some line (k: the stock line, a:
// this invoice's lines on it, joined as join says).
QList<CInvoiceSettlement::Plan *> CInvoiceSettlement::documentsWhere(const QList<Plan *> &plans, const QString &join,
                                                                     const QString &condition, int serial)
{
    QList<Plan *> out;
    if (plans.isEmpty()) {
        return out;
    }
    QList<int> docs;
    for (const Plan *p : plans) {
        docs << p->document;
    }
    QSet<int> hit;
    CRecordset rs = m_db.query(QStringLiteral("select distinct k.%1\n"
                                              "from %2 k %3 join %4 a on a.doc = k.%1 and a.flh = k.%5\n"
                                              "where k.%1 = any(?::int[]) and %6")
                                   .arg(sl("lsbh"), m_stockLine, join, invoicedLines(), sl("flh"), condition),
                               {serial, CDatabase::intArray(docs), CDatabase::intArray(docs)},
                               QStringLiteral("reading the stock lines"));
    while (rs.next()) {
        hit.insert(rs.value(0).toInt());
    }
    for (Plan *p : plans) {
        if (hit.contains(p->document)) {
            out << p;
        }
    }
    return out;
}

// The remainders: the documents less what this invoice takes, at their own prices. The lines stay
// in their documents until closeDocuments drops what the invoice does not reference.
CResult CInvoiceSettlement::writeRemainders(int serial, const QList<Plan *> &plans, const Invoice &inv)
{
    const bool sales = m_kind == Kind::Sales;
    const QString q = sl(qPrintable(m_qty));
    const QString fq = sl(qPrintable(m_auxQty));
    const QString left = QStringLiteral("coalesce(k.%1, 0) - coalesce(a.q, 0)").arg(q);
    const QString leftAux = QStringLiteral("coalesce(k.%1, 0) - coalesce(a.fq, 0)").arg(fq);
    QList<Plan *> split = documentsWhere(plans, QStringLiteral("left"),
                                         QStringLiteral("(%1 <> 0 or %2 <> 0)").arg(left, leftAux), serial);
    if (split.isEmpty()) {
        return CResult::done();
    }
    const CResult numbered = numberDocuments(split, QStringLiteral("C"), &Plan::remainderNumber);
    if (!numbered.ok) {
        return numbered;
    }
    QList<int> rems;
    for (const Plan *p : split) {
        rems << p->remainder;
    }

    QVariantList values;
    const QString source = planSource(split, &values);
    QHash<QString, Override> head;
    head.insert(sh("lsbh"), {QStringLiteral("p.rem"), {}});
    head.insert(sh("sjdh"), {QStringLiteral("p.remno"), {}});
    head.insert(sh("lybh"), {QStringLiteral("p.doc"), {}});
    head.insert(sh("gjbz"), {QStringLiteral("0"), {}});
    head.insert(sh("fph"), {QStringLiteral("''"), {}});
    head.insert(sh("gjrq"), {QStringLiteral("''"), {}});
    if (sales) {
        head.insert(sh("ywrq"), {QStringLiteral("?"), {inv.date}});
        head.insert(sh("zy"),
                    {QStringLiteral("'自动拆分' || coalesce(k.%1, '') || '生成蓝字销售出库单'").arg(sh("sjdh")), {}});
    } else {
        QList<int> closed;
        for (const Plan *p : split) {
            if (!p->open) {
                closed << p->document;
            }
        }
        // a remainder of a closed period is the machine's
        head.insert(sh("jzbz"),
                    {QStringLiteral("case when p.doc = any(?::int[]) then 1 else 0 end"),
                     {CDatabase::intArray(closed)}});
        head.insert(sh("zy"),
                    {QStringLiteral("'自动拆分' || coalesce(k.%1, '') || '生成蓝字暂估价入库单'").arg(sh("sjdh")), {}});
    }
    copyRows(m_stockHead, head,
             QStringLiteral("from %1 k join %2 on p.doc = k.%3").arg(m_stockHead, source, sh("lsbh")), values,
             QStringLiteral("writing the remainders"));

    // A line with something left moves to the remainder under its own key, at the document's
    // prices: both documents stay in entry order (the forms show lines by key), no stock moves, and
    // the unaudit moves the line back. A line invoiced in part leaves its rest there; the document
    // gets a new line of what is invoiced, written in entry order after its invoiced lines before it
    // (those after it are written again behind it).
    QList<int> docs;
    for (const Plan *p : split) {
        docs << p->document;
    }
    const QString invoiced =
        QStringLiteral("join %1 a on a.doc = k0.%2 and a.flh = k0.%3").arg(invoicedLines(), sl("lsbh"), sl("flh"));
    // The invoiced part of a line is worth its quantity at the line's price, and a line whose whole
    // quantity is invoiced keeps its own amount: it is not worth a cent more or less for being taken
    // by an invoice, however its price rounds. What is left is the line's amount less that part, so
    // the two add up to the line to the cent and the unaudit adds them together again. (A receipt
    // of the open period then takes the invoice's amounts.)
    const QStringList amountColumns = m_kind == Kind::Sales
        ? QStringList{QStringLiteral("xsje"), QStringLiteral("xshsje"), QStringLiteral("je")}
        : QStringList{QStringLiteral("je"), QStringLiteral("hsje")};
    const auto priceOf = [](const QString &amount) {
        return QString(amount).replace(QStringLiteral("je"), QStringLiteral("dj"));
    };
    QHash<QString, Override> rewritten;
    rewritten.insert(q, {QStringLiteral("k.qv_q"), {}});
    rewritten.insert(fq, {QStringLiteral("k.qv_fq"), {}});
    for (const QString &c : amountColumns) {
        const QString column = m_stockLine + QLatin1Char('_') + c;
        rewritten.insert(column, {QStringLiteral("case when k.qv_whole then k.%1\n"
                                                 "     else round(k.qv_q * coalesce(k.%2, 0), 2) end")
                                      .arg(column, m_stockLine + QLatin1Char('_') + priceOf(c)),
                                  {}});
    }
    copyRows(m_stockLine, rewritten,
             QStringLiteral(
                 "from (select k0.*, a.q as qv_q, a.fq as qv_fq, %2 = 0 as qv_whole,\n"
                 "             min(k0.%1) filter (where %2 <> 0 or %3 <> 0) over (partition by k0.%4) as qv_from\n"
                 "        from %5 k0 %6\n"
                 "       where k0.%4 = any(?::int[])) k\n"
                 "where k.%1 >= k.qv_from\n"
                 "order by k.%4, k.%1")
                 .arg(sl("flh"), QString(left).replace(QStringLiteral("k."), QStringLiteral("k0.")),
                      QString(leftAux).replace(QStringLiteral("k."), QStringLiteral("k0.")), sl("lsbh"), m_stockLine,
                      invoiced),
             {serial, CDatabase::intArray(docs), CDatabase::intArray(docs)}, QStringLiteral("writing the remainders"));
    QStringList leftAmounts;
    for (const QString &c : amountColumns) {
        leftAmounts << QStringLiteral("%1 = case when %3 = 0 then 0\n"
                                      "     else coalesce(k.%1, 0) - round(coalesce(a.q, 0) * coalesce(k.%2, 0), 2) end")
                           .arg(m_stockLine + QLatin1Char('_') + c, m_stockLine + QLatin1Char('_') + priceOf(c), left);
    }
    const QString amounts = leftAmounts.join(QStringLiteral(", "));
    // The lines move whole first, their serial alone changing, which moves no stock: the stock
    // balance sees documents that count alike and looks at no line. The few invoiced in part then
    // keep what is left (the new lines hold what is invoiced: nothing is left on them).
    const auto fromMoved = [](QString expr) { return expr.replace(QStringLiteral("a."), QStringLiteral("m.")); };
    m_db.execute(QStringLiteral("update %1 k\n"
                                "set %2 = m.rem\n"
                                "from (select k0.%3 as id, p.rem\n"
                                "        from %1 k0 join unnest(?::int[], ?::int[]) as p (doc, rem) on p.doc = k0.%2\n"
                                "        left %4\n"
                                "       where %5 <> 0 or %6 <> 0) m\n"
                                "where k.%3 = m.id")
                     .arg(m_stockLine, sl("lsbh"), sl("id"), invoiced,
                          QString(left).replace(QStringLiteral("k."), QStringLiteral("k0.")),
                          QString(leftAux).replace(QStringLiteral("k."), QStringLiteral("k0."))),
                 {CDatabase::intArray(docs), CDatabase::intArray(rems), serial, CDatabase::intArray(docs)},
                 QStringLiteral("writing the remainders"));
    m_db.execute(QStringLiteral("update %1 k\n"
                                "set %2 = %3, %4 = %5, %6\n"
                                "from (select p.rem, a.flh, a.q, a.fq\n"
                                "        from unnest(?::int[], ?::int[]) as p (doc, rem)\n"
                                "        join %7 a on a.doc = p.doc\n"
                                "       where a.q <> 0 or a.fq <> 0) m\n"
                                "where k.%8 = m.rem and k.%9 = m.flh")
                     .arg(m_stockLine, q, fromMoved(left), fq, fromMoved(leftAux), fromMoved(amounts), invoicedLines(),
                          sl("lsbh"), sl("flh")),
                 {CDatabase::intArray(docs), CDatabase::intArray(rems), serial, CDatabase::intArray(docs)},
                 QStringLiteral("writing the remainders"));
    // the document keeps the new line of each line written again
    m_db.execute(QStringLiteral("delete from %1 k\n"
                                "where k.%2 = any(?::int[])\n"
                                "  and exists (select 1 from %1 n\n"
                                "               where n.%2 = k.%2 and n.%3 = k.%3 and n.%4 > k.%4)")
                     .arg(m_stockLine, sl("lsbh"), sl("flh"), sl("id")),
                 {CDatabase::intArray(docs)}, QStringLiteral("writing the remainders"));
    totalDocuments(rems);
    return CResult::done();
}

// The adjustment receipts (A6, number and "T") of closed-period receipts whose invoiced value
// differs: quantities 0, the difference as amount, dated on the invoice, red and the machine's.
// The difference is taken between amounts already in cents: what the invoice lines say, less what
// the receipt line keeps (its own amount when taken whole, else the invoiced quantity at its own
// price; or the processing cost), so the receipt and its adjustment together are worth what was
// invoiced, to the cent.
CResult CInvoiceSettlement::writeAdjustments(int serial, const QList<Plan *> &closed, const Invoice &inv)
{
    const bool purchase = m_kind == Kind::Purchase;
    // what the receipt line keeps of an amount: all of it when the invoice takes its whole quantity
    const auto kept = [](const char *amount, const char *price) {
        return QStringLiteral("case when a.q = coalesce(k.kcrkd2_sssl, 0) then coalesce(k.kcrkd2_%1, 0)\n"
                              "     else round(a.q * coalesce(k.kcrkd2_%2, 0), 2) end")
            .arg(QLatin1String(amount), QLatin1String(price));
    };
    const QString diff = purchase ? QStringLiteral("(a.je - %1)").arg(kept("je", "dj"))
                                  : QStringLiteral("(a.je - coalesce(k.kcrkd2_jgcb, 0))");
    QList<Plan *> adjusted = documentsWhere(closed, QString(), QStringLiteral("%1 <> 0").arg(diff), serial);
    if (adjusted.isEmpty()) {
        return CResult::done();
    }
    const CResult numbered = numberDocuments(adjusted, QStringLiteral("T"), &Plan::adjustmentNumber);
    if (!numbered.ok) {
        return numbered;
    }
    QList<int> docs, adjs;
    for (const Plan *p : adjusted) {
        docs << p->document;
        adjs << p->adjustment;
    }
    QVariantList values;
    const QString source = planSource(adjusted, &values);
    QHash<QString, Override> head;
    head.insert(QStringLiteral("kcrkd1_lsbh"), {QStringLiteral("p.adj"), {}});
    head.insert(QStringLiteral("kcrkd1_sjdh"), {QStringLiteral("p.adjno"), {}});
    head.insert(QStringLiteral("kcrkd1_pjlx"), {QStringLiteral("?"), {kAdjustmentType}});
    head.insert(QStringLiteral("kcrkd1_ywrq"), {QStringLiteral("?"), {inv.date}});
    head.insert(QStringLiteral("kcrkd1_hzbz"), {QStringLiteral("1"), {}});
    head.insert(QStringLiteral("kcrkd1_jzbz"), {QStringLiteral("1"), {}});
    head.insert(QStringLiteral("kcrkd1_gjbz"), {QStringLiteral("0"), {}});
    head.insert(QStringLiteral("kcrkd1_fph"), {QStringLiteral("''"), {}});
    head.insert(QStringLiteral("kcrkd1_gjrq"), {QStringLiteral("''"), {}});
    head.insert(QStringLiteral("kcrkd1_djly"), {QStringLiteral("''"), {}});
    head.insert(QStringLiteral("kcrkd1_qcbz"), {QStringLiteral("0"), {}});
    head.insert(QStringLiteral("kcrkd1_lybh"), {QStringLiteral("p.doc"), {}});
    head.insert(QStringLiteral("kcrkd1_zy"),
                {purchase ? QStringLiteral("'勾稽' || coalesce(k.kcrkd1_sjdh, '') || '生成金额调整单'")
                          : QStringLiteral("'委外勾稽' || coalesce(k.kcrkd1_sjdh, '')"),
                 {}});
    // the override values come in column order, ahead of the source's
    copyRows(QStringLiteral("kcrkd1"), head,
             QStringLiteral("from kcrkd1 k join %1 on p.doc = k.kcrkd1_lsbh").arg(source), values,
             QStringLiteral("writing the adjustments"));

    QHash<QString, Override> lines;
    lines.insert(QStringLiteral("kcrkd2_lsbh"), {QStringLiteral("p.adj"), {}});
    lines.insert(QStringLiteral("kcrkd2_sssl"), {QStringLiteral("0"), {}});
    lines.insert(QStringLiteral("kcrkd2_fsssl"), {QStringLiteral("0"), {}});
    lines.insert(QStringLiteral("kcrkd2_je"), {diff, {}});
    if (purchase) {
        lines.insert(QStringLiteral("kcrkd2_hsje"), {QStringLiteral("(a.hsje - %1)").arg(kept("hsje", "hsdj")), {}});
    }
    QVariantList lineValues;
    const QString lineSource = planSource(adjusted, &lineValues);
    lineValues << serial << CDatabase::intArray(docs);
    copyRows(QStringLiteral("kcrkd2"), lines,
             QStringLiteral("from kcrkd2 k join %1 on p.doc = k.kcrkd2_lsbh\n"
                            "join %2 a on a.doc = k.kcrkd2_lsbh and a.flh = k.kcrkd2_flh\n"
                            "where %3 <> 0\n"
                            "order by p.adj, k.kcrkd2_flh")
                 .arg(lineSource, invoicedLines(), diff),
             lineValues, QStringLiteral("writing the adjustments"));
    m_db.execute(QStringLiteral("update kcrkd1 set kcrkd1_je = s.je\n"
                                "from (select kcrkd2_lsbh as doc, round(sum(kcrkd2_je), 2) as je from kcrkd2\n"
                                "       where kcrkd2_lsbh = any(?::int[]) group by 1) s\n"
                                "where kcrkd1_lsbh = s.doc"),
                 {CDatabase::intArray(adjs)}, QStringLiteral("totalling the adjustments"));
    return CResult::done();
}

// The documents keep only the lines this invoice references and are matched with its number and
// date; their amounts are totalled again.
void CInvoiceSettlement::closeDocuments(int serial, const QList<Plan> &plans, const Invoice &inv)
{
    QList<int> docs;
    for (const Plan &p : plans) {
        docs << p.document;
    }
    m_db.execute(QStringLiteral("delete from %1 k\n"
                                "where k.%2 = any(?::int[])\n"
                                "  and not exists (select 1 from %3 f\n"
                                "                   where f.%4 = ? and f.%5 = k.%2 and f.%6 = k.%7)")
                     .arg(m_stockLine, sl("lsbh"), m_line, l("lsbh"), l("czlsbh"), l("czflh"), sl("flh")),
                 {CDatabase::intArray(docs), serial}, QStringLiteral("reducing the documents"));
    const QString amount = m_kind == Kind::Sales ? sl("xshsje") : sl("hsje");
    m_db.execute(
        QStringLiteral("update %1 h set %2 = 1, %3 = ?, %4 = ?,\n"
                       "    %5 = coalesce((select round(sum(%6), 2) from %7 where %8 = h.%9), h.%5)\n"
                       "where h.%9 = any(?::int[])")
            .arg(m_stockHead, sh("gjbz"), sh("fph"), sh("gjrq"), sh("je"), amount, m_stockLine, sl("lsbh"), sh("lsbh")),
        {inv.number, inv.date, CDatabase::intArray(docs)}, QStringLiteral("matching the documents"));
}

// Matches the documents (stock serials) by the invoice: split, prices or adjustment, processing
// cost, matched flag, in a handful of statements for all of them.
CResult CInvoiceSettlement::matchDocuments(int serial, const QList<int> &documents)
{
    if (documents.isEmpty()) {
        return CResult::done();
    }
    const Invoice inv = readInvoice(serial);
    QList<Plan> plans = planDocuments(documents);
    QList<Plan *> all, open, closed;
    QList<int> openDocs;
    for (Plan &p : plans) {
        all << &p;
        (p.open ? open : closed) << &p;
        if (p.open) {
            openDocs << p.document;
        }
    }
    // What the audit writes of the stock balance, taken first: the lines it invoices (their split,
    // prices and adjustments) and the empty lines it drops. The lines that move whole to a remainder
    // move no stock.
    CStockBalanceLock balance(m_db);
    balance.lock(
        QStringLiteral("select l.%1, l.%2, l.%3, h.%4\n"
                       "  from %5 h join %6 l on l.%7 = h.%8\n"
                       " where h.%8 = any(?::int[])\n"
                       "   and (exists (select 1 from %9 f where f.%10 = ? and f.%11 = l.%7 and f.%12 = l.%13)\n"
                       "        or (coalesce(l.%14, 0) = 0 and coalesce(l.%15, 0) = 0))")
            .arg(sl("wlbh"), sl("mbbh"), sl("pch"), sh(m_kind == Kind::Sales ? "ckcbh" : "rkcbh"), m_stockHead,
                 m_stockLine, sl("lsbh"), sh("lsbh"), m_line)
            .arg(l("lsbh"), l("czlsbh"), l("czflh"), sl("flh"), sl(qPrintable(m_qty)), sl(qPrintable(m_auxQty))),
        {CDatabase::intArray(documents), serial});
    const QString a = invoicedLines();
    switch (m_kind) {
    case Kind::Purchase: {
        // what the lines it takes are worth now, for the unaudit to give back
        m_db.execute(QStringLiteral("insert into qv_invoiced_receipt_line (fplsbh, lsbh, flh, sssl, fsssl, dj, hsdj,\n"
                                    "                                      je, hsje)\n"
                                    "select ?, k.kcrkd2_lsbh, k.kcrkd2_flh, k.kcrkd2_sssl, k.kcrkd2_fsssl, k.kcrkd2_dj,\n"
                                    "       k.kcrkd2_hsdj, k.kcrkd2_je, k.kcrkd2_hsje\n"
                                    "from kcrkd2 k\n"
                                    "where k.kcrkd2_lsbh = any(?::int[])\n"
                                    "  and exists (select 1 from cgfp2 f\n"
                                    "               where f.cgfp2_lsbh = ? and f.cgfp2_czlsbh = k.kcrkd2_lsbh\n"
                                    "                 and f.cgfp2_czflh = k.kcrkd2_flh)\n"
                                    // rows an unaudit did not get to (a step run alone) are this audit's now
                                    "on conflict (fplsbh, lsbh, flh) do update\n"
                                    "set sssl = excluded.sssl, fsssl = excluded.fsssl, dj = excluded.dj,\n"
                                    "    hsdj = excluded.hsdj, je = excluded.je, hsje = excluded.hsje"),
                     {serial, CDatabase::intArray(documents), serial}, QStringLiteral("keeping the lines' amounts"));
        // the adjustments read the receipts' lines as they stand, before the split moves some of them
        if (!closed.isEmpty()) {
            const CResult r = writeAdjustments(serial, closed, inv);
            if (!r.ok) {
                return r;
            }
        }
        const CResult r = writeRemainders(serial, all, inv);
        if (!r.ok) {
            return r;
        }
        if (!open.isEmpty()) {
            // the receipt takes the invoice's quantities, prices and amounts
            const int decimals = priceDecimals();
            m_db.execute(
                QStringLiteral(
                    "update kcrkd2 k\n"
                    "set kcrkd2_sssl = a.q, kcrkd2_fsssl = a.fq,\n"
                    "    kcrkd2_dj = case when a.n = 1 then a.dj when a.q <> 0 then round(a.je / a.q, ?)\n"
                    "                     else k.kcrkd2_dj end,\n"
                    "    kcrkd2_hsdj = case when a.n = 1 then a.hsdj when a.q <> 0 then round(a.hsje / a.q, ?)\n"
                    "                       else k.kcrkd2_hsdj end,\n"
                    "    kcrkd2_je = a.je, kcrkd2_hsje = a.hsje\n"
                    "from %1 a\n"
                    "where k.kcrkd2_lsbh = a.doc and k.kcrkd2_flh = a.flh")
                    .arg(a),
                {decimals, decimals, serial, CDatabase::intArray(openDocs)}, QStringLiteral("pricing the receipts"));
        }
        // a closed period keeps the receipt's prices and the split left its lines what they hold of
        // the invoice: the difference went to an adjustment receipt
        break;
    }
    case Kind::Outsourcing: {
        if (!open.isEmpty()) {
            // the invoiced amounts are the processing cost of the returned goods
            m_db.execute(QStringLiteral("update kcrkd2 k set kcrkd2_jgcb = a.je\n"
                                        "from %1 a\n"
                                        "where k.kcrkd2_lsbh = a.doc and k.kcrkd2_flh = a.flh")
                             .arg(a),
                         {serial, CDatabase::intArray(openDocs)}, QStringLiteral("costing the returns"));
        }
        const CResult r = writeAdjustments(serial, closed, inv);
        if (!r.ok) {
            return r;
        }
        break;
    }
    case Kind::Sales: {
        const CResult r = writeRemainders(serial, all, inv);
        if (!r.ok) {
            return r;
        }
        // the issue keeps its prices and holds what is invoiced, as the split left it; each half
        // carries its own cost
        break;
    }
    }
    closeDocuments(serial, plans, inv);
    balance.release();
    return CResult::done();
}

CResult CInvoiceSettlement::MatchReceipt(int serial, int receipt)
{
    return matchDocuments(serial, {receipt});
}

CResult CInvoiceSettlement::MatchOutsourcedReceipt(int serial, int receipt)
{
    return matchDocuments(serial, {receipt});
}

CResult CInvoiceSettlement::MatchIssue(int serial, int issue)
{
    return matchDocuments(serial, {issue});
}

// The claim on the invoice: sets (audit) or clears its audit flag and auditor where the flag is
// still the other way, so of two audits (unaudits) of one invoice only one gets past here.
CResult CInvoiceSettlement::claim(int serial, bool audit)
{
    const QString ownType = typeCode(m_formName);
    if (ownType.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    const int claimed =
        m_db.execute(QStringLiteral("update %1 set %2 = ?, %3 = ? where %4 = ? and %5 = ? and (%2 <> 0) = ?")
                         .arg(m_head, h("shbz"), h("shr"), h("lsbh"), h("pjlx")),
                     {audit ? 1 : 0, audit ? m_userName : QStringLiteral(""), serial, ownType, !audit},
                     QStringLiteral("claiming the invoice"));
    if (claimed == 1) {
        return CResult::done();
    }
    if (audit) {
        return CResult::refused(QString::fromUtf8(kAudited));
    }
    return CResult::refused(QString::fromUtf8(readInvoice(serial).exists ? kNotAudited : kGone));
}

// A settlement's statements each touch the lines of a few documents, but some are costed as if they
// read thousands of rows (a series of free keys per run of lines): compiling such a plan takes the
// server longer than running it.
void CInvoiceSettlement::noCompiledPlans()
{
    m_db.execute(QStringLiteral("set local jit = off"), {}, QStringLiteral("preparing the settlement"));
}

CResult CInvoiceSettlement::audit(int serial)
{
    if (!m_known) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    return CDbRetry::once(m_db, [&]() {
        m_lastStockSerial = -1;
        CDbTransaction tx(m_db);
        noCompiledPlans();
        // the period before the invoice and its documents: their changes move the closing stock
        COpenPeriod::lockPeriod(m_db);
        CResult claimed = claim(serial, true);
        if (!claimed.ok) {
            return claimed;
        }
        const Invoice inv = readInvoice(serial);
        const QList<int> documents = referencedDocuments(serial);
        lockDocuments(documents);

        if (m_db.scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(m_line, l("lsbh")), {serial},
                        QStringLiteral("reading the lines"))
                .toInt() == 0) {
            return CResult::refused(QString::fromUtf8(kNoLines));
        }
        CResult r = CheckReferences(serial);
        if (!r.ok) {
            return r;
        }
        r = CheckQuantities(serial);
        if (!r.ok) {
            return r;
        }
        r = COpenPeriod::checkLocked(m_db, inv.date);
        if (!r.ok) {
            if (!r.failure) {
                r.field = kDateField;
            }
            return r;
        }

        r = matchDocuments(serial, documents);
        if (!r.ok) {
            return r;
        }

        const QString amount = m_kind == Kind::Sales ? l("xshsje") : l("hsje");
        m_db.execute(QStringLiteral("update %1 set %2 = coalesce((select round(sum(%3), 2) from %4 where %5 = ?), 0)\n"
                                    "where %6 = ?")
                         .arg(m_head, h("je"), amount, m_line, l("lsbh"), h("lsbh")),
                     {serial, serial}, QStringLiteral("totalling the invoice"));
        const QString moneyType = typeCode(m_moneyForm);
        if (moneyType.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kUnknownType));
        }
        const QString m = m_moneyHead;
        m_db.execute(
            QStringLiteral("insert into %1 (%1_lsbh, %1_pjlx, %1_sjdh, %1_dwbh, %1_ywrq, %1_je, %1_hxje, %1_whxje,\n"
                           "                %1_zdr, %1_shbz, %1_jzbz, %1_zy)\n"
                           "select %2, ?, coalesce(%3, ''), %4, %5, %6, 0, %6, %7, 1, 1, ?\n"
                           "from %8\n"
                           "where %2 = ?")
                .arg(m, h("lsbh"), h("sjdh"), h("dwbh"), h("ywrq"), h("je"), h("zdr"), m_head),
            {moneyType, m_formName + inv.number + QStringLiteral("自动生成"), serial},
            QStringLiteral("writing the payable"));
        tx.commit();
        return CResult::done();
    });
}

// ---------------------------------------------------------------- unaudit

CResult CInvoiceSettlement::checkUnauditPeriod(int serial)
{
    if (!m_known) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    try {
        const Invoice inv = readInvoice(serial);
        if (!inv.exists) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        CResult r = COpenPeriod::check(m_db, inv.date);
        if (!r.ok && !r.failure) {
            r.field = kDateField;
        }
        return r;
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}

CResult CInvoiceSettlement::CheckUnaudit(int serial)
{
    const QString m = m_moneyHead;
    CRecordset money = m_db.query(QStringLiteral("select %1_hxje <> 0 from %1 where %1_lsbh = ? for update").arg(m),
                                  {serial}, QStringLiteral("locking the payable"));
    bool writtenOff = money.next() && money.value(0).toBool();
    if (m_kind != Kind::Sales) {
        // a remainder is merged back only while nothing else has been done with it
        CRecordset rs =
            m_db.query(QStringLiteral("select coalesce(kcrkd1_sjdh, ''), kcrkd1_shbz, kcrkd1_gjbz\n"
                                      "from kcrkd1\n"
                                      "where kcrkd1_lybh in (select cgfp2_czlsbh from cgfp2 where cgfp2_lsbh = ?)\n"
                                      "  and kcrkd1_pjlx <> ?\n"
                                      "order by kcrkd1_lsbh"),
                       {serial, kAdjustmentType}, QStringLiteral("reading the remainders"));
        while (rs.next()) {
            if (rs.value(2).toInt() != 0) {
                return CResult::refused(QString::fromUtf8(kRemainderMatched).arg(rs.text(0)));
            }
            if (rs.value(1).toInt() == 0) {
                return CResult::refused(QString::fromUtf8(kRemainderUnaudited).arg(rs.text(0)));
            }
        }
    }
    // a line of nothing still names the payable: the write-off would lose its document
    if (!writtenOff) {
        writtenOff = m_db.scalar(QStringLiteral("select exists(select 1 from wlhxd2\n"
                                                "              where wlhxd2_pjlx = ? and wlhxd2_pjlsbh = ?)"),
                                 {typeCode(m_moneyForm), serial}, QStringLiteral("reading write-offs"))
                         .toBool();
    }
    if (writtenOff) {
        return CResult::refused(QString::fromUtf8(m_kind == Kind::Sales ? kReceivableWrittenOff : kPayableWrittenOff));
    }
    return CResult::done();
}

CResult CInvoiceSettlement::unaudit(int serial)
{
    if (!m_known) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    return CDbRetry::once(m_db, [&]() {
        m_lastStockSerial = -1;
        CDbTransaction tx(m_db);
        noCompiledPlans();
        // the period before the invoice and its documents: their changes move the closing stock
        COpenPeriod::lockPeriod(m_db);
        CResult claimed = claim(serial, false);
        if (!claimed.ok) {
            return claimed;
        }
        const Invoice inv = readInvoice(serial);
        CResult r = COpenPeriod::checkLocked(m_db, inv.date);
        if (!r.ok) {
            if (!r.failure) {
                r.field = kDateField;
            }
            return r;
        }
        const QList<int> documents = referencedDocuments(serial);
        // the documents and the remainders and adjustments made from them
        QList<int> locked = documents;
        if (!documents.isEmpty()) {
            QStringList texts;
            for (int d : documents) {
                texts << QString::number(d);
            }
            CRecordset rs = m_db.query(
                QStringLiteral("select %1 from %2 where %3 = any(?::int[])").arg(sh("lsbh"), m_stockHead, sh("lybh")),
                {CDatabase::textArray(texts)}, QStringLiteral("reading the remainders"));
            while (rs.next()) {
                locked << rs.value(0).toInt();
            }
            std::sort(locked.begin(), locked.end());
            locked.erase(std::unique(locked.begin(), locked.end()), locked.end());
        }
        lockDocuments(locked);
        r = CheckUnaudit(serial);
        if (!r.ok) {
            return r;
        }
        // what the merge-back writes of the stock balance (a sales unaudit moves no stock)
        CStockBalanceLock balance(m_db);
        if (m_kind != Kind::Sales) {
            balance.lockMergeBack(documents);
        }

        if (!documents.isEmpty()) {
            const QString docs = CDatabase::intArray(documents);
            if (m_kind == Kind::Purchase) {
                CRemainderMerge(m_db, m_copy).merge(serial, documents);
            } else if (m_kind == Kind::Outsourcing) {
                // a closed period keeps its processing cost: the adjustment carried the change
                QList<int> open;
                QHash<QString, bool> openByDate;
                CRecordset rs = m_db.query(
                    QStringLiteral("select kcrkd1_lsbh, kcrkd1_ywrq from kcrkd1 where kcrkd1_lsbh = any(?::int[])"),
                    {docs}, QStringLiteral("reading the returns"));
                while (rs.next()) {
                    const QString date = rs.text(1).trimmed();
                    auto it = openByDate.constFind(date);
                    if (it == openByDate.cend()) {
                        bool isOpen = false;
                        r = inOpenPeriod(date, &isOpen);
                        if (!r.ok) {
                            return r;
                        }
                        it = openByDate.insert(date, isOpen);
                    }
                    if (*it) {
                        open << rs.value(0).toInt();
                    }
                }
                if (!open.isEmpty()) {
                    m_db.execute(
                        QStringLiteral("update kcrkd2 k set kcrkd2_jgcb = 0\n"
                                       "where k.kcrkd2_lsbh = any(?::int[])\n"
                                       "  and exists (select 1 from cgfp2 f\n"
                                       "               where f.cgfp2_lsbh = ? and f.cgfp2_czlsbh = k.kcrkd2_lsbh\n"
                                       "                 and f.cgfp2_czflh = k.kcrkd2_flh)"),
                        {CDatabase::intArray(open), serial}, QStringLiteral("clearing the processing cost"));
                }
            }
            m_db.execute(QStringLiteral("update %1 set %2 = 0, %3 = '', %4 = '' where %5 = any(?::int[])")
                             .arg(m_stockHead, sh("gjbz"), sh("fph"), sh("gjrq"), sh("lsbh")),
                         {docs}, QStringLiteral("unmatching the documents"));
            if (m_kind != Kind::Sales) {
                totalDocuments(documents);
                m_db.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lybh = any(?::int[])"), {docs},
                             QStringLiteral("deleting the remainders"));
            }
        }
        m_db.execute(QStringLiteral("delete from %1 where %1_lsbh = ? and %1_jzbz <> 0").arg(m_moneyHead), {serial},
                     QStringLiteral("deleting the payable"));
        balance.release();
        tx.commit();
        return CResult::done();
    });
}
