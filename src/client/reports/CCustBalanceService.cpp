#include "CCustBalanceService.h"

#include "CControlBinding.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDecimal.h"
#include "CRecordset.h"

namespace {
const QString kUnknownCustomer = QStringLiteral("第%1行客户「%2」不存在!");
const QString kBadBalance = QStringLiteral("第%1行余额「%2」不是有效的金额!");
const QString kRowGone = QStringLiteral("第%1行已被其他用户删除,请重新打开!");
const QString kRowFailed = QStringLiteral("第%1行保存失败: %2");
const QString kCustomerField = QStringLiteral("客户ID");
} // namespace

CCustBalanceService::CCustBalanceService(CDatabase &db)
    : m_db(db)
{
}

CResultOf<QList<CCustBalanceService::Row>> CCustBalanceService::load()
{
    return CResultOf<QList<Row>>::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select a.nid, b.往来户名称, a.余额\n"
                                                  "from s_balancebegin a\n"
                                                  "join base_cust b on a.客户id = b.客户id\n"
                                                  "order by a.nid"),
                                   {}, QStringLiteral("reading the opening balances"));
        QList<Row> rows;
        while (rs.next()) {
            rows.append({rs.value(0).toLongLong(), rs.text(1), CDecimal::fromVariant(rs.value(2)).toString(2)});
        }
        return CResultOf<QList<Row>>::done(rows);
    });
}

CResult CCustBalanceService::save(QList<Row> &rows, int *failedRow)
{
    if (failedRow) {
        *failedRow = -1;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (failedRow) {
            *failedRow = int(i);
        }
        Row &row = rows[i];
        const qsizetype line = i + 1;
        const QString customer = row.customer.trimmed();
        if (customer.isEmpty()) {
            continue;
        }
        bool ok = true;
        const QString typed = row.balance.trimmed();
        const CDecimal balance = typed.isEmpty() ? CDecimal() : CDecimal::fromString(typed, &ok).rounded(2);
        if (!ok) {
            return CResult::refused(kBadBalance.arg(line).arg(row.balance), QStringLiteral("余额"));
        }
        try {
            QString key = customer;
            if (!CControlBinding::GetDisplayValue(m_db, kCustomerField, &key) || key.isEmpty()) {
                return CResult::refused(kUnknownCustomer.arg(line).arg(customer), QStringLiteral("客户"));
            }
            const QString amount = balance.toString(2);
            if (row.nid == 0) {
                row.nid = m_db.scalar(QStringLiteral("insert into s_balancebegin (客户id, 余额)\n"
                                                     "values (?, ?::numeric)\n"
                                                     "returning nid"),
                                      {key, amount}, QStringLiteral("saving an opening balance"))
                              .toLongLong();
            } else if (m_db.execute(QStringLiteral("update s_balancebegin\n"
                                                   "set 客户id = ?, 余额 = ?::numeric\n"
                                                   "where nid = ?"),
                                    {key, amount, row.nid}, QStringLiteral("saving an opening balance")) != 1) {
                return CResult::refused(kRowGone.arg(line), QStringLiteral("客户"));
            }
            row.balance = amount;
        } catch (const CDbError &e) {
            return CResult::failed(kRowFailed.arg(line).arg(e.userText()));
        }
    }
    if (failedRow) {
        *failedRow = -1;
    }
    return CResult::done();
}

CResult CCustBalanceService::remove(qint64 nid)
{
    if (nid == 0) {
        return CResult::done();
    }
    return CResult::guarded([&] {
        m_db.execute(QStringLiteral("delete from s_balancebegin\n"
                                    "where nid = ?"),
                     {nid}, QStringLiteral("deleting an opening balance"));
        return CResult::done();
    });
}
