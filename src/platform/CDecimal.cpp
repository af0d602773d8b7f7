#include "CDecimal.h"

#include <QDebug>
#include <QLocale>
#include <QtNumeric>

#include <stdexcept>

namespace {
using u128 = unsigned __int128;

// A QVariant holding a CDecimal converts to its text: the database layer binds such values as text.
[[maybe_unused]] const bool s_registered = [] {
    qRegisterMetaType<CDecimal>();
    return QMetaType::registerConverter<CDecimal, QString>([](const CDecimal &d) { return d.toString(); });
}();

constexpr u128 upow10(int n)
{
    u128 p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

constexpr u128 kUnit = upow10(CDecimal::kScale);
constexpr u128 kLimit = upow10(38);

u128 magnitude(__int128 raw)
{
    return raw < 0 ? static_cast<u128>(0) - static_cast<u128>(raw) : static_cast<u128>(raw);
}

// A magnitude rounded half away from zero to places decimals (of the 12 held); may reach kLimit.
u128 roundMagnitude(u128 m, int places)
{
    if (places >= CDecimal::kScale) {
        return m;
    }
    const u128 f = upow10(CDecimal::kScale - qMax(places, 0));
    const u128 q = m / f;
    const u128 r = m % f;
    return (r >= f - r ? q + 1 : q) * f;
}

// n / d rounded half away from zero, n being the 256-bit number hi * 2^128 + lo. False when the
// quotient does not fit in 128 bits.
bool divideRounded(u128 hi, u128 lo, u128 d, u128 *quotient)
{
    u128 q = 0;
    u128 rem = 0;
    if (hi == 0) {
        q = lo / d;
        rem = lo % d;
    } else {
        if (hi >= d) {
            return false; // the quotient would need more than 128 bits
        }
        // shift-subtract over the low half; rem < d < 2^127, so shifting it left cannot overflow
        rem = hi;
        for (int bit = 127; bit >= 0; --bit) {
            const bool carry = rem >> 127;
            rem = (rem << 1) | ((lo >> bit) & 1);
            q <<= 1;
            if (carry || rem >= d) {
                rem -= d;
                q |= 1;
            }
        }
    }
    if (rem >= d - rem) {
        if (q == ~static_cast<u128>(0)) {
            return false;
        }
        ++q;
    }
    *quotient = q;
    return true;
}

// The full 256-bit product of two 128-bit magnitudes.
void multiplyWide(u128 a, u128 b, u128 *hi, u128 *lo)
{
    const u128 mask = ~static_cast<quint64>(0);
    const u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 mid = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    *lo = (mid << 64) | (p00 & mask);
    *hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// Digits of a magnitude that is a count of 10^-12, split at the point.
QString formatMagnitude(bool negative, u128 m, int decimals, bool plain)
{
    negative = negative && m != 0; // m is rounded already: never "-0.00"
    char digits[48];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0 || n <= CDecimal::kScale);
    // digits[] is reversed: [0, 12) the decimals, [12, n) the integer part
    int first = CDecimal::kScale - qMin(decimals, CDecimal::kScale);
    if (plain) {
        while (first < CDecimal::kScale && digits[first] == '0') {
            ++first;
        }
    }
    QString s;
    s.reserve(n + 2 + qMax(decimals - CDecimal::kScale, 0));
    if (negative) {
        s += QLatin1Char('-');
    }
    for (int i = n - 1; i >= CDecimal::kScale; --i) {
        s += QLatin1Char(digits[i]);
    }
    if (first < CDecimal::kScale || (!plain && decimals > 0)) {
        s += QLatin1Char('.');
    }
    for (int i = CDecimal::kScale - 1; i >= first; --i) {
        s += QLatin1Char(digits[i]);
    }
    if (!plain && decimals > CDecimal::kScale) {
        s += QString(decimals - CDecimal::kScale, QLatin1Char('0'));
    }
    return s;
}
} // namespace

CDecimal CDecimal::fromString(QStringView text, bool *ok)
{
    if (ok) {
        *ok = false;
    }
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    const u128 intLimit = kLimit / kUnit;
    u128 whole = 0;
    u128 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    for (; i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9'; ++i) {
        whole = whole * 10 + (t[i].unicode() - '0');
        if (whole >= intLimit) {
            return {};
        }
        anyDigit = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9'; ++i) {
            const int digit = t[i].unicode() - '0';
            if (fractionDigits < kScale) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (fractionDigits++ == kScale) {
                roundUp = digit >= 5; // the first dropped digit decides half away from zero
            }
            anyDigit = true;
        }
    }
    if (!anyDigit || i != t.size()) {
        return {};
    }
    const u128 m = whole * kUnit + fraction * upow10(kScale - qMin(fractionDigits, int(kScale))) + (roundUp ? 1 : 0);
    if (m >= kLimit) {
        return {};
    }
    if (ok) {
        *ok = true;
    }
    const __int128 raw = static_cast<__int128>(m);
    return fromRaw(negative ? -raw : raw);
}

