#include "target_stats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

ProbeResult success(double ms)
{
    return {true, ms, reason::ok};
}

ProbeResult failure(const char* word)
{
    return {false, std::nullopt, word};
}

} // namespace

TEST(TargetStats, NewRecordHasNothingYet)
{
    const TargetStats t("a.b", 80, std::nullopt);
    EXPECT_EQ(t.host, "a.b");
    EXPECT_EQ(t.port, 80);
    EXPECT_FALSE(t.ip.has_value());
    EXPECT_EQ(t.ok(), 0);
    EXPECT_EQ(t.fail(), 0);
    EXPECT_FALSE(t.last_ms().has_value());
    EXPECT_EQ(t.last_reason(), "\xE2\x80\x94");
    EXPECT_TRUE(t.latencies().empty());
    EXPECT_TRUE(t.history().empty());
    EXPECT_EQ(t.success_pct(), 0.0);
    const MinAvgMax m = t.min_avg_max();
    EXPECT_FALSE(m.min || m.avg || m.max);
}

TEST(TargetStats, TwoSuccessesThenAFailure)
{
    TargetStats t("192.0.2.7", 443, "192.0.2.7");
    t.record(success(10.0));
    EXPECT_EQ(t.last_reason(), reason::ok);
    EXPECT_EQ(t.last_ms(), 10.0);
    t.record(success(30.0));
    t.record(failure(reason::refused));

    EXPECT_EQ(t.ok(), 2);
    EXPECT_EQ(t.fail(), 1);
    EXPECT_FALSE(t.last_ms().has_value());
    EXPECT_EQ(t.last_reason(), reason::refused);
    EXPECT_DOUBLE_EQ(t.success_pct(), 200.0 / 3.0);
    const MinAvgMax m = t.min_avg_max();
    EXPECT_EQ(m.min, 10.0);
    EXPECT_EQ(m.avg, 20.0);
    EXPECT_EQ(m.max, 30.0);
    EXPECT_EQ(t.latencies(), (std::vector<double>{10.0, 30.0}));
    EXPECT_EQ(t.history(), (std::vector<std::optional<double>>{10.0, 30.0, std::nullopt}));

    const TargetStats::Snapshot s = t.snapshot();
    EXPECT_EQ(s.ok, 2);
    EXPECT_EQ(s.fail, 1);
    EXPECT_EQ(s.last_reason, reason::refused);
    EXPECT_EQ(s.min_avg_max.avg, 20.0);
    EXPECT_DOUBLE_EQ(s.success_pct, 200.0 / 3.0);
}

TEST(TargetStats, HistoryKeepsTheLatest120AndLatenciesKeepEverySuccess)
{
    TargetStats t("a.b", 80, std::nullopt);
    for (int i = 0; i < 121; ++i) {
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
    EXPECT_EQ(t.latencies().size(), 81u);
    EXPECT_EQ(t.ok() + t.fail(), 121);
    EXPECT_EQ(t.min_avg_max().min, 0.0);
    EXPECT_EQ(t.min_avg_max().max, 120.0);
}

// The mean kept as results arrive must have the same bits as one computed by walking the
// whole list, so the table shows the same digits either way.
TEST(TargetStats, RunningMeanMatchesAPlainWalk)
{
    TargetStats t("a.b", 80, std::nullopt);
    double x = 0.1;
    for (int i = 0; i < 5000; ++i) {
        x = x * 3.7 - static_cast<int>(x * 3.7) + 0.013;
        t.record(i % 7 == 0 ? failure(reason::dns) : success(x * 250.0));
    }
    const auto all = t.latencies();
    double sum = 0.0, lo = all.front(), hi = all.front();
    for (const double v : all) {
        sum += v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    const MinAvgMax m = t.min_avg_max();
    EXPECT_EQ(m.avg, sum / static_cast<double>(all.size()));
    EXPECT_EQ(m.min, lo);
    EXPECT_EQ(m.max, hi);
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
        if (s.ok > 0 && !s.min_avg_max.avg)
            ++torn;
        const auto history = t.history();
        if (history.size() > TargetStats::history_capacity)
            ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(t.ok() + t.fail(), probes);
    EXPECT_EQ(t.latencies().size(), static_cast<std::size_t>(t.ok()));
}
