#pragma once

#include <optional>
#include <string>
#include <string_view>

// The reason words a probe can end with. "OK" alone means online.
namespace reason {
inline constexpr const char* ok = "OK";
inline constexpr const char* dns = "DNS";
inline constexpr const char* timeout = "TIMEOUT";
inline constexpr const char* refused = "REFUSED";
inline constexpr const char* unreachable = "UNREACHABLE";
inline constexpr const char* error = "ERROR";
} // namespace reason

// Whether a target whose latest probe ended with `reason_word` is online: "OK" alone.
inline bool is_online(std::string_view reason_word)
{
    return reason_word == reason::ok;
}

// Outcome of one connection attempt to a target.
struct ProbeResult {
    bool ok = false;
    std::optional<double> ms; // connect latency in milliseconds, set only on success
    std::string reason;       // one of the reason words
};
