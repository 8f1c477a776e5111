/*
 * Feeds hand-made probe results to TargetStats and checks the counts, latency figures and history
 * it gives back; no socket or clock takes part. Values come out in two ways, as one snapshot() and
 * through separate getters, and several tests compare both. Short series check exact values, 121
 * results overrun the history, and a million compare the running figures with a full walk. The
 * last test reads in one thread while another records, to see that a result is applied as a whole.
 */
#include "target_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace {

ProbeResult success(double ms)
{
    return {true, ms, reason::ok};
}

ProbeResult failure(const char* word)
{
    // No latency at all rather than zero: the record has to show it as an empty last_ms and as a
    // gap in the history.
    return {false, std::nullopt, word};
}

} // namespace

TEST(TargetStats, NewRecordHasNothingYet)
{
    const TargetStats t("a.b", 80, std::nullopt);
    EXPECT_EQ(t.host, "a.b");
    EXPECT_EQ(t.port, 80);
    EXPECT_FALSE(t.ip.has_value());
    const TargetStats::Snapshot s = t.snapshot();
    EXPECT_EQ(s.ok, 0);
    EXPECT_EQ(s.fail, 0);
    EXPECT_FALSE(s.last_ms.has_value());
    EXPECT_EQ(s.last_reason, "\xE2\x80\x94");
    EXPECT_EQ(t.last_reason(), "\xE2\x80\x94");
    EXPECT_TRUE(t.history().empty());
    // With no results yet, zero is expected; dividing zero by zero would give NaN and fail this
    // comparison.
    EXPECT_EQ(t.success_pct(), 0.0);
    EXPECT_EQ(s.success_pct, 0.0);
    const MinAvgMax m = t.min_avg_max();
    EXPECT_FALSE(m.min || m.avg || m.max);
    EXPECT_FALSE(s.min_avg_max.min || s.min_avg_max.avg || s.min_avg_max.max);
}

TEST(TargetStats, TwoSuccessesThenAFailure)
{
    TargetStats t("192.0.2.7", 443, "192.0.2.7");
    t.record(success(10.0));
    EXPECT_EQ(t.snapshot().last_reason, reason::ok);
    EXPECT_EQ(t.snapshot().last_ms, 10.0);
    t.record(success(30.0));
    t.record(failure(reason::refused));

    const TargetStats::Snapshot s = t.snapshot();
    EXPECT_EQ(s.ok, 2);
    EXPECT_EQ(s.fail, 1);
    EXPECT_FALSE(s.last_ms.has_value());
    EXPECT_EQ(s.last_reason, reason::refused);
    EXPECT_EQ(t.last_reason(), reason::refused);
    // Two of three results. A few last-place units of slack are allowed, as 200.0 / 3.0 may round
    // differently from 2.0 / 3.0 * 100.0.
    EXPECT_DOUBLE_EQ(s.success_pct, 200.0 / 3.0);
    EXPECT_EQ(t.success_pct(), s.success_pct);
    EXPECT_EQ(s.min_avg_max.min, 10.0);
    // (10 + 30) / 2: the failure does not enter the divisor.
    EXPECT_EQ(s.min_avg_max.avg, 20.0);
    EXPECT_EQ(s.min_avg_max.max, 30.0);
    const MinAvgMax m = t.min_avg_max();
    EXPECT_EQ(m.min, 10.0);
    EXPECT_EQ(m.avg, 20.0);
    EXPECT_EQ(m.max, 30.0);
    EXPECT_EQ(t.history(), (std::vector<std::optional<double>>{10.0, 30.0, std::nullopt}));
}

TEST(TargetStats, HistoryKeepsTheLatest120AndTheFiguresKeepEverySuccess)
{
    TargetStats t("a.b", 80, std::nullopt);
    for (int i = 0; i < 121; ++i) {
        // Fails at i = 2, 5 and so on up to 119, which is 40 of the 121 probes and leaves 81
        // successes, each with its own index as latency.
        if (i % 3 == 2)
            t.record(failure(reason::timeout));
        else
            t.record(success(i));
    }
    const auto history = t.history();
    ASSERT_EQ(history.size(), 120u);
    EXPECT_EQ(history.front(), 1.0); // probe 0 has been dropped
    EXPECT_EQ(history.back(), 120.0);
    EXPECT_FALSE(history[1].has_value()); // probe 2 failed
    const TargetStats::Snapshot s = t.snapshot();
    EXPECT_EQ(s.ok, 81);
    EXPECT_EQ(s.fail, 40);
    // Probe 0, no longer in the history, still counts.
    EXPECT_EQ(s.min_avg_max.min, 0.0);
    EXPECT_EQ(s.min_avg_max.max, 120.0);
}

