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
} // namespace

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
    const QString c = CSqlQuote::identifier(column.trimmed());
    const QVariant highest = m_db.scalar(
        QStringLiteral("select max(substring(%1 from 3))\n"
                       "  from %2\n"
                       " where char_length(%1) = 9 and left(%1, 2) = ? and substring(%1 from 3) ~ '^[0-9]{7}$'")
            .arg(c, CSqlQuote::identifier(table.trimmed())),
        {prefix}, QString::fromLatin1(kStep));
    // seven digits compare as text in the order of their numbers
    const qlonglong sequence = highest.isNull() ? 1 : highest.toString().toLongLong() + 1;
    if (sequence > kLastSequence) {
        throw CDbError(QString::fromUtf8(kExhausted).arg(prefix, QString::number(kLastSequence)), {},
                       QString::fromLatin1(kStep));
    }
    return prefix + QStringLiteral("%1").arg(sequence, 7, 10, QLatin1Char('0'));
}

QString CBillNumber::NewBillNumber(const QString &column, const QString &table, const QString &typeName)
{
    return next(column, table, prefixOf(typeName));
}

QString CBillNumber::TakeBillNumber(const QString &column, const QString &table, const QString &typeName,
                                    const QString &shownNumber, QString *notice)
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
    m_db.lockKeys({CDbLockKey{CDbLockKey::NumberPrefix, prefix}}, QString::fromLatin1(kStep));
    const QString shown = shownNumber.trimmed();
    if (!shown.isEmpty()) {
        const bool taken =
            m_db.query(QStringLiteral("select 1 from %1 where %2 = ? limit 1")
                           .arg(CSqlQuote::identifier(table.trimmed()), CSqlQuote::identifier(column.trimmed())),
                       {shown}, QString::fromLatin1(kStep))
                .next();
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
