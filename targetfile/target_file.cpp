#include "target_file.h"

#include "host_text.h"
#include "text_chars.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The white-space characters beyond ASCII, UTF-8 encoded. A line typed or pasted in an
// editor may carry a no-break or ideographic space at either end.
constexpr std::array<std::string_view, 19> UNICODE_SPACES = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

std::string_view trimmed(std::string_view s)
{
    return chars::trimmed(s, UNICODE_SPACES);
}

// Any run of digits, saturated so that a long one cannot overflow.
int port_value(std::string_view digits)
{
    constexpr int most = std::numeric_limits<int>::max();
    int value = 0;
    for (const char c : digits) {
        const int d = c - '0';
        if (value > (most - d) / 10)
            return most;
        value = value * 10 + d;
    }
    return value;
}

// The target one line names, or none when the line is to be skipped.
std::optional<HostPort> parse_line(std::string_view raw)
{
    const std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = trimmed(line.substr(0, colon));
    const std::string_view port = trimmed(line.substr(colon + 1));
    if (port.empty() || !std::all_of(port.begin(), port.end(), chars::is_digit))
        return std::nullopt;
    if (!is_valid_host(host))
        return std::nullopt;
    return HostPort{std::string(host), port_value(port)};
}

} // namespace

std::vector<HostPort> read_target_file(std::string_view bytes, const std::vector<HostPort>& listed)
{
    // Editors on Windows often open a UTF-8 file with a byte-order mark; it belongs to no line.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (bytes.starts_with(byte_order_mark))
        bytes.remove_prefix(byte_order_mark.size());
    const std::string text = drop_invalid_utf8(bytes);

    std::vector<HostPort> named;
    const std::string_view all = text;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find_first_of("\r\n", start);
        const std::string_view line =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos)
            start = all.size();
        else if (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n')
            start = end + 2;
        else
            start = end + 1;

        if (std::optional<HostPort> target = parse_line(line))
            named.push_back(std::move(*target));
    }
    return without_duplicates(std::move(named), listed);
}

std::string write_target_file(const std::vector<HostPort>& targets, std::string_view line_end)
{
    std::string out;
    out.append(TARGET_FILE_HEADER).append(line_end);
    for (const HostPort& target : targets)
        out.append(target.host).append(":").append(std::to_string(target.port)).append(line_end);
    return out;
}
