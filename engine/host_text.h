#pragma once

#include <string>
#include <string_view>

// What a host's text means, without any lookup: pure functions, safe on any thread.

// Whether `text` (trimmed) is acceptable as a target host: a dotted IPv4 address of four
// decimal parts in 0..255 (leading zeros and any number of digits allowed), or a name of
// ASCII letters, digits, '.' and '-' holding at least one dot, with no empty label.
// Never fails.
bool is_valid_host(std::string_view text);

// `host` as the resolver must be given it: a dotted IPv4 address in the numeric form is
// written without leading zeros ("127.010.0.1" becomes "127.10.0.1"), because the system
// resolver reads a leading zero as octal and would reach another address than the one the
// user typed and was validated. Any other host is returned unchanged.
std::string resolver_form(std::string_view host);
