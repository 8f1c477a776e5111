/*
 * Decides whether a host's text is acceptable and rewrites numeric addresses for the resolver.
 * Both entry points first ask is_numeric_form, which sends text made of digits and dots to
 * parse_ipv4; other text meets the name rules or is returned as it came. No state is kept between
 * calls.
 */
#include "host_text.h"

#include "text_chars.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using chars::is_digit;

// A decimal part of any length read as a number capped just above 255, so that a long
// run of digits cannot overflow.
int capped_value(std::string_view digits)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Tested after each digit, so value is at most 255 before the next multiplication and
        // never passes 2559: "0010" gives 10, "99999" stops at 999.
        if (value > 255)
            return 256;
    }
    return value;
}

// The four numbers of a dotted IPv4 address in the numeric form, or none when it is not one.
std::optional<std::array<int, 4>> parse_ipv4(std::string_view s)
{
    std::array<int, 4> numbers{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = s.find('.', start);
        const std::string_view part =
            s.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // all_of is true for an empty part, hence the separate test; the count test keeps a fifth
        // part from being written past the array.
        if (count == numbers.size() || part.empty() ||
            !std::all_of(part.begin(), part.end(), is_digit))
            return std::nullopt;
        numbers[count] = capped_value(part);
        if (numbers[count] > 255)
            return std::nullopt;
        ++count;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (count != numbers.size())
        return std::nullopt;
    return numbers;
}

bool is_numeric_form(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), is_digit) &&
           std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c) || c == '.'; });
}

} // namespace

bool is_valid_host(std::string_view text)
{
    const std::string_view s = chars::trimmed(text);
    if (s.empty())
        return false;

    // Digits and dots alone must form a full address, so "1.2.3" is refused here.
    if (is_numeric_form(s))
        return parse_ipv4(s).has_value();

    if (s.find('.') == std::string_view::npos)
        return false;
    const bool allowed = std::all_of(s.begin(), s.end(), [](char c) {
        return chars::is_letter(c) || is_digit(c) || c == '.' || c == '-';
    });
    return allowed && s.find("..") == std::string_view::npos && s.front() != '.' && s.back() != '.';
}

std::string resolver_form(std::string_view host)
{
    // Nothing is trimmed here: a surrounding space makes the host non-numeric and it comes back
    // unchanged.
    const auto numbers = is_numeric_form(host) ? parse_ipv4(host) : std::nullopt;
    if (!numbers)
        return std::string(host);
    std::string plain;
    for (const int n : *numbers) {
        if (!plain.empty())
            plain += '.';
        plain += std::to_string(n);
    }
    return plain;
}
