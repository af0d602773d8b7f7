#include "CColumnDef.h"

#include <array>
#include <utility>

namespace {
const std::array<std::pair<const char *, CColumnDef::Type>, 9> kTypeCodes{{
    {"S", CColumnDef::Type::Text},
    {"D", CColumnDef::Type::Date},
    {"C", CColumnDef::Type::Check},
    {"N", CColumnDef::Type::Number},
    {"NF", CColumnDef::Type::AuxQuantity},
    {"NZ", CColumnDef::Type::Quantity},
    {"ND", CColumnDef::Type::Price},
    {"NJ", CColumnDef::Type::Amount},
    {"NB", CColumnDef::Type::Percent},
}};
} // namespace

bool CColumnDef::isNumeric() const
{
    return codeOf(type).startsWith(QLatin1Char('N'));
}

bool CColumnDef::isSummable() const
{
    return isNumeric() && type != Type::Number;
}

bool CColumnDef::isNegatedOnReversal() const
{
    return type == Type::AuxQuantity || type == Type::Quantity || type == Type::Amount;
}

int CColumnDef::decimals(int auxQuantityDecimals, int quantityDecimals, int priceDecimals) const
{
    switch (type) {
    case Type::AuxQuantity:
        return auxQuantityDecimals;
    case Type::Quantity:
        return quantityDecimals;
    case Type::Price:
        return priceDecimals;
    case Type::Amount:
    case Type::Percent:
        return 2;
    case Type::Text:
    case Type::Date:
    case Type::Check:
    case Type::Number:
        break;
    }
    return -1;
}

Qt::Alignment CColumnDef::qtAlignment() const
{
    if (alignment == Alignment::General) {
        return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const int code = static_cast<int>(alignment);
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

bool CColumnDef::typeFromCode(const QString &code, Type *type)
{
    const QString trimmed = code.trimmed();
    for (const auto &[text, value] : kTypeCodes) {
        if (trimmed == QLatin1String(text)) {
            if (type) {
                *type = value;
            }
            return true;
        }
    }
    return false;
}

QString CColumnDef::codeOf(Type type)
{
    for (const auto &[text, value] : kTypeCodes) {
        if (value == type) {
            return QString::fromLatin1(text);
        }
    }
    return QString();
}

bool CColumnDef::alignmentFromCode(int code, Alignment *alignment)
{
    if (code < 0 || code > static_cast<int>(Alignment::General)) {
        return false;
    }
    if (alignment) {
        *alignment = static_cast<Alignment>(code);
    }
    return true;
}
