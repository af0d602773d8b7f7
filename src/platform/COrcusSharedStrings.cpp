#include "COrcusSharedStrings.h"

QString COrcusSharedStrings::text(std::size_t index) const
{
    if (index >= m_ends.size()) {
        return QString();
    }
    const std::size_t start = index == 0 ? 0 : m_ends[index - 1];
    return QString::fromUtf8(m_bytes.data() + start, qsizetype(m_ends[index] - start));
}

std::size_t COrcusSharedStrings::size(std::size_t index) const
{
    if (index >= m_ends.size()) {
        return 0;
    }
    return m_ends[index] - (index == 0 ? 0 : m_ends[index - 1]);
}

std::size_t COrcusSharedStrings::push(std::string_view text)
{
    m_bytes.append(text);
    m_ends.push_back(m_bytes.size());
    return m_ends.size() - 1;
}

void COrcusSharedStrings::reserve(std::size_t bytes, std::size_t count)
{
    m_bytes.reserve(m_bytes.size() + bytes);
    m_ends.reserve(m_ends.size() + count);
}

std::size_t COrcusSharedStrings::append(std::string_view s)
{
    return push(s);
}

std::size_t COrcusSharedStrings::add(std::string_view s)
{
    const auto [it, added] = m_index.try_emplace(std::string(s), m_ends.size());
    if (added) {
        push(s);
    }
    return it->second;
}

void COrcusSharedStrings::append_segment(std::string_view s)
{
    m_segments.append(s);
}

std::size_t COrcusSharedStrings::commit_segments()
{
    const std::size_t i = push(m_segments);
    m_segments.clear();
    return i;
}
