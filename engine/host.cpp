#include "host.h"

#include "net_socket.h"

#include <algorithm>

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A decimal part of any length read as a number capped just above 255, so that a long
// run of digits cannot overflow.
int capped_value(std::string_view digits)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 255)
            return 256;
    }
    return value;
}

bool is_valid_ipv4(std::string_view s)
{
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = s.find('.', start);
        const std::string_view part = s.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty() || capped_value(part) > 255)
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

} // namespace

bool is_valid_host(std::string_view text)
{
    const std::string_view s = trimmed(text);
    if (s.empty())
        return false;

    const bool has_digit = std::any_of(s.begin(), s.end(), is_digit);
    const bool only_digits_and_dots =
        std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c) || c == '.'; });
    if (has_digit && only_digits_and_dots)
        return is_valid_ipv4(s);

    if (s.find('.') == std::string_view::npos)
        return false;
    const bool allowed = std::all_of(s.begin(), s.end(), [](char c) {
        return is_letter(c) || is_digit(c) || c == '.' || c == '-';
    });
    return allowed && s.find("..") == std::string_view::npos && s.front() != '.' &&
           s.back() != '.';
}

std::optional<std::string> resolve_ip(const std::string& host)
{
    return net::resolve_ipv4(host);
}
