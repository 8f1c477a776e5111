#pragma once

#include <optional>
#include <string>

// The reason words a probe can end with. "OK" alone means online.
namespace reason {
inline constexpr const char* ok = "OK";
inline constexpr const char* dns = "DNS";
inline constexpr const char* timeout = "TIMEOUT";
inline constexpr const char* refused = "REFUSED";
inline constexpr const char* unreachable = "UNREACHABLE";
inline constexpr const char* error = "ERROR";
} // namespace reason

// Outcome of one connection attempt to a target.
struct ProbeResult {
    bool ok = false;
    std::optional<double> ms; // connect latency in milliseconds, set only on success
    std::string reason;       // one of the reason words
};
