#include "text_chars.h"

namespace chars {

namespace {

enum class End { front, back };

// How many bytes of white space `s` has at `end`: one ASCII space, one of `also_spaces`, or 0.
std::size_t space_at(std::string_view s, End end, std::span<const std::string_view> also_spaces)
{
    if (s.empty())
        return 0;
    if (is_space(end == End::front ? s.front() : s.back()))
        return 1;
    for (const std::string_view space : also_spaces) {
        if (end == End::front ? s.starts_with(space) : s.ends_with(space))
            return space.size();
    }
    return 0;
}

} // namespace

std::string_view trimmed(std::string_view s, std::span<const std::string_view> also_spaces)
{
    while (const std::size_t n = space_at(s, End::front, also_spaces))
        s.remove_prefix(n);
    while (const std::size_t n = space_at(s, End::back, also_spaces))
        s.remove_suffix(n);
    return s;
}

} // namespace chars
