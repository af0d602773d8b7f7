#include "COrcusReferences.h"

#include <QString>

namespace ss = orcus::spreadsheet;

ss::src_address_t COrcusReferences::resolve_address(std::string_view address)
{
    QString a = QString::fromUtf8(address.data(), qsizetype(address.size()));
    const qsizetype dot = a.lastIndexOf(u'.');
    if (dot >= 0) {
        a = a.mid(dot + 1);
    }
    a.remove(u'$').remove(u'[').remove(u']');
    int col = 0;
    qsizetype i = 0;
    for (; i < a.size() && a.at(i).isLetter(); ++i) {
        col = col * 26 + (a.at(i).toUpper().unicode() - 'A' + 1);
    }
    const int row = a.mid(i).toInt();
    return ss::src_address_t{0, row > 0 ? row - 1 : 0, col > 0 ? col - 1 : 0};
}

ss::src_range_t COrcusReferences::resolve_range(std::string_view range)
{
    const std::size_t colon = range.find(':');
    if (colon == std::string_view::npos) {
        const ss::src_address_t a = resolve_address(range);
        return ss::src_range_t{a, a};
    }
    return ss::src_range_t{resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
}
