#include "CMovingAverage.h"

#include "CDatabase.h"
#include "CDbCursor.h"
#include "CRecordset.h"


#include <algorithm>
#include <vector>

namespace {
const char *const kReadingStep = "移动平均: 正在读取本期收发记录";
const char *const kWritingStep = "移动平均: 正在写回出库成本";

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

// The items of an array of numbers as the server writes it ("{1,2.5,NULL}"), one after the other.
class ArrayItems
{
public:
    explicit ArrayItems(QByteArrayView text)
        : m_text(text.size() >= 2 ? text.sliced(1, text.size() - 2) : QByteArrayView())
    {
    }
    bool next()
    {
        if (m_from > m_text.size() || m_text.isEmpty()) {
            return false;
        }
        qsizetype comma = m_text.indexOf(',', m_from);
        if (comma < 0) {
            comma = m_text.size();
        }
        m_item = m_text.sliced(m_from, comma - m_from);
        m_from = comma + 1;
        return true;
    }
    QByteArrayView item() const { return m_item; }

private:
    QByteArrayView m_text;
    QByteArrayView m_item;
    qsizetype m_from = 0;
};

const char *const kRows = R"(with items as (select lswlzd_wlbh from lswlzd where lswlzd_hsfsbh = '01'),
receipts as (
    select h.kcrkd1_rkcbh as ckbh, l.kcrkd2_wlbh as wlbh, l.kcrkd2_mbbh as mbbh, l.kcrkd2_pch as pch,
           h.kcrkd1_ywrq as day, coalesce(l.kcrkd2_sssl, 0) as sl, coalesce(l.kcrkd2_je, 0) as je
      from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh
     where h.kcrkd1_ywrq >= ?::char(8) and h.kcrkd1_ywrq <= ?::char(8)
       and h.kcrkd1_shbz <> 0 and h.kcrkd1_qcbz = 0
       and h.kcrkd1_pjlx not in ('A7', 'D1', 'D4') and not (h.kcrkd1_pjlx = 'A6' and h.kcrkd1_jzbz = 0)
    union all
    select h.kcykd1_rkcbh, l.kcykd2_wlbh, l.kcykd2_mbbh, l.kcykd2_pch, h.kcykd1_ywrq,
           coalesce(l.kcykd2_sl, 0), coalesce(l.kcykd2_je, 0)
      from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh
     where h.kcykd1_ywrq >= ?::char(8) and h.kcykd1_ywrq <= ?::char(8) and h.kcykd1_shbz <> 0
       and h.kcykd1_pjlx not in ('A7', 'D1', 'D4') and not (h.kcykd1_pjlx = 'A6' and h.kcykd1_jzbz = 0)
    union all
    select h.kcyxd1_rkcbh, l.kcyxd2_wlbh, l.kcyxd2_mbbh, l.kcyxd2_pch, h.kcyxd1_ywrq,
           coalesce(l.kcyxd2_sl, 0), coalesce(l.kcyxd2_je, 0)
      from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh
     where h.kcyxd1_ywrq >= ?::char(8) and h.kcyxd1_ywrq <= ?::char(8) and h.kcyxd1_shbz <> 0
       and l.kcyxd2_flzt = 1
       and h.kcyxd1_pjlx not in ('A7', 'D1', 'D4') and not (h.kcyxd1_pjlx = 'A6' and h.kcyxd1_jzbz = 0)
), issues as (
    select h.kcckd1_ckcbh as ckbh, l.kcckd2_wlbh as wlbh, l.kcckd2_mbbh as mbbh, l.kcckd2_pch as pch,
           h.kcckd1_ywrq as day, 1 as tab, l.kcckd2_id as id, coalesce(l.kcckd2_sfsl, 0) as sl,
           l.kcckd2_dj as dj, l.kcckd2_je as je
      from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
     where h.kcckd1_ywrq >= ?::char(8) and h.kcckd1_ywrq <= ?::char(8)
       and h.kcckd1_shbz <> 0 and h.kcckd1_qcbz = 0 and h.kcckd1_hzbz = 0 and h.kcckd1_pjlx <> 'A7'
    union all
    select h.kcykd1_ckcbh, l.kcykd2_wlbh, l.kcykd2_mbbh, l.kcykd2_pch, h.kcykd1_ywrq, 2, l.kcykd2_id,
           coalesce(l.kcykd2_sl, 0), l.kcykd2_dj, l.kcykd2_je
      from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh
     where h.kcykd1_ywrq >= ?::char(8) and h.kcykd1_ywrq <= ?::char(8)
       and h.kcykd1_shbz <> 0 and h.kcykd1_hzbz = 0 and h.kcykd1_pjlx <> 'A7'
    union all
    select h.kcyxd1_ckcbh, l.kcyxd2_wlbh, l.kcyxd2_mbbh, l.kcyxd2_pch, h.kcyxd1_ywrq, 3, l.kcyxd2_id,
           coalesce(l.kcyxd2_sl, 0), l.kcyxd2_dj, l.kcyxd2_je
      from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh
     where h.kcyxd1_ywrq >= ?::char(8) and h.kcyxd1_ywrq <= ?::char(8) and l.kcyxd2_flzt = -1
       and h.kcyxd1_shbz <> 0 and h.kcyxd1_hzbz = 0 and h.kcyxd1_pjlx <> 'A7'
)
select wlbh, ckbh, mbbh, pch, day, sl, je, issued
  from (select ff_wlbh collate "C" as wlbh, ff_ckbh collate "C" as ckbh, ff_mbbh collate "C" as mbbh,
               ff_pch collate "C" as pch, '00000000'::text as day, round(sum(ff_sl * ff_flag), ?::int) as sl,
               round(sum(ff_je * ff_flag), 2) as je, null::numeric[] as issued
          from v_ball
         where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq < ?::char(8) and ff_wlbh in (select lswlzd_wlbh from items)
         group by 1, 2, 3, 4
        union all
        select wlbh collate "C", ckbh collate "C", mbbh collate "C", pch collate "C", day::text, sum(sl), sum(je), null
          from receipts
         where wlbh in (select lswlzd_wlbh from items)
         group by 1, 2, 3, 4, 5
        union all
        select wlbh collate "C", ckbh collate "C", mbbh collate "C", pch collate "C", day::text, sum(sl),
               sum(coalesce(je, 0)), array_agg(sl)
          from issues
         where wlbh in (select lswlzd_wlbh from items)
         group by 1, 2, 3, 4, 5) r
 order by wlbh, ckbh, mbbh, pch, day collate "C", issued nulls first)";

