/*
 * Keeps one target's running statistics: each probe result updates counters, latency figures and a
 * ring of recent outcomes under the record's lock. Readers take the same lock and leave with
 * copies, while the online flag is read without it. The `_locked` helpers and `push_history` take
 * no lock themselves and rely on the caller holding it; the mutex is not recursive, so locking
 * again inside them would deadlock.
 */
#include "target_stats.h"

#include <utility>

std::vector<HostPort> listed_targets(const TargetList& list)
{
    std::vector<HostPort> named;
    named.reserve(list.size());
    for (const auto& target : list)
        named.push_back({target->host, target->port});
    return named;
}

TargetStats::TargetStats(std::string host_, int port_, std::optional<std::string> ip_)
    : host(std::move(host_)), port(port_), ip(std::move(ip_))
{
}

void TargetStats::record(const ProbeResult& result)
{
    const std::lock_guard lock(mutex_);
    last_reason_ = result.reason;
    // Relaxed order is enough because readers of the flag draw no conclusion about the other
    // fields from it.
    online_.store(is_online(last_reason_), std::memory_order_relaxed);
    if (result.ok) {
        const double ms = result.ms.value_or(0.0);
        last_ms_ = ms;
        // The first success seeds both extremes; compared against the initial 0.0 instead, the
        // minimum would stay at zero. This test must come before `ok_` is incremented.
        if (ok_ == 0) {
            latency_min_ = latency_max_ = ms;
        } else {
            if (ms < latency_min_)
                latency_min_ = ms;
            if (ms > latency_max_)
                latency_max_ = ms;
        }
        latency_sum_ += ms;
        ++ok_;
        push_history(ms);
    } else {
        ++fail_;
        last_ms_.reset();
        // A failure still takes a slot, as an empty value, so the history keeps its place in probe
        // order.
        push_history(std::nullopt);
    }
}

void TargetStats::push_history(std::optional<double> ms)
{
    history_[history_next_] = ms;
    history_next_ = (history_next_ + 1) % HISTORY_CAPACITY;
    if (history_count_ < HISTORY_CAPACITY)
        ++history_count_;
}

double TargetStats::success_pct_locked() const
{
    const std::int64_t total = ok_ + fail_;
    return total == 0 ? 0.0 : static_cast<double>(ok_) / static_cast<double>(total) * 100.0;
}

MinAvgMax TargetStats::min_avg_max_locked() const
{
    if (ok_ == 0)
        return {};
    return {latency_min_, latency_sum_ / static_cast<double>(ok_), latency_max_};
}

TargetStats::Snapshot TargetStats::snapshot() const
{
    const std::lock_guard lock(mutex_);
    // These values fill Snapshot by position, so their order must match its fields.
    return {ok_, fail_, last_ms_, last_reason_, min_avg_max_locked(), success_pct_locked()};
}

std::string TargetStats::last_reason() const
{
    const std::lock_guard lock(mutex_);
    return last_reason_;
}

bool TargetStats::online() const
{
    return online_.load(std::memory_order_relaxed);
}

std::vector<std::optional<double>> TargetStats::history() const
{
    const std::lock_guard lock(mutex_);
    std::vector<std::optional<double>> oldest_first;
    oldest_first.reserve(history_count_);
    // Adding the capacity first keeps the unsigned subtraction from wrapping. With 3 entries and
    // next slot 3, this gives 120 % 120 = 0; with a full ring and next slot 5, it gives 5, the
    // slot due to be overwritten.
    const std::size_t oldest =
        (history_next_ + HISTORY_CAPACITY - history_count_) % HISTORY_CAPACITY;
    for (std::size_t i = 0; i < history_count_; ++i)
        oldest_first.push_back(history_[(oldest + i) % HISTORY_CAPACITY]);
    return oldest_first;
}

double TargetStats::success_pct() const
{
    const std::lock_guard lock(mutex_);
    return success_pct_locked();
}

MinAvgMax TargetStats::min_avg_max() const
{
    const std::lock_guard lock(mutex_);
    return min_avg_max_locked();
}
