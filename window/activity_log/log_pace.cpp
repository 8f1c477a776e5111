#include "activity_log/log_pace.h"

#include <algorithm>
#include <cmath>

LogPace::Share LogPace::share(std::size_t waiting, std::size_t dropped, std::size_t own_lines,
                              Clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - allowance_at_).count();
    allowance_at_ = std::max(allowance_at_, now);
    allowance_ =
        std::min<double>(LINES_IN_A_BURST, allowance_ + std::max(0.0, seconds) * LINES_PER_SECOND);
    const auto allowed = static_cast<std::size_t>(std::floor(allowance_));

    Share share;
    // The lines the pace will not reach in time are skipped, the oldest first.
    share.skipped = waiting > allowed ? waiting - allowed : 0;
    const std::size_t left = waiting - share.skipped;
    share.shown = own_lines > 0 ? left : std::min(left, LINES_PER_DRAWING);
    share.noted = dropped + share.skipped;
    // The window's own lines may go beyond the pace, but leave no debt behind them.
    const std::size_t drawn = share.shown + own_lines + (share.noted > 0 ? 1 : 0);
    allowance_ = std::max(0.0, allowance_ - static_cast<double>(drawn));
    return share;
}