// The issue-side lines of the period: each takes the price of its balance and day (bound as
// arrays), and those whose cost changes are written by line id, one UPDATE per line table in one
// statement. The lines are gathered before they meet the prices (keys compared byte by byte, as
// equality in the book's collation is), and written in the order of their ids.
const char *const kWrite = R"(with prices as materialized (
    select wlbh collate "C" as wlbh, ckbh collate "C" as ckbh, mbbh collate "C" as mbbh, pch collate "C" as pch,
           day collate "C" as day, dj
      from unnest(?::text[], ?::text[], ?::text[], ?::text[], ?::text[], ?::numeric[]) as p (wlbh, ckbh, mbbh, pch, day, dj)
), lines as materialized (
    select 1 as tab, l.kcckd2_id as id, h.kcckd1_ckcbh collate "C" as ckbh, l.kcckd2_wlbh collate "C" as wlbh,
           l.kcckd2_mbbh collate "C" as mbbh, l.kcckd2_pch collate "C" as pch, h.kcckd1_ywrq::text collate "C" as day, coalesce(l.kcckd2_sfsl, 0) as sl, l.kcckd2_dj as dj,
           l.kcckd2_je as je
      from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
     where h.kcckd1_ywrq >= ?::char(8) and h.kcckd1_ywrq <= ?::char(8)
       and h.kcckd1_shbz <> 0 and h.kcckd1_qcbz = 0 and h.kcckd1_hzbz = 0 and h.kcckd1_pjlx <> 'A7'
    union all
    select 2, l.kcykd2_id, h.kcykd1_ckcbh, l.kcykd2_wlbh, l.kcykd2_mbbh, l.kcykd2_pch, h.kcykd1_ywrq::text,
           coalesce(l.kcykd2_sl, 0), l.kcykd2_dj, l.kcykd2_je
      from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh
     where h.kcykd1_ywrq >= ?::char(8) and h.kcykd1_ywrq <= ?::char(8)
       and h.kcykd1_shbz <> 0 and h.kcykd1_hzbz = 0 and h.kcykd1_pjlx <> 'A7'
    union all
    select 3, l.kcyxd2_id, h.kcyxd1_ckcbh, l.kcyxd2_wlbh, l.kcyxd2_mbbh, l.kcyxd2_pch, h.kcyxd1_ywrq::text,
           coalesce(l.kcyxd2_sl, 0), l.kcyxd2_dj, l.kcyxd2_je
      from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh
     where h.kcyxd1_ywrq >= ?::char(8) and h.kcyxd1_ywrq <= ?::char(8) and l.kcyxd2_flzt = -1
       and h.kcyxd1_shbz <> 0 and h.kcyxd1_hzbz = 0 and h.kcyxd1_pjlx <> 'A7'
), costs as materialized (
    select x.tab, x.id, p.dj, round(x.sl * p.dj, 2) as je
      from lines x
      join prices p on p.wlbh = x.wlbh and p.ckbh = x.ckbh and p.mbbh = x.mbbh and p.pch = x.pch and p.day = x.day
     where x.dj is distinct from p.dj or x.je is distinct from round(x.sl * p.dj, 2)
     order by x.tab, x.id
), issues as (
    update kcckd2 l set kcckd2_dj = c.dj, kcckd2_je = c.je from costs c where c.tab = 1 and l.kcckd2_id = c.id
), transfers as (
    update kcykd2 l set kcykd2_dj = c.dj, kcykd2_je = c.je from costs c where c.tab = 2 and l.kcykd2_id = c.id
)
update kcyxd2 l set kcyxd2_dj = c.dj, kcyxd2_je = c.je from costs c where c.tab = 3 and l.kcyxd2_id = c.id)";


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

