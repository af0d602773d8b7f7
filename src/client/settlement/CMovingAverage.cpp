#include "CMovingAverage.h"

#include "CDatabase.h"
#include "CDbCursor.h"
#include "CRecordset.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using Wide = __int128;

constexpr int kScale = 12; // CDecimal's
constexpr int kFetch = 20000;

Wide tenTo(int n)
{
    Wide p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

// the value in units of 10^-12
Wide unitsOf(const CDecimal &d)
{
    const QString text = d.toString();
    Wide whole = 0;
    Wide fraction = 0;
    int places = 0;
    bool negative = false;
    bool point = false;
    for (const QChar ch : text) {
        if (ch == u'-') {
            negative = true;
        } else if (ch == u'.') {
            point = true;
        } else if (point) {
            fraction = fraction * 10 + ch.digitValue();
            ++places;
        } else {
            whole = whole * 10 + ch.digitValue();
        }
    }
    const Wide units = whole * tenTo(kScale) + fraction * tenTo(kScale - places);
    return negative ? -units : units;
}

QString wideText(Wide value)
{
    if (value == 0) {
        return QStringLiteral("0");
    }
    QString text;
    while (value > 0) {
        text.prepend(QChar(u'0' + int(value % 10)));
        value /= 10;
    }
    return text;
}

// The server's numeric in base-10000 digits: the weight of the leading digit and its value.
// 12 places are three such digits, so the units' digits line up with the value's.
void leadingDigit(Wide units, int *weight, Wide *first)
{
    int groups = 0;
    while (units >= 10000) {
        units /= 10000;
        ++groups;
    }
    *weight = groups - kScale / 4;
    *first = units;
}

CDecimal decimalOf(QByteArrayView text)
{
    return CDecimal::fromString(QString::fromLatin1(text));
}

const char *const kRows = R"(with items as (select lswlzd_wlbh from lswlzd where lswlzd_hsfsbh = '01')
select ckbh, wlbh, mbbh, pch, day, tab, id, sl, je, dj
  from (select ff_ckbh as ckbh, ff_wlbh as wlbh, ff_mbbh as mbbh, ff_pch as pch, '00000000'::char(8) as day,
               0 as tab, 0 as id, round(sum(ff_sl * ff_flag), ?::int) as sl, round(sum(ff_je * ff_flag), 2) as je,
               null::numeric as dj
          from v_ball
         where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq < ?::char(8) and ff_wlbh in (select lswlzd_wlbh from items)
         group by 1, 2, 3, 4
        union all
        select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, ff_ywrq, 0, 0, sum(ff_sl), sum(ff_je), null
          from v_ball
         where ff_shbz = 1 and ff_qcbz = 0 and ff_flag = 1 and ff_ywrq >= ?::char(8) and ff_ywrq <= ?::char(8)
           and ff_wlbh in (select lswlzd_wlbh from items)
           and ff_pjlx not in ('A7', 'D1', 'D4') and not (ff_pjlx = 'A6' and ff_jzbz = 0)
         group by 1, 2, 3, 4, 5
        union all
        select h.kcckd1_ckcbh, l.kcckd2_wlbh, l.kcckd2_mbbh, l.kcckd2_pch, h.kcckd1_ywrq, 1, l.kcckd2_id,
               coalesce(l.kcckd2_sfsl, 0), l.kcckd2_je, l.kcckd2_dj
          from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
         where h.kcckd1_ywrq >= ?::char(8) and h.kcckd1_ywrq <= ?::char(8)
           and h.kcckd1_shbz <> 0 and h.kcckd1_qcbz = 0 and h.kcckd1_hzbz = 0 and h.kcckd1_pjlx <> 'A7'
           and l.kcckd2_wlbh in (select lswlzd_wlbh from items)
        union all
        select h.kcykd1_ckcbh, l.kcykd2_wlbh, l.kcykd2_mbbh, l.kcykd2_pch, h.kcykd1_ywrq, 2, l.kcykd2_id,
               coalesce(l.kcykd2_sl, 0), l.kcykd2_je, l.kcykd2_dj
          from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh
         where h.kcykd1_ywrq >= ?::char(8) and h.kcykd1_ywrq <= ?::char(8)
           and h.kcykd1_shbz <> 0 and h.kcykd1_hzbz = 0 and h.kcykd1_pjlx <> 'A7'
           and l.kcykd2_wlbh in (select lswlzd_wlbh from items)
        union all
        select h.kcyxd1_ckcbh, l.kcyxd2_wlbh, l.kcyxd2_mbbh, l.kcyxd2_pch, h.kcyxd1_ywrq, 3, l.kcyxd2_id,
               coalesce(l.kcyxd2_sl, 0), l.kcyxd2_je, l.kcyxd2_dj
          from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh
         where h.kcyxd1_ywrq >= ?::char(8) and h.kcyxd1_ywrq <= ?::char(8) and l.kcyxd2_flzt = -1
           and h.kcyxd1_shbz <> 0 and h.kcyxd1_hzbz = 0 and h.kcyxd1_pjlx <> 'A7'
           and l.kcyxd2_wlbh in (select lswlzd_wlbh from items)) r
 order by wlbh collate "C", ckbh collate "C", mbbh collate "C", pch collate "C", day collate "C", tab)";

} // namespace

