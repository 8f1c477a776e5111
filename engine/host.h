#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether `text` (trimmed) is acceptable as a target host: a dotted IPv4 address of four
// decimal parts in 0..255 (leading zeros and any number of digits allowed), or a name of
// ASCII letters, digits, '.' and '-' holding at least one dot, with no empty label.
// Pure; never fails.
bool is_valid_host(std::string_view text);

// The first IPv4 address the system resolver gives for `host`, in dotted form; none on
// any failure. Blocks for as long as the resolver takes.
std::optional<std::string> resolve_ip(const std::string& host);
