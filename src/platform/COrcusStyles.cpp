#include "COrcusStyles.h"

namespace {

// A format the file defines without an id of its own (as .ods does) is numbered past the built-in ones.
constexpr std::size_t kOwnFormats = 100000;

} // namespace

std::optional<std::size_t> COrcusStyles::numberFormatOf(std::size_t xf) const
{
    if (xf >= m_xfFormats.size()) {
        return std::nullopt;
    }
    return m_xfFormats[xf];
}

std::optional<QString> COrcusStyles::formatCode(std::size_t id) const
{
    const auto it = m_formatCodes.find(id);
    if (it == m_formatCodes.end()) {
        return std::nullopt;
    }
    return it->second;
}

void COrcusStyles::set_number_format_code(std::string_view s)
{
    m_formatCode = QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::size_t COrcusStyles::commit_number_format()
{
    const std::size_t id = m_formatId ? *m_formatId : kOwnFormats + m_formatCodes.size();
    m_formatCodes[id] = m_formatCode;
    m_formatId.reset();
    m_formatCode.clear();
    return id;
}

std::size_t COrcusStyles::commit_cell_xf()
{
    m_xfFormats.push_back(m_xfFormat);
    m_xfFormat = 0;
    return m_xfFormats.size() - 1;
}

std::size_t COrcusStyles::resetXf()
{
    m_xfFormat = 0;
    return 0;
}