// The record keeps running figures instead of every latency; they must have the same bits
// as a walk over the whole list in probe order. Latencies spread over many magnitudes, so
// that a sum in any other order gives other bits.
TEST(TargetStats, FiguresAfterAMillionResultsMatchAWalkBitForBit)
{
    TargetStats t("a.b", 80, std::nullopt);
    std::vector<double> all;
    std::mt19937_64 random(20240917);
    std::int64_t fails = 0;
    for (int i = 0; i < 1000000; ++i) {
        // r decides both whether the probe fails and the power of two, from -10 to 15; a second
        // draw gives the mantissa.
        const std::uint64_t r = random();
        if (r % 5 == 0) {
            t.record(failure(reason::timeout));
            ++fails;
            continue;
        }
        // 53 random mantissa bits, scaled from about 1 microsecond to about 30 seconds.
        const double ms = std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53,
                                     static_cast<int>(r % 26) - 10);
        t.record(success(ms));
        all.push_back(ms);
    }

    double sum = 0.0, lo = all.front(), hi = all.front();
    for (const double v : all) {
        sum += v;
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
    const double mean = sum / static_cast<double>(all.size());
    // Dereferences without a check, hence the ASSERT on avg before the first use. Bits are
    // compared because == treats 0.0 and -0.0 as equal.
    const auto bits = [](std::optional<double> v) { return std::bit_cast<std::uint64_t>(*v); };

    const TargetStats::Snapshot s = t.snapshot();
    ASSERT_TRUE(s.min_avg_max.avg.has_value());
    EXPECT_EQ(bits(s.min_avg_max.min), bits(lo));
    EXPECT_EQ(bits(s.min_avg_max.avg), bits(mean));
    EXPECT_EQ(bits(s.min_avg_max.max), bits(hi));
    const MinAvgMax m = t.min_avg_max();
    EXPECT_EQ(bits(m.avg), bits(mean));
    EXPECT_EQ(s.ok, static_cast<std::int64_t>(all.size()));
    EXPECT_EQ(s.fail, fails);
    // An exact match, so the order of dividing and multiplying matters: multiplying by 100 first
    // can round differently.
    EXPECT_EQ(s.success_pct, static_cast<double>(all.size()) / 1e6 * 100.0);

    // The data is order-sensitive: summed from the largest down, the mean differs.
    std::sort(all.begin(), all.end(), std::greater<>());
    double sorted_sum = 0.0;
    for (const double v : all)
        sorted_sum += v;
    EXPECT_NE(bits(sorted_sum / static_cast<double>(all.size())), bits(mean));
}

// A reader must never see half of a recorded result: run under ThreadSanitizer this also
// shows the lock covers every field.
TEST(TargetStats, ReaderNeverSeesAHalfAppliedResult)
{
    TargetStats t("a.b", 80, std::nullopt);
    constexpr int probes = 20000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < probes; ++i)
            t.record(i % 4 == 0 ? failure(reason::timeout) : success(1.0 + i % 10));
        done = true;
    });
    int torn = 0;
    while (!done) {
        const TargetStats::Snapshot s = t.snapshot();
        if (s.last_reason == reason::ok && !s.last_ms)
            ++torn;
        if (s.last_reason == reason::timeout && s.last_ms)
            ++torn;
        // The first success has to bring its count and the average together.
        if ((s.ok > 0) != s.min_avg_max.avg.has_value())
            ++torn;
        // A separate call that may already hold newer results than s, so only its length can be
        // judged.
        const auto history = t.history();
        if (history.size() > TargetStats::HISTORY_CAPACITY)
            ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    const TargetStats::Snapshot s = t.snapshot();
    EXPECT_EQ(s.ok + s.fail, probes);
    // Every fourth probe from 0 on fails: 5000 of 20000, leaving 15000.
    EXPECT_EQ(s.ok, probes - probes / 4);
}
