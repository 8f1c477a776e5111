#pragma once

#include "host_port.h"
#include "probe_result.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The em dash shown wherever a value does not exist yet (UTF-8).
inline constexpr const char* NO_VALUE = "\xE2\x80\x94";

struct MinAvgMax {
    std::optional<double> min;
    std::optional<double> avg;
    std::optional<double> max;
};

// One monitored target: its identity and the statistics recorded for it.
//
// Identity (host, port, ip) is fixed before the record is shared. The statistics are
// written by a monitor worker and read by the window, so they are private and guarded
// by one lock per record: `record` applies a whole probe result in one step, and every
// reader copies under the same lock. A record takes the same memory after a million
// probes as after one: it keeps running figures of the latencies, not the latencies.
class TargetStats {
public:
    static constexpr std::size_t HISTORY_CAPACITY = 120;

    TargetStats(std::string host, int port, std::optional<std::string> ip);

    const std::string host; // as typed, trimmed
    const int port;
    const std::optional<std::string> ip; // IPv4 looked up when added; display only

    // Applies one probe result: reason, ok/fail, last_ms, latency figures and history together.
    void record(const ProbeResult& result);

    // A consistent copy of what a table row shows, taken under the lock.
    struct Snapshot {
        std::int64_t ok = 0;
        std::int64_t fail = 0;
        std::optional<double> last_ms;
        std::string last_reason;
        MinAvgMax min_avg_max;
        double success_pct = 0.0;

        bool online() const { return is_online(last_reason); }
    };
    Snapshot snapshot() const;

    std::string last_reason() const;
    // Whether the latest probe succeeded: `is_online` of the last reason. Takes no lock, so
    // that the window can check every target's status as often as results arrive; a reader
    // who also needs the reason takes it with `last_reason` and applies the same rule.
    bool online() const;
    std::vector<std::optional<double>> history() const; // latest probes, oldest first

    // ok / (ok + fail) * 100, or 0.0 before the first probe.
    double success_pct() const;
    // Smallest, mean and largest of every latency recorded; all none before the first
    // success.
    MinAvgMax min_avg_max() const;

private:
    double success_pct_locked() const;
    MinAvgMax min_avg_max_locked() const;

    mutable std::mutex mutex_;
    std::int64_t ok_ = 0;
    std::int64_t fail_ = 0;
    std::optional<double> last_ms_;
    std::string last_reason_ = NO_VALUE;
    std::atomic<bool> online_{false}; // is_online(last_reason_), written with it
    // The latest probes in a ring of fixed slots: recording allocates nothing.
    std::array<std::optional<double>, HISTORY_CAPACITY> history_{};
    std::size_t history_next_ = 0;  // the slot the next probe takes
    std::size_t history_count_ = 0; // slots in use
    void push_history(std::optional<double> ms);
    // Every success's latency folded in as it is recorded, so that neither memory nor a row
    // update grows with the run. The sum runs in probe order and `ok_` counts its terms, so
    // the mean has the same bits as summing a list of every latency and dividing.
    double latency_sum_ = 0.0;
    double latency_min_ = 0.0;
    double latency_max_ = 0.0;
};

using TargetList = std::vector<std::shared_ptr<TargetStats>>;

// The targets of `list` as the user named them, in list order.
std::vector<HostPort> listed_targets(const TargetList& list);
