#pragma once

#include <algorithm>
#include <chrono>

// The longest wait the engine sets up, one day: a longer one is cut to it, so that a
// deadline computed from a clock reading cannot overflow.
inline constexpr double LONGEST_WAIT_S = 24.0 * 3600.0;

// `seconds` as a steady-clock duration, at most LONGEST_WAIT_S. A value that is not a
// number or not positive gives no wait at all.
inline std::chrono::steady_clock::duration capped_wait(double seconds)
{
    if (!(seconds > 0.0))
        return std::chrono::steady_clock::duration::zero();
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(seconds, LONGEST_WAIT_S)));
}