void CMovingAverage::Balance::startDay()
{
    m_counted = m_earlier;
    m_earlier = true;
    m_priced = false;
}

void CMovingAverage::Balance::receive(const CDecimal &quantity, const CDecimal &amount)
{
    m_counted = true;
    m_quantity += quantity;
    m_amount += amount;
}

std::optional<CDecimal> CMovingAverage::Balance::issue(const CDecimal &quantity, const CDecimal &ownAmount)
{
    if (!m_priced) {
        m_priced = true;
        if (m_counted) {
            m_price = m_quantity.isZero() ? CDecimal() : serverQuotient(m_amount, m_quantity, m_priceDecimals);
        }
    }
    m_quantity -= quantity;
    if (!m_counted) {
        m_amount -= ownAmount;
        return std::nullopt;
    }
    m_amount -= (quantity * m_price).rounded(2);
    return m_price;
}

CMovingAverage::CMovingAverage(CDatabase &db)
    : m_db(db)
{
}

CDecimal CMovingAverage::serverQuotient(const CDecimal &numerator, const CDecimal &denominator, int places)
{
    Wide a = unitsOf(numerator);
    Wide b = unitsOf(denominator);
    if (b == 0) {
        return numerator.divided(denominator, places); // throws as the server would
    }
    if (a == 0) {
        return CDecimal();
    }
    const bool negative = (a < 0) != (b < 0);
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    // the quotient's scale as the server picks it: sixteen significant digits from an estimate of
    // its leading base-10000 digit, never fewer places than the operands show (at most 6 here)
    int weightA = 0;
    int weightB = 0;
    Wide firstA = 0;
    Wide firstB = 0;
    leadingDigit(a, &weightA, &firstA);
    leadingDigit(b, &weightB, &firstB);
    int quotientWeight = weightA - weightB;
    if (firstA <= firstB) {
        --quotientWeight;
    }
    const int scale = std::max(16 - quotientWeight * 4, std::max(places, 6));

    Wide whole = a / b;
    Wide rest = a % b;
    std::vector<int> digits(std::size_t(scale) + 1);
    for (int &digit : digits) {
        rest *= 10;
        digit = int(rest / b);
        rest %= b;
    }
    // keeps n digits, rounding half away from zero on the next
    const auto roundAt = [&](int n) {
        if (digits[std::size_t(n)] >= 5) {
            int i = n - 1;
            while (i >= 0 && digits[std::size_t(i)] == 9) {
                digits[std::size_t(i)] = 0;
                --i;
            }
            if (i < 0) {
                ++whole;
            } else {
                ++digits[std::size_t(i)];
            }
        }
        std::fill(digits.begin() + n, digits.end(), 0);
    };
    roundAt(scale);
    roundAt(places);
    QString text = wideText(whole);
    if (places > 0) {
        text += u'.';
        for (int i = 0; i < places; ++i) {
            text += QChar(u'0' + digits[std::size_t(i)]);
        }
    }
    const CDecimal quotient = CDecimal::fromString(text);
    return negative ? -quotient : quotient;
}

