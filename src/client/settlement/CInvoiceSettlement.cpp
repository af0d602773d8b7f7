#include "CInvoiceSettlement.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "COpenPeriod.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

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

const QString kDateField = QStringLiteral("YWRQ");
const QString kAdjustmentType = QStringLiteral("A6");
} // namespace

CInvoiceSettlement::CInvoiceSettlement(CDatabase &db, const QString &formName, const QString &userName)
    : m_db(db)
    , m_formName(formName)
    , m_userName(userName)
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
int CInvoiceSettlement::takeStockSerial()
{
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
    return ++m_lastStockSerial;
}

// A document split twice (or a remainder split again) would repeat its number: the mark goes on
// until the number is free. Callers hold the serial lock (takeStockSerial) by now, so two audits
// splitting a document and its remainder at once take turns here.
QString CInvoiceSettlement::freeNumber(const QString &number, const QString &mark)
{
    QString n = number + mark;
    const QString sql = QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(m_stockHead, sh("sjdh"));
    while (m_db.scalar(sql, {n}, QStringLiteral("numbering")).toBool()) {
        n += mark;
    }
    return n;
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

// The columns a copy carries: every stored column but identities and generated ones, so columns
// the dictionary added travel with it.
QStringList CInvoiceSettlement::copyColumns(const QString &table)
{
    auto it = m_columns.constFind(table);
    if (it != m_columns.cend()) {
        return *it;
    }
    QStringList cols;
    CRecordset rs = m_db.query(QStringLiteral("select a.attname\n"
                                              "from pg_attribute a\n"
                                              "where a.attrelid = ?::regclass\n"
                                              "  and a.attnum > 0\n"
                                              "  and not a.attisdropped\n"
                                              "  and a.attidentity = ''\n"
                                              "  and a.attgenerated = ''\n"
                                              "order by a.attnum"),
                               {table}, QStringLiteral("reading the columns"));
    while (rs.next()) {
        cols << rs.text(0);
    }
    m_columns.insert(table, cols);
    return cols;
}

// insert into table (columns) select k.column or its override ... from; the source rows are
// aliased "k".
int CInvoiceSettlement::copyRows(const QString &table, const QHash<QString, Override> &overrides, const QString &from,
                                 const QVariantList &fromValues, const QString &step)
{
    QStringList cols;
    QStringList exprs;
    QVariantList values;
    for (const QString &c : copyColumns(table)) {
        // the catalogue's names as spelt: a column the dictionary added may need quotes
        cols << CSqlQuote::quoted(c);
        auto it = overrides.constFind(c);
        if (it == overrides.cend()) {
            exprs << QStringLiteral("k.") + cols.last();
        } else {
            exprs << it->expr;
            values << it->values;
        }
    }
    values << fromValues;
    return m_db.execute(QStringLiteral("insert into %1 (%2)\nselect %3\n%4")
                            .arg(table, cols.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), from),
                        values, step);
}

// This invoice's lines on one document, summed per referenced line (values: invoice, document).
// dj/hsdj: the price of a single line; qdj/qhsdj: the sums of quantity times price.
QString CInvoiceSettlement::invoicedLines() const
{
    const QString p = m_pricePrefix;
    return QStringLiteral("(select f.%1 as flh, count(*) as n,\n"
                          "        sum(coalesce(f.%2, 0)) as q, sum(coalesce(f.%3, 0)) as fq,\n"
                          "        sum(coalesce(f.%4, 0)) as je, sum(coalesce(f.%5, 0)) as hsje,\n"
                          "        sum(coalesce(f.%2, 0) * coalesce(f.%6, 0)) as qdj,\n"
                          "        sum(coalesce(f.%2, 0) * coalesce(f.%7, 0)) as qhsdj,\n"
                          "        min(f.%6) as dj, min(f.%7) as hsdj\n"
                          "   from %8 f\n"
                          "  where f.%9 = ? and f.%10 = ?\n"
                          "  group by f.%1)")
        .arg(l("czflh"), l(qPrintable(m_qty)), l(qPrintable(m_auxQty)),
             m_line + QLatin1Char('_') + p + QStringLiteral("je"),
             m_line + QLatin1Char('_') + p + QStringLiteral("hsje"),
             m_line + QLatin1Char('_') + p + QStringLiteral("dj"),
             m_line + QLatin1Char('_') + p + QStringLiteral("hsdj"), m_line, l("lsbh"))
        .arg(l("czlsbh"));
}

