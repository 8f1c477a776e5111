#pragma once

#include "host_text.h"

#include <optional>
#include <string>

// The first IPv4 address the system resolver gives for `host`, in dotted form; none on
// any failure. Blocks for as long as the resolver takes.
std::optional<std::string> resolve_ip(const std::string& host);
