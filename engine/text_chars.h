#pragma once

#include <span>
#include <string_view>

// Character tests and trimming shared by the host check and the target-file reader. ASCII
// only: a letter or digit of another script is neither.
namespace chars {

constexpr bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `s` without the ASCII white space at either end, nor any of `also_spaces` (multi-byte
// sequences that count as white space too).
std::string_view trimmed(std::string_view s, std::span<const std::string_view> also_spaces = {});

} // namespace chars