// The header amount: the lines' amount with tax (sales: the sales amount with tax), rounded.
void CInvoiceSettlement::totalDocument(int document)
{
    const QString amount = m_kind == Kind::Sales ? sl("xshsje") : sl("hsje");
    m_db.execute(QStringLiteral("update %1 set %2 = s.je\n"
                                "from (select round(sum(%3), 2) as je from %4 where %5 = ?) s\n"
                                "where %6 = ? and s.je is not null")
                     .arg(m_stockHead, sh("je"), amount, m_stockLine, sl("lsbh"), sh("lsbh")),
                 {document, document}, QStringLiteral("totalling the stock document"));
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

CResult CInvoiceSettlement::MatchReceipt(int serial, int receipt)
{
    const Invoice inv = readInvoice(serial);
    bool open = false;
    const QString receiptDate =
        m_db.scalar(QStringLiteral("select kcrkd1_ywrq from kcrkd1 where kcrkd1_lsbh = ?"), {receipt}).toString();
    const CResult period = inOpenPeriod(receiptDate, &open);
    if (!period.ok) {
        return period;
    }
    const QString number =
        m_db.scalar(QStringLiteral("select coalesce(kcrkd1_sjdh, '') from kcrkd1 where kcrkd1_lsbh = ?"), {receipt})
            .toString();
    const int decimals = priceDecimals();
    const QString a = invoicedLines();

    // the remainder: the receipt less what this invoice takes, at the receipt's prices
    const int remainder = takeStockSerial();
    const QString left = QStringLiteral("coalesce(k.kcrkd2_sssl, 0) - coalesce(a.q, 0)");
    const QString leftAux = QStringLiteral("coalesce(k.kcrkd2_fsssl, 0) - coalesce(a.fq, 0)");
    const QString leftLines = QStringLiteral("from kcrkd2 k left join %1 a on a.flh = k.kcrkd2_flh\n"
                                             "where k.kcrkd2_lsbh = ? and (%2 <> 0 or %3 <> 0)")
                                  .arg(a, left, leftAux);
    if (m_db.scalar(QStringLiteral("select exists(select 1 %1)").arg(leftLines), {serial, receipt, receipt},
                    QStringLiteral("splitting the receipt"))
            .toBool()) {
        QHash<QString, Override> head;
        head.insert(QStringLiteral("kcrkd1_lsbh"), {QStringLiteral("?"), {remainder}});
        head.insert(QStringLiteral("kcrkd1_sjdh"), {QStringLiteral("?"), {freeNumber(number, QStringLiteral("C"))}});
        head.insert(QStringLiteral("kcrkd1_jzbz"), {QStringLiteral("?"), {open ? 0 : 1}});
        head.insert(QStringLiteral("kcrkd1_lybh"), {QStringLiteral("?"), {receipt}});
        head.insert(
            QStringLiteral("kcrkd1_zy"),
            {QStringLiteral("?"), {QStringLiteral("自动拆分") + number + QStringLiteral("生成蓝字暂估价入库单")}});
        head.insert(QStringLiteral("kcrkd1_gjbz"), {QStringLiteral("0"), {}});
        head.insert(QStringLiteral("kcrkd1_fph"), {QStringLiteral("''"), {}});
        head.insert(QStringLiteral("kcrkd1_gjrq"), {QStringLiteral("''"), {}});
        copyRows(QStringLiteral("kcrkd1"), head, QStringLiteral("from kcrkd1 k where k.kcrkd1_lsbh = ?"), {receipt},
                 QStringLiteral("writing the remainder"));
        QHash<QString, Override> lines;
        lines.insert(QStringLiteral("kcrkd2_lsbh"), {QStringLiteral("?"), {remainder}});
        lines.insert(QStringLiteral("kcrkd2_sssl"), {left, {}});
        lines.insert(QStringLiteral("kcrkd2_fsssl"), {leftAux, {}});
        lines.insert(QStringLiteral("kcrkd2_je"), {QStringLiteral("round((%1) * k.kcrkd2_dj, 2)").arg(left), {}});
        lines.insert(QStringLiteral("kcrkd2_hsje"), {QStringLiteral("round((%1) * k.kcrkd2_hsdj, 2)").arg(left), {}});
        copyRows(QStringLiteral("kcrkd2"), lines, leftLines + QStringLiteral("\norder by k.kcrkd2_flh"),
                 {serial, receipt, receipt}, QStringLiteral("writing the remainder"));
        totalDocument(remainder);
    }

    if (open) {
        // the receipt takes the invoice's quantities, prices and amounts
        m_db.execute(
            QStringLiteral("update kcrkd2 k\n"
                           "set kcrkd2_sssl = a.q, kcrkd2_fsssl = a.fq,\n"
                           "    kcrkd2_dj = case when a.n = 1 then a.dj when a.q <> 0 then round(a.je / a.q, ?)\n"
                           "                     else k.kcrkd2_dj end,\n"
                           "    kcrkd2_hsdj = case when a.n = 1 then a.hsdj when a.q <> 0 then round(a.hsje / a.q, ?)\n"
                           "                       else k.kcrkd2_hsdj end,\n"
                           "    kcrkd2_je = a.je, kcrkd2_hsje = a.hsje\n"
                           "from %1 a\n"
                           "where k.kcrkd2_lsbh = ? and k.kcrkd2_flh = a.flh")
                .arg(a),
            {decimals, decimals, serial, receipt, receipt}, QStringLiteral("pricing the receipt"));
    } else {
        // a closed period keeps the receipt's prices: the difference goes to an adjustment receipt
        const int adjustment = takeStockSerial();
        m_db.execute(
            QStringLiteral("update kcrkd2 k\n"
                           "set kcrkd2_sssl = a.q, kcrkd2_fsssl = a.fq,\n"
                           "    kcrkd2_je = round(a.q * k.kcrkd2_dj, 2), kcrkd2_hsje = round(a.q * k.kcrkd2_hsdj, 2)\n"
                           "from %1 a\n"
                           "where k.kcrkd2_lsbh = ? and k.kcrkd2_flh = a.flh")
                .arg(a),
            {serial, receipt, receipt}, QStringLiteral("reducing the receipt"));
        const QString diff = QStringLiteral("round(a.qdj - a.q * coalesce(k.kcrkd2_dj, 0), 2)");
        const QString diffTax = QStringLiteral("round(a.qhsdj - a.q * coalesce(k.kcrkd2_hsdj, 0), 2)");
        const QString diffLines = QStringLiteral("from kcrkd2 k join %1 a on a.flh = k.kcrkd2_flh\n"
                                                 "where k.kcrkd2_lsbh = ? and %2 <> 0")
                                      .arg(a, diff);
        if (m_db.scalar(QStringLiteral("select exists(select 1 %1)").arg(diffLines), {serial, receipt, receipt},
                        QStringLiteral("adjusting the receipt"))
                .toBool()) {
            QHash<QString, Override> head;
            head.insert(QStringLiteral("kcrkd1_lsbh"), {QStringLiteral("?"), {adjustment}});
            head.insert(QStringLiteral("kcrkd1_sjdh"),
                        {QStringLiteral("?"), {freeNumber(number, QStringLiteral("T"))}});
            head.insert(QStringLiteral("kcrkd1_pjlx"), {QStringLiteral("?"), {kAdjustmentType}});
            head.insert(QStringLiteral("kcrkd1_ywrq"), {QStringLiteral("?"), {inv.date}});
            head.insert(QStringLiteral("kcrkd1_hzbz"), {QStringLiteral("1"), {}});
            head.insert(QStringLiteral("kcrkd1_jzbz"), {QStringLiteral("1"), {}});
            head.insert(QStringLiteral("kcrkd1_gjbz"), {QStringLiteral("0"), {}});
            head.insert(QStringLiteral("kcrkd1_fph"), {QStringLiteral("''"), {}});
            head.insert(QStringLiteral("kcrkd1_gjrq"), {QStringLiteral("''"), {}});
            head.insert(QStringLiteral("kcrkd1_djly"), {QStringLiteral("''"), {}});
            head.insert(QStringLiteral("kcrkd1_qcbz"), {QStringLiteral("0"), {}});
            head.insert(QStringLiteral("kcrkd1_lybh"), {QStringLiteral("?"), {receipt}});
            head.insert(QStringLiteral("kcrkd1_zy"),
                        {QStringLiteral("?"), {QStringLiteral("勾稽") + number + QStringLiteral("生成金额调整单")}});
            copyRows(QStringLiteral("kcrkd1"), head, QStringLiteral("from kcrkd1 k where k.kcrkd1_lsbh = ?"), {receipt},
                     QStringLiteral("writing the adjustment"));
            QHash<QString, Override> lines;
            lines.insert(QStringLiteral("kcrkd2_lsbh"), {QStringLiteral("?"), {adjustment}});
            lines.insert(QStringLiteral("kcrkd2_sssl"), {QStringLiteral("0"), {}});
            lines.insert(QStringLiteral("kcrkd2_fsssl"), {QStringLiteral("0"), {}});
            lines.insert(QStringLiteral("kcrkd2_je"), {diff, {}});
            lines.insert(QStringLiteral("kcrkd2_hsje"), {diffTax, {}});
            copyRows(QStringLiteral("kcrkd2"), lines, diffLines + QStringLiteral("\norder by k.kcrkd2_flh"),
                     {serial, receipt, receipt}, QStringLiteral("writing the adjustment"));
            m_db.execute(
                QStringLiteral("update kcrkd1 set kcrkd1_je = s.je\n"
                               "from (select round(sum(kcrkd2_je), 2) as je from kcrkd2 where kcrkd2_lsbh = ?) s\n"
                               "where kcrkd1_lsbh = ?"),
                {adjustment, adjustment}, QStringLiteral("totalling the adjustment"));
        }
    }

    m_db.execute(QStringLiteral("delete from kcrkd2 k\n"
                                "where k.kcrkd2_lsbh = ?\n"
                                "  and not exists (select 1 from cgfp2 f\n"
                                "                   where f.cgfp2_lsbh = ? and f.cgfp2_czlsbh = k.kcrkd2_lsbh\n"
                                "                     and f.cgfp2_czflh = k.kcrkd2_flh)"),
                 {receipt, serial}, QStringLiteral("reducing the receipt"));
    m_db.execute(
        QStringLiteral("update kcrkd1 set kcrkd1_gjbz = 1, kcrkd1_fph = ?, kcrkd1_gjrq = ? where kcrkd1_lsbh = ?"),
        {inv.number, inv.date, receipt}, QStringLiteral("matching the receipt"));
    totalDocument(receipt);
    return CResult::done();
}

CResult CInvoiceSettlement::MatchOutsourcedReceipt(int serial, int receipt)
{
    const Invoice inv = readInvoice(serial);
    bool open = false;
    const QString receiptDate =
        m_db.scalar(QStringLiteral("select kcrkd1_ywrq from kcrkd1 where kcrkd1_lsbh = ?"), {receipt}).toString();
    const CResult period = inOpenPeriod(receiptDate, &open);
    if (!period.ok) {
        return period;
    }
    const QString a = invoicedLines();
    if (open) {
        // the invoiced amounts are the processing cost of the returned goods
        m_db.execute(QStringLiteral("update kcrkd2 k set kcrkd2_jgcb = a.je\n"
                                    "from %1 a\n"
                                    "where k.kcrkd2_lsbh = ? and k.kcrkd2_flh = a.flh")
                         .arg(a),
                     {serial, receipt, receipt}, QStringLiteral("costing the return"));
    } else {
        const QString number =
            m_db.scalar(QStringLiteral("select coalesce(kcrkd1_sjdh, '') from kcrkd1 where kcrkd1_lsbh = ?"), {receipt})
                .toString();
        const int adjustment = takeStockSerial();
        const QString diff = QStringLiteral("(a.je - coalesce(k.kcrkd2_jgcb, 0))");
        const QString diffLines = QStringLiteral("from kcrkd2 k join %1 a on a.flh = k.kcrkd2_flh\n"
                                                 "where k.kcrkd2_lsbh = ? and %2 <> 0")
                                      .arg(a, diff);
        if (m_db.scalar(QStringLiteral("select exists(select 1 %1)").arg(diffLines), {serial, receipt, receipt},
                        QStringLiteral("adjusting the return"))
                .toBool()) {
            QHash<QString, Override> head;
            head.insert(QStringLiteral("kcrkd1_lsbh"), {QStringLiteral("?"), {adjustment}});
            head.insert(QStringLiteral("kcrkd1_sjdh"),
                        {QStringLiteral("?"), {freeNumber(number, QStringLiteral("T"))}});
            head.insert(QStringLiteral("kcrkd1_pjlx"), {QStringLiteral("?"), {kAdjustmentType}});
            head.insert(QStringLiteral("kcrkd1_ywrq"), {QStringLiteral("?"), {inv.date}});
            head.insert(QStringLiteral("kcrkd1_hzbz"), {QStringLiteral("1"), {}});
            head.insert(QStringLiteral("kcrkd1_jzbz"), {QStringLiteral("1"), {}});
            head.insert(QStringLiteral("kcrkd1_gjbz"), {QStringLiteral("0"), {}});
            head.insert(QStringLiteral("kcrkd1_fph"), {QStringLiteral("''"), {}});
            head.insert(QStringLiteral("kcrkd1_gjrq"), {QStringLiteral("''"), {}});
            head.insert(QStringLiteral("kcrkd1_djly"), {QStringLiteral("''"), {}});
            head.insert(QStringLiteral("kcrkd1_qcbz"), {QStringLiteral("0"), {}});
            head.insert(QStringLiteral("kcrkd1_lybh"), {QStringLiteral("?"), {receipt}});
            head.insert(QStringLiteral("kcrkd1_zy"), {QStringLiteral("?"), {QStringLiteral("委外勾稽") + number}});
            copyRows(QStringLiteral("kcrkd1"), head, QStringLiteral("from kcrkd1 k where k.kcrkd1_lsbh = ?"), {receipt},
                     QStringLiteral("writing the adjustment"));
            QHash<QString, Override> lines;
            lines.insert(QStringLiteral("kcrkd2_lsbh"), {QStringLiteral("?"), {adjustment}});
            lines.insert(QStringLiteral("kcrkd2_sssl"), {QStringLiteral("0"), {}});
            lines.insert(QStringLiteral("kcrkd2_fsssl"), {QStringLiteral("0"), {}});
            lines.insert(QStringLiteral("kcrkd2_je"), {diff, {}});
            copyRows(QStringLiteral("kcrkd2"), lines, diffLines + QStringLiteral("\norder by k.kcrkd2_flh"),
                     {serial, receipt, receipt}, QStringLiteral("writing the adjustment"));
            m_db.execute(
                QStringLiteral("update kcrkd1 set kcrkd1_je = s.je\n"
                               "from (select round(sum(kcrkd2_je), 2) as je from kcrkd2 where kcrkd2_lsbh = ?) s\n"
                               "where kcrkd1_lsbh = ?"),
                {adjustment, adjustment}, QStringLiteral("totalling the adjustment"));
        }
    }
    m_db.execute(
        QStringLiteral("update kcrkd1 set kcrkd1_gjbz = 1, kcrkd1_fph = ?, kcrkd1_gjrq = ? where kcrkd1_lsbh = ?"),
        {inv.number, inv.date, receipt}, QStringLiteral("matching the return"));
    totalDocument(receipt);
    return CResult::done();
}

CResult CInvoiceSettlement::MatchIssue(int serial, int issue)
{
    const Invoice inv = readInvoice(serial);
    const QString number =
        m_db.scalar(QStringLiteral("select coalesce(kcckd1_sjdh, '') from kcckd1 where kcckd1_lsbh = ?"), {issue})
            .toString();
    const QString a = invoicedLines();
    const int remainder = takeStockSerial();
    const QString left = QStringLiteral("coalesce(k.kcckd2_sfsl, 0) - coalesce(a.q, 0)");
    const QString leftAux = QStringLiteral("coalesce(k.kcckd2_fsfsl, 0) - coalesce(a.fq, 0)");
    const QString leftLines = QStringLiteral("from kcckd2 k left join %1 a on a.flh = k.kcckd2_flh\n"
                                             "where k.kcckd2_lsbh = ? and (%2 <> 0 or %3 <> 0)")
                                  .arg(a, left, leftAux);
    if (m_db.scalar(QStringLiteral("select exists(select 1 %1)").arg(leftLines), {serial, issue, issue},
                    QStringLiteral("splitting the issue"))
            .toBool()) {
        QHash<QString, Override> head;
        head.insert(QStringLiteral("kcckd1_lsbh"), {QStringLiteral("?"), {remainder}});
        head.insert(QStringLiteral("kcckd1_sjdh"), {QStringLiteral("?"), {freeNumber(number, QStringLiteral("C"))}});
        head.insert(QStringLiteral("kcckd1_ywrq"), {QStringLiteral("?"), {inv.date}});
        head.insert(QStringLiteral("kcckd1_lybh"), {QStringLiteral("?"), {issue}});
        head.insert(
            QStringLiteral("kcckd1_zy"),
            {QStringLiteral("?"), {QStringLiteral("自动拆分") + number + QStringLiteral("生成蓝字销售出库单")}});
        head.insert(QStringLiteral("kcckd1_gjbz"), {QStringLiteral("0"), {}});
        head.insert(QStringLiteral("kcckd1_fph"), {QStringLiteral("''"), {}});
        head.insert(QStringLiteral("kcckd1_gjrq"), {QStringLiteral("''"), {}});
        copyRows(QStringLiteral("kcckd1"), head, QStringLiteral("from kcckd1 k where k.kcckd1_lsbh = ?"), {issue},
                 QStringLiteral("writing the remainder"));
        QHash<QString, Override> lines;
        lines.insert(QStringLiteral("kcckd2_lsbh"), {QStringLiteral("?"), {remainder}});
        lines.insert(QStringLiteral("kcckd2_sfsl"), {left, {}});
        lines.insert(QStringLiteral("kcckd2_fsfsl"), {leftAux, {}});
        lines.insert(QStringLiteral("kcckd2_xsje"), {QStringLiteral("round((%1) * k.kcckd2_xsdj, 2)").arg(left), {}});
        lines.insert(QStringLiteral("kcckd2_xshsje"),
                     {QStringLiteral("round((%1) * k.kcckd2_xshsdj, 2)").arg(left), {}});
        lines.insert(QStringLiteral("kcckd2_je"), {QStringLiteral("round((%1) * k.kcckd2_dj, 2)").arg(left), {}});
        copyRows(QStringLiteral("kcckd2"), lines, leftLines + QStringLiteral("\norder by k.kcckd2_flh"),
                 {serial, issue, issue}, QStringLiteral("writing the remainder"));
        totalDocument(remainder);
    }
    // the issue keeps its prices and holds what is invoiced; each half carries its own cost
    m_db.execute(
        QStringLiteral(
            "update kcckd2 k\n"
            "set kcckd2_sfsl = a.q, kcckd2_fsfsl = a.fq,\n"
            "    kcckd2_xsje = round(a.q * k.kcckd2_xsdj, 2), kcckd2_xshsje = round(a.q * k.kcckd2_xshsdj, 2),\n"
            "    kcckd2_je = round(a.q * k.kcckd2_dj, 2)\n"
            "from %1 a\n"
            "where k.kcckd2_lsbh = ? and k.kcckd2_flh = a.flh")
            .arg(a),
        {serial, issue, issue}, QStringLiteral("reducing the issue"));
    m_db.execute(QStringLiteral("delete from kcckd2 k\n"
                                "where k.kcckd2_lsbh = ?\n"
                                "  and not exists (select 1 from xsfp2 f\n"
                                "                   where f.xsfp2_lsbh = ? and f.xsfp2_czlsbh = k.kcckd2_lsbh\n"
                                "                     and f.xsfp2_czflh = k.kcckd2_flh)"),
                 {issue, serial}, QStringLiteral("reducing the issue"));
    m_db.execute(
        QStringLiteral("update kcckd1 set kcckd1_gjbz = 1, kcckd1_fph = ?, kcckd1_gjrq = ? where kcckd1_lsbh = ?"),
        {inv.number, inv.date, issue}, QStringLiteral("matching the issue"));
    totalDocument(issue);
    return CResult::done();
}

CResult CInvoiceSettlement::audit(int serial)
{
    if (!m_known) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    m_lastStockSerial = -1;
    try {
        CDbTransaction tx(m_db);
        const QString ownType = typeCode(m_formName);
        if (ownType.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kUnknownType));
        }
        // the claim: of two audits of one invoice only one gets past here
        if (m_db.execute(QStringLiteral("update %1 set %2 = 1, %3 = ? where %4 = ? and %5 = ? and %2 = 0")
                             .arg(m_head, h("shbz"), h("shr"), h("lsbh"), h("pjlx")),
                         {m_userName, serial, ownType}, QStringLiteral("claiming the invoice")) != 1) {
            return CResult::refused(QString::fromUtf8(kAudited));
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

        for (int d : documents) {
            switch (m_kind) {
            case Kind::Purchase:
                r = MatchReceipt(serial, d);
                break;
            case Kind::Outsourcing:
                r = MatchOutsourcedReceipt(serial, d);
                break;
            case Kind::Sales:
                r = MatchIssue(serial, d);
                break;
            }
            if (!r.ok) {
                return r;
            }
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
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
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
    if (!writtenOff &&
        m_db.scalar(QStringLiteral("select to_regclass('wlhxd2') is not null"), {},
                    QStringLiteral("reading write-offs"))
            .toBool()) {
        writtenOff = m_db.scalar(QStringLiteral("select exists(select 1 from wlhxd2\n"
                                                "              where wlhxd2_pjlx = ? and wlhxd2_pjlsbh::text = ?)"),
                                 {typeCode(m_moneyForm), QString::number(serial)}, QStringLiteral("reading write-offs"))
                         .toBool();
    }
    if (writtenOff) {
        return CResult::refused(QString::fromUtf8(m_kind == Kind::Sales ? kReceivableWrittenOff : kPayableWrittenOff));
    }
    return CResult::done();
}

// The remainders made from the receipt return into it: a line adds to the receipt's line of the
// same number, material, feature and batch; any other line moves over, under its own number while
// the receipt has no line of it, else under the next free one.
CResult CInvoiceSettlement::mergeBack(int receipt)
{
    const QString remainders =
        QStringLiteral("select kcrkd1_lsbh from kcrkd1 where kcrkd1_lybh = ? and kcrkd1_pjlx <> ?");
    m_db.execute(
        QStringLiteral(
            "update kcrkd2 k\n"
            "set kcrkd2_sssl = coalesce(k.kcrkd2_sssl, 0) + s.q, kcrkd2_fsssl = coalesce(k.kcrkd2_fsssl, 0) + s.fq\n"
            "from (select c.kcrkd2_flh as flh, c.kcrkd2_wlbh as wlbh, c.kcrkd2_mbbh as mbbh,\n"
            "             c.kcrkd2_pch as pch, sum(coalesce(c.kcrkd2_sssl, 0)) as q,\n"
            "             sum(coalesce(c.kcrkd2_fsssl, 0)) as fq\n"
            "        from kcrkd2 c\n"
            "       where c.kcrkd2_lsbh in (%1)\n"
            "       group by 1, 2, 3, 4) s\n"
            "where k.kcrkd2_lsbh = ? and k.kcrkd2_flh = s.flh and k.kcrkd2_wlbh = s.wlbh\n"
            "  and k.kcrkd2_mbbh = s.mbbh and k.kcrkd2_pch = s.pch")
            .arg(remainders),
        {receipt, kAdjustmentType, receipt}, QStringLiteral("merging the remainders"));
    m_db.execute(
        QStringLiteral(
            "update kcrkd2 k\n"
            "set kcrkd2_lsbh = ?, kcrkd2_flh = case when m.keep then m.flh else m.top + m.rn end\n"
            "from (select x.id, x.flh, x.keep, x.top,\n"
            "             row_number() over (partition by x.keep order by x.lsbh, x.flh, x.id) as rn\n"
            "        from (select c.kcrkd2_id as id, c.kcrkd2_flh as flh, c.kcrkd2_lsbh as lsbh,\n"
            "                     not exists (select 1 from kcrkd2 r\n"
            "                                  where r.kcrkd2_lsbh = ? and r.kcrkd2_flh = c.kcrkd2_flh)\n"
            "                       and row_number() over (partition by c.kcrkd2_flh\n"
            "                                              order by c.kcrkd2_lsbh, c.kcrkd2_id) = 1 as keep,\n"
            "                     greatest((select coalesce(max(r.kcrkd2_flh), 0) from kcrkd2 r where r.kcrkd2_lsbh = "
            "?),\n"
            "                              max(c.kcrkd2_flh) over ()) as top\n"
            "                from kcrkd2 c\n"
            "               where c.kcrkd2_lsbh in (%1)\n"
            "                 and not exists (select 1 from kcrkd2 r\n"
            "                                  where r.kcrkd2_lsbh = ? and r.kcrkd2_flh = c.kcrkd2_flh\n"
            "                                    and r.kcrkd2_wlbh = c.kcrkd2_wlbh and r.kcrkd2_mbbh = c.kcrkd2_mbbh\n"
            "                                    and r.kcrkd2_pch = c.kcrkd2_pch)) x) m\n"
            "where k.kcrkd2_id = m.id")
            .arg(remainders),
        {receipt, receipt, receipt, receipt, kAdjustmentType, receipt}, QStringLiteral("merging the remainders"));
    m_db.execute(
        QStringLiteral(
            "update kcrkd2\n"
            "set kcrkd2_je = round(kcrkd2_sssl * kcrkd2_dj, 2), kcrkd2_hsje = round(kcrkd2_sssl * kcrkd2_hsdj, 2)\n"
            "where kcrkd2_lsbh = ?"),
        {receipt}, QStringLiteral("merging the remainders"));
    return CResult::done();
}

CResult CInvoiceSettlement::unaudit(int serial)
{
    if (!m_known) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    m_lastStockSerial = -1;
    try {
        CDbTransaction tx(m_db);
        const QString ownType = typeCode(m_formName);
        if (ownType.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kUnknownType));
        }
        if (m_db.execute(QStringLiteral("update %1 set %2 = 0, %3 = '' where %4 = ? and %5 = ? and %2 <> 0")
                             .arg(m_head, h("shbz"), h("shr"), h("lsbh"), h("pjlx")),
                         {serial, ownType}, QStringLiteral("claiming the invoice")) != 1) {
            const Invoice inv = readInvoice(serial);
            return CResult::refused(QString::fromUtf8(inv.exists ? kNotAudited : kGone));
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

        for (int d : documents) {
            if (m_kind == Kind::Purchase) {
                mergeBack(d);
            } else if (m_kind == Kind::Outsourcing) {
                // a closed period keeps its processing cost: the adjustment carried the change
                const QString date =
                    m_db.scalar(QStringLiteral("select kcrkd1_ywrq from kcrkd1 where kcrkd1_lsbh = ?"), {d}).toString();
                bool open = false;
                r = inOpenPeriod(date, &open);
                if (!r.ok) {
                    return r;
                }
                if (open) {
                    m_db.execute(
                        QStringLiteral("update kcrkd2 k set kcrkd2_jgcb = 0\n"
                                       "where k.kcrkd2_lsbh = ?\n"
                                       "  and exists (select 1 from cgfp2 f\n"
                                       "               where f.cgfp2_lsbh = ? and f.cgfp2_czlsbh = k.kcrkd2_lsbh\n"
                                       "                 and f.cgfp2_czflh = k.kcrkd2_flh)"),
                        {d, serial}, QStringLiteral("clearing the processing cost"));
                }
            }
            m_db.execute(QStringLiteral("update %1 set %2 = 0, %3 = '', %4 = '' where %5 = ?")
                             .arg(m_stockHead, sh("gjbz"), sh("fph"), sh("gjrq"), sh("lsbh")),
                         {d}, QStringLiteral("unmatching the document"));
            if (m_kind != Kind::Sales) {
                totalDocument(d);
                m_db.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lybh = ?"), {d},
                             QStringLiteral("deleting the remainders"));
            }
        }
        m_db.execute(QStringLiteral("delete from %1 where %1_lsbh = ? and %1_jzbz <> 0").arg(m_moneyHead), {serial},
                     QStringLiteral("deleting the payable"));
        tx.commit();
        return CResult::done();
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}
