#pragma once

#include <cstddef>
#include <iterator>

// A screenshot arrives as tens of MiB of text that is read once, front to back, and turned
// into something smaller. The pages already read are handed back to the system while the
// rest is still being read, so the text and what is made of it are never both resident in
// full. Only for a buffer that nobody else holds: what was given back reads as zeros.
namespace ReadPages {

// Gives back the whole pages inside [from, to); returns where the next call starts (`from`
// when nothing was given back).
const char *release(const char *from, const char *to);

// Reads [begin, end) once, as the JSON parser's input, giving back what it has read in steps
// of a MiB; the first `kept` bytes stay readable.
class Reader
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    // The end of the input: it never moves.
    explicit Reader(const char *end)
        : m_position(end)
        , m_releaseFrom(end)
        , m_nextRelease(end)
    {}
    Reader(const char *begin, std::size_t kept)
        : m_position(begin)
        , m_releaseFrom(begin + kept)
        , m_nextRelease(m_releaseFrom + step)
    {}

    reference operator*() const { return *m_position; }
    Reader &operator++()
    {
        if (++m_position == m_nextRelease) {
            m_releaseFrom = release(m_releaseFrom, m_position);
            m_nextRelease = m_position + step;
        }
        return *this;
    }
    Reader operator++(int)
    {
        Reader before = *this;
        ++*this;
        return before;
    }
    bool operator==(const Reader &other) const { return m_position == other.m_position; }
    bool operator!=(const Reader &other) const { return m_position != other.m_position; }

private:
    static constexpr std::ptrdiff_t step = 1024 * 1024;

    const char *m_position;
    const char *m_releaseFrom;
    const char *m_nextRelease;
};

} // namespace ReadPages
