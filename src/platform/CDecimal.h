#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <concepts>

class QDebug;

// An exact decimal for quantities, prices, rates and amounts (numeric(18,6) / numeric(18,2)).
//
// Every value is a 128-bit integer count of 10^-12: one scale for all values makes a grid sum one
// integer add per cell with no alignment, and the product of two 6-place values (qty x price) is
// held exactly, so rounding it to an amount's 2 places rounds once, never twice.
//
// Range: |value| < 10^26 (26 integer digits, 12 decimals). An operation whose result falls outside
// throws std::overflow_error; division by zero throws std::domain_error (divided() can report it
// through *ok instead). Reading text or variants never throws: it reports through *ok.
// x keeps the exact product up to 12 places and rounds the rest half away from zero; / gives 12
// places rounded half away from zero (divided() rounds once to fewer). Rounding is always half
// away from zero. Nothing passes through double except the named fromDouble() and toDouble().
class CDecimal
{
public:
    static constexpr int kScale = 12; // decimals held

    constexpr CDecimal() = default; // zero
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr CDecimal(T value)
        : m_raw(static_cast<__int128>(value) * kUnit)
    {
    }
    template <std::floating_point T>
    CDecimal(T) = delete; // a double is taken only through fromDouble()

    // PostgreSQL numeric text: blanks around, an optional sign, digits with an optional point
    // ("+1.5", " 2 ", "-.5", "5."). More than 12 decimals round half away from zero. No exponent,
    // no separators, no NaN: such text, an empty text and values beyond the range give zero and
    // *ok false.
    static CDecimal fromString(QStringView text, bool *ok = nullptr);
    // Numeric text (QString or QByteArray), integers or a CDecimal. A null or invalid variant is
    // zero (SQL NULL counts as nothing). A double is refused (*ok false): use fromDouble().
    static CDecimal fromVariant(const QVariant &value, bool *ok = nullptr);
    // The double's shortest round-trip text, so 0.1 becomes exactly 0.1; not finite or out of
    // range gives zero and *ok false.
    static CDecimal fromDouble(double value, bool *ok = nullptr);

    QString toString() const;             // plain: "12.5", "3", "-0.000001"
    QString toString(int decimals) const; // rounded to and written with exactly that many decimals
    double toDouble() const;              // the nearest double, for callers that want a number

    CDecimal rounded(int places) const; // half away from zero; places taken within 0..12
    // This divided by divisor, rounded once to places (0..12). Division by zero throws
    // std::domain_error, or gives zero and *ok false when ok is given.
    CDecimal divided(const CDecimal &divisor, int places = kScale, bool *ok = nullptr) const;

    bool isZero() const { return m_raw == 0; }
    int sign() const { return m_raw > 0 ? 1 : (m_raw < 0 ? -1 : 0); }
    CDecimal abs() const { return m_raw < 0 ? -*this : *this; }
    CDecimal operator-() const { return fromRaw(-m_raw); }

    // On a throw the value is left as it was.
    CDecimal &operator+=(const CDecimal &other)
    {
        __int128 r;
        if (__builtin_add_overflow(m_raw, other.m_raw, &r) || r >= kLimit || r <= -kLimit) {
            throwOverflow();
        }
        m_raw = r;
        return *this;
    }
    CDecimal &operator-=(const CDecimal &other)
    {
        __int128 r;
        if (__builtin_sub_overflow(m_raw, other.m_raw, &r) || r >= kLimit || r <= -kLimit) {
            throwOverflow();
        }
        m_raw = r;
        return *this;
    }
    CDecimal &operator*=(const CDecimal &other);
    CDecimal &operator/=(const CDecimal &other) { return *this = divided(other); }

    friend CDecimal operator+(CDecimal a, const CDecimal &b) { return a += b; }
    friend CDecimal operator-(CDecimal a, const CDecimal &b) { return a -= b; }
    friend CDecimal operator*(CDecimal a, const CDecimal &b) { return a *= b; }
    friend CDecimal operator/(const CDecimal &a, const CDecimal &b) { return a.divided(b); }

    friend bool operator==(const CDecimal &a, const CDecimal &b) { return a.m_raw == b.m_raw; }
    friend std::strong_ordering operator<=>(const CDecimal &a, const CDecimal &b)
    {
        return a.m_raw < b.m_raw ? std::strong_ordering::less
                                 : (a.m_raw > b.m_raw ? std::strong_ordering::greater : std::strong_ordering::equal);
    }
    friend size_t qHash(const CDecimal &d, size_t seed = 0)
    {
        return qHashMulti(seed, static_cast<quint64>(d.m_raw), static_cast<quint64>(d.m_raw >> 64));
    }

private:
    static constexpr __int128 kUnit = 1000000000000LL; // 10^kScale
    static constexpr __int128 kLimit = static_cast<__int128>(10000000000000000000ULL) * 10000000000000000000ULL;
    // 10^38: |m_raw| stays below, 10^26 in value

    static CDecimal fromRaw(__int128 raw)
    {
        CDecimal d;
        d.m_raw = raw;
        return d;
    }
    [[noreturn]] static void throwOverflow();

    __int128 m_raw = 0; // the value times 10^12
};

QDebug operator<<(QDebug debug, const CDecimal &value);

Q_DECLARE_METATYPE(CDecimal)
