#pragma once

#include <chrono>

// How often the live views draw what waits for them. Results can arrive far faster than a
// screen shows them; the views keep only the latest state and draw it at most this often, so
// their work per second is bounded by what they show, not by the probe rate.
inline constexpr std::chrono::milliseconds DRAW_PERIOD(50);