int CMovingAverage::run(const Period &period)
{
    const QString step = QStringLiteral("costing by the moving average");
    const QString &b = period.begin;
    const QString &e = period.end;
    Changes changes[3];
    {
        CDbCursor rows(m_db, QString::fromLatin1(kRows), {period.quantityDecimals, b, b, e, b, e, b, e, b, e}, step);
        QByteArray key;
        QByteArray day;
        std::optional<Balance> balance;
        while (!rows.atEnd()) {
            CRecordset r = rows.fetch(kFetch);
            while (r.next()) {
                QByteArray rowKey = r.serverText(0).toByteArray();
                for (int i = 1; i < 4; ++i) {
                    rowKey += '\x1f';
                    rowKey.append(r.serverText(i));
                }
                if (!balance || rowKey != key) {
                    key = rowKey;
                    day.clear();
                    balance.emplace(period.priceDecimals);
                }
                if (r.serverText(4) != day) {
                    day = r.serverText(4).toByteArray();
                    balance->startDay();
                }
                const int table = r.serverText(5).toInt();
                const CDecimal quantity = decimalOf(r.serverText(7));
                const CDecimal amount = r.isNull(8) ? CDecimal() : decimalOf(r.serverText(8));
                if (table == 0) {
                    balance->receive(quantity, amount);
                    continue;
                }
                const std::optional<CDecimal> price = balance->issue(quantity, amount);
                if (!price) {
                    continue;
                }
                const CDecimal cost = (quantity * *price).rounded(2);
                if (r.isNull(8) || r.isNull(9) || amount != cost || decimalOf(r.serverText(9)) != *price) {
                    Changes &c = changes[table - 1];
                    c.ids << r.serverText(6).toLongLong();
                    c.prices << price->toString();
                    c.amounts << cost.toString();
                }
            }
        }
        rows.close();
    }
    int written = 0;
    const QString tables[3] = {QStringLiteral("kcckd2"), QStringLiteral("kcykd2"), QStringLiteral("kcyxd2")};
    for (int t = 0; t < 3; ++t) {
        written += int(changes[t].ids.size());
        write(tables[t], tables[t] + QStringLiteral("_dj"), tables[t] + QStringLiteral("_je"), changes[t]);
    }
    return written;
}

void CMovingAverage::write(const QString &table, const QString &priceColumn, const QString &amountColumn,
                           Changes &changes)
{
    if (changes.ids.isEmpty()) {
        return;
    }
    // in the order of the lines' ids, so the update walks the table's index and pages forward
    std::vector<qsizetype> order(std::size_t(changes.ids.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) { return changes.ids[x] < changes.ids[y]; });
    QStringList ids;
    QStringList prices;
    QStringList amounts;
    ids.reserve(changes.ids.size());
    prices.reserve(changes.ids.size());
    amounts.reserve(changes.ids.size());
    for (const qsizetype i : order) {
        ids << QString::number(changes.ids[i]);
        prices << changes.prices[i];
        amounts << changes.amounts[i];
    }
    m_db.execute(QStringLiteral("update %1 l\n"
                                "   set %2 = u.dj, %3 = u.je\n"
                                "  from unnest(?::int[], ?::numeric[], ?::numeric[]) as u (id, dj, je)\n"
                                " where l.%1_id = u.id")
                     .arg(table, priceColumn, amountColumn),
                 {CDatabase::textArray(ids), CDatabase::textArray(prices), CDatabase::textArray(amounts)},
                 QStringLiteral("writing the moving-average costs"));
}
