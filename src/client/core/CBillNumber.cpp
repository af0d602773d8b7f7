#include "CBillNumber.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CLookups.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

namespace {
const char *const kNoPrefix = "单据类型 %1 没有设置单据编号前缀,无法编号";
const char *const kExhausted = "前缀为 %1 的单据编号已经用到 %1%2,无法再编号";
const char *const kOutsideSave = "单据编号只能在保存单据的事务中取得";
const char *const kTaken = "单据编号 %1 已被其他用户使用,本单据改用 %2。";
const char *const kStep = "numbering a document";

// An invoice's number becomes its payable's (receivable's), which may outlive the invoice (the year
// close keeps open payables): the money table's numbers of the prefix count as taken too.
QString numberPartnerOf(const QString &table)
{
    const QString t = table.trimmed().toLower();
    if (t == QStringLiteral("cgfp1")) {
        return QStringLiteral("yfkd1");
    }
    if (t == QStringLiteral("xsfp1")) {
        return QStringLiteral("yskd1");
    }
    return QString();
}
} // namespace

bool CBillNumber::hasShape(const QString &number, const QString &prefix)
{
    if (number.size() != prefix.size() + 7 || !number.startsWith(prefix)) {
        return false;
    }
    for (qsizetype i = prefix.size(); i < number.size(); ++i) {
        if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

CBillNumber::CBillNumber(CDatabase &db)
    : m_db(db)
{
}

QString CBillNumber::prefixOf(const QString &typeName)
{
    const QString prefix = CLookups(m_db)
                               .GetFieldValue(QStringLiteral("iobdzd"), QStringLiteral("iobdzd_mc"), typeName,
                                              QStringLiteral("iobdzd_mark"))
                               .trimmed();
    if (prefix.isEmpty()) {
        throw CDbError(QString::fromUtf8(kNoPrefix).arg(typeName), {}, QString::fromLatin1(kStep));
    }
    return prefix;
}

QString CBillNumber::next(const QString &column, const QString &table, const QString &prefix)
{
    qlonglong sequence = highest(column, table, prefix);
    if (const QString partner = numberPartnerOf(table); !partner.isEmpty()) {
        sequence = qMax(sequence, highest(partner + QStringLiteral("_sjdh"), partner, prefix));
    }
    ++sequence;
    if (sequence > kLastSequence) {
        throw CDbError(QString::fromUtf8(kExhausted).arg(prefix, QString::number(kLastSequence)), {},
                       QString::fromLatin1(kStep));
    }
    return prefix + QStringLiteral("%1").arg(sequence, 7, 10, QLatin1Char('0'));
}

qlonglong CBillNumber::highest(const QString &column, const QString &table, const QString &prefix)
{
    const QString c = CSqlQuote::identifier(column.trimmed());
    // Downwards from the top of the prefix's numbers in byte order (the book's number indexes of
    // collation "C"), a few rows at a time: numbers of the shape compare there in the order of
    // their sequences, so the first one read that has the shape is the highest. The filter stays
    // out of the statement, whose row estimate would otherwise send the planner over the whole range.
    const QString sql = QStringLiteral("select %1\n"
                                       "  from %2\n"
                                       " where %1 collate \"C\" >= ? and %1 collate \"C\" < ?\n"
                                       " order by %1 collate \"C\" desc\n"
                                       " limit ?")
                            .arg(c, CSqlQuote::identifier(table.trimmed()));
    const QString first = prefix + QLatin1Char('0');
    QString below = prefix + QLatin1Char(':'); // ':' follows '9': every number of the prefix and a digit
    qlonglong sequence = 0;
    for (int batch = 8;; batch *= 2) {
        CRecordset rs = m_db.query(sql, {first, below, batch}, QString::fromLatin1(kStep));
        int read = 0;
        bool found = false;
        while (!found && rs.next()) {
            ++read;
            below = rs.text(0);
            found = hasShape(below, prefix);
        }
        if (found) {
            sequence = below.mid(prefix.size()).toLongLong();
            break;
        }
        if (read < batch) {
            break;
        }
    }
    return sequence;
}

QString CBillNumber::NewBillNumber(const QString &column, const QString &table, const QString &typeName)
{
    return next(column, table, prefixOf(typeName));
}

QString CBillNumber::TakeBillNumber(const QString &column, const QString &table, const QString &typeName,
                                    const QString &shownNumber, QString *notice, const QList<CDbLockKey> &alongWith)
{
    if (notice) {
        notice->clear();
    }
    if (!m_db.inTransaction()) {
        throw CDbError(QString::fromUtf8(kOutsideSave), {}, QString::fromLatin1(kStep));
    }
    const QString prefix = prefixOf(typeName);
    // every saver of this prefix waits here, so the check below and the insert that follows it
    // cannot interleave with another user's
    m_db.lockKeys(QList<CDbLockKey>{CDbLockKey{CDbLockKey::NumberPrefix, prefix}} + alongWith,
                  QString::fromLatin1(kStep));
    const QString shown = shownNumber.trimmed();
    if (!shown.isEmpty()) {
        QString sql = QStringLiteral("select 1 from %1 where %2 = ?")
                          .arg(CSqlQuote::identifier(table.trimmed()), CSqlQuote::identifier(column.trimmed()));
        QVariantList values{shown};
        if (const QString partner = numberPartnerOf(table); !partner.isEmpty()) {
            sql += QStringLiteral(" union all select 1 from %1 where %2 = ?")
                       .arg(CSqlQuote::identifier(partner), CSqlQuote::identifier(partner + QStringLiteral("_sjdh")));
            values << shown;
        }
        const bool taken = m_db.query(sql + QStringLiteral(" limit 1"), values, QString::fromLatin1(kStep)).next();
        if (!taken) {
            return shown;
        }
    }
    const QString number = next(column, table, prefix);
    if (!shown.isEmpty() && notice) {
        *notice = QString::fromUtf8(kTaken).arg(shown, number);
    }
    return number;
}