std::optional<CDecimal> CMovingAverage::Balance::price()
{
    if (!m_priced) {
        m_priced = true;
        if (m_counted) {
            m_price = m_quantity.isZero() ? CDecimal() : serverQuotient(m_amount, m_quantity, m_priceDecimals);
        }
    }
    return m_counted ? std::optional<CDecimal>(m_price) : std::nullopt;
}

void CMovingAverage::Balance::issue(const CDecimal &quantity, const CDecimal &ownAmount)
{
    const std::optional<CDecimal> p = price();
    m_quantity -= quantity;
    m_amount -= p ? (quantity * *p).rounded(2) : ownAmount;
}

CMovingAverage::CMovingAverage(CDatabase &db, CProgress &progress)
    : m_db(db)
    , m_progress(progress)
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

void CMovingAverage::run(const Period &period)
{
    const QString step = QStringLiteral("costing by the moving average");
    const QString &b = period.begin;
    const QString &e = period.end;
    QStringList keys[5]; // material, warehouse, feature, batch, day of each price
    QStringList prices;
    {
        CDbCursor rows(m_db, QString::fromLatin1(kRows), {b, e, b, e, b, e, b, e, b, e, b, e, period.quantityDecimals, b},
                       step);
        QByteArray key;
        QByteArray day;
        std::optional<Balance> balance;
        qint64 read = 0;
        while (!rows.atEnd()) {
            m_progress.report(QString::fromUtf8(kReadingStep), read);
            CRecordset r = rows.fetch(kFetch);
            while (r.next()) {
                ++read;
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
                if (r.isNull(7)) {
                    balance->receive(decimalOf(r.serverText(5)), decimalOf(r.serverText(6)));
                    continue;
                }
                const std::optional<CDecimal> price = balance->price();
                if (!price) {
                    balance->issue(decimalOf(r.serverText(5)), decimalOf(r.serverText(6)));
                    continue;
                }
                ArrayItems quantities(r.serverText(7));
                while (quantities.next()) {
                    balance->issue(decimalOf(quantities.item()));
                }
                for (int i = 0; i < 5; ++i) {
                    keys[i] << r.text(i);
                }
                prices << price->toString();
            }
        }
        rows.close();
    }
    if (prices.isEmpty()) {
        return;
    }
    QVariantList values;
    for (const QStringList &k : keys) {
        values << CDatabase::textArray(k);
    }
    values << CDatabase::textArray(prices) << b << e << b << e << b << e;
    m_progress.report(QString::fromUtf8(kWritingStep), prices.size());
    m_db.execute(QString::fromLatin1(kWrite), values, QStringLiteral("writing the moving-average costs"));
}
