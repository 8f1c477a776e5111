/*
 * Both producers take the same path: change the shared state under the mutex, learn there whether
 * the flag was still clear, and call the callback only after unlocking. hand_over drains lines and
 * positions in one locked step and clears the flag, which arms the next wake.
 */
#include "results_feed/result_inbox.h"

#include <utility>

ResultInbox::ResultInbox(std::size_t line_capacity, std::function<void()> wake)
    : wake_(std::move(wake)), lines_(line_capacity)
{
}

bool ResultInbox::first_since_hand_over()
{
    if (woken_)
        return false;
    woken_ = true;
    return true;
}

void ResultInbox::add_line(QString line)
{
    bool wake = false;
    QString gone; // freed outside the lock
    {
        const std::lock_guard lock(mutex_);
        if (lines_.push(std::move(line), gone))
            ++dropped_;
        wake = first_since_hand_over();
    }
    if (wake)
        wake_();
}

void ResultInbox::flag_position(int position)
{
    if (position < 0)
        return;
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        const auto index = static_cast<std::size_t>(position);
        if (index >= flagged_.size())
            flagged_.resize(index + 1);
        // Position 7 flagged three times before a hand-over enters the list once.
        if (!flagged_[index]) {
            flagged_[index] = true;
            positions_.push_back(position);
        }
        wake = first_since_hand_over();
    }
    if (wake)
        wake_();
}

void ResultInbox::hand_over(Batch& into, const Pacing& pacing)
{
    into.lines.clear();
    into.positions.clear();
    const std::lock_guard lock(mutex_);
    // Pacing runs with the lock held, so it must not call back into this inbox: the mutex is not
    // recursive.
    const LogPace::Share share = pacing(lines_.size(), std::exchange(dropped_, 0));
    lines_.skip(share.skipped);
    for (std::size_t i = 0; i < share.shown && !lines_.empty(); ++i)
        into.lines.push_back(lines_.pop());
    into.not_shown = share.noted;
    into.lines_left = !lines_.empty();
    // The flags are found through the list, so they are cleared before the swap empties it.
    for (const int position : positions_)
        flagged_[static_cast<std::size_t>(position)] = false;
    into.positions.swap(positions_);
    // Cleared even when lines remain: those wake nobody by themselves, so the caller has to act on
    // lines_left.
    woken_ = false;
}