CDecimal CDecimal::fromVariant(const QVariant &value, bool *ok)
{
    if (ok) {
        *ok = true;
    }
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return fromString(value.toString(), ok);
    case QMetaType::QByteArray:
        return fromString(QString::fromLatin1(value.toByteArray()), ok);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return CDecimal(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return CDecimal(value.toULongLong());
    default:
        if (value.metaType() == QMetaType::fromType<CDecimal>()) {
            return value.value<CDecimal>();
        }
        break;
    }
    if (ok) {
        *ok = false;
    }
    return {};
}

CDecimal CDecimal::fromDouble(double value, bool *ok)
{
    if (!qIsFinite(value)) {
        if (ok) {
            *ok = false;
        }
        return {};
    }
    return fromString(QString::number(value, 'f', QLocale::FloatingPointShortest), ok);
}

QString CDecimal::toString() const
{
    return formatMagnitude(m_raw < 0, magnitude(m_raw), kScale, true);
}

QString CDecimal::toString(int decimals) const
{
    decimals = qMax(decimals, 0);
    return formatMagnitude(m_raw < 0, roundMagnitude(magnitude(m_raw), decimals), decimals, false);
}

double CDecimal::toDouble() const
{
    const u128 m = magnitude(m_raw);
    if (m < (static_cast<u128>(1) << 53)) {
        return static_cast<double>(m_raw) / 1e12; // both exact: one correctly rounded division
    }
    return toString().toDouble();
}

CDecimal CDecimal::rounded(int places) const
{
    const u128 m = roundMagnitude(magnitude(m_raw), places);
    if (m >= kLimit) {
        throwOverflow();
    }
    const __int128 raw = static_cast<__int128>(m);
    return fromRaw(m_raw < 0 ? -raw : raw);
}

CDecimal CDecimal::divided(const CDecimal &divisor, int places, bool *ok) const
{
    if (divisor.m_raw == 0) {
        if (ok) {
            *ok = false;
            return {};
        }
        throw std::domain_error("CDecimal: division by zero");
    }
    if (ok) {
        *ok = true;
    }
    places = qBound(0, places, int(kScale));
    // this / divisor = a / b for the raw counts; the result in units of 10^-places is a * 10^places / b
    u128 hi = 0;
    u128 lo = 0;
    multiplyWide(magnitude(m_raw), upow10(places), &hi, &lo);
    u128 q = 0;
    const u128 step = upow10(kScale - places);
    if (!divideRounded(hi, lo, magnitude(divisor.m_raw), &q) || q >= kLimit / step) {
        throwOverflow();
    }
    const __int128 raw = static_cast<__int128>(q * step);
    return fromRaw((m_raw < 0) != (divisor.m_raw < 0) ? -raw : raw);
}

CDecimal &CDecimal::operator*=(const CDecimal &other)
{
    u128 hi = 0;
    u128 lo = 0;
    multiplyWide(magnitude(m_raw), magnitude(other.m_raw), &hi, &lo);
    u128 q = 0;
    if (!divideRounded(hi, lo, kUnit, &q) || q >= kLimit) {
        throwOverflow();
    }
    const __int128 raw = static_cast<__int128>(q);
    m_raw = (m_raw < 0) != (other.m_raw < 0) ? -raw : raw;
    return *this;
}

void CDecimal::throwOverflow()
{
    throw std::overflow_error("CDecimal: result beyond 26 integer digits");
}

QDebug operator<<(QDebug debug, const CDecimal &value)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "CDecimal(" << value.toString() << ')';
    return debug;
}
