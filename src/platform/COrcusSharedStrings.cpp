#include "COrcusSharedStrings.h"

namespace {

QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QString COrcusSharedStrings::text(std::size_t index) const
{
    return index < std::size_t(m_strings.size()) ? m_strings[qsizetype(index)] : QString();
}

std::size_t COrcusSharedStrings::push(const QString &text)
{
    m_strings.push_back(text);
    return std::size_t(m_strings.size()) - 1;
}

std::size_t COrcusSharedStrings::append(std::string_view s)
{
    return push(fromView(s));
}

std::size_t COrcusSharedStrings::add(std::string_view s)
{
    const QString text = fromView(s);
    const auto known = m_index.constFind(text);
    if (known != m_index.constEnd()) {
        return *known;
    }
    const std::size_t i = push(text);
    m_index.insert(text, i);
    return i;
}

void COrcusSharedStrings::append_segment(std::string_view s)
{
    m_segments += fromView(s);
}

std::size_t COrcusSharedStrings::commit_segments()
{
    const std::size_t i = push(m_segments);
    m_segments.clear();
    return i;
}
