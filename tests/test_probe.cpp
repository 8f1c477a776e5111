#include "probe.h"
#include "support/loopback.h"
#include "support/private_network.h"
#include "support/timing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    ProbeResult result;
    double seconds = 0.0;
};

Timed timed_probe(const std::string& host, int port, double timeout_s)
{
    const auto start = Clock::now();
    Timed t{tcp_probe(host, port, timeout_s), 0.0};
    t.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return t;
}

// A name of 60-letter labels, 307 characters in all: longer than any name the resolver
// accepts, so it is refused locally, without a query. One label has 63 letters, the most
// that still passes the probe's own label check.
std::string overlong_name()
{
    const std::string label(60, 'a');
    return std::string(63, 'b') + "." + label + "." + label + "." + label + "." + label + ".test";
}

bool in_ci()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// Runs `body` in a private network namespace; skips the test where that cannot be made,
// except in CI, where it must run.
#define RUN_IN_PRIVATE_NETWORK(body)                                                               \
    do {                                                                                           \
        const std::string why = run_in_private_network(body);                                      \
        if (!why.empty()) {                                                                        \
            if (in_ci())                                                                           \
                FAIL() << "cannot make a private network namespace in CI: " << why;                \
            GTEST_SKIP() << "no private network namespace (needs root): " << why;                  \
        }                                                                                          \
    } while (false)

} // namespace

// Each row: what the probe met, the word it must give and how long it may take.
TEST(TcpProbe, ClassifiesEachOutcome)
{
    Listener listener;
    const DroppingListener dropping;
    const RefusingPort refusing;

    struct Row {
        const char* what;
        std::string host;
        int port;
        double timeout_s;
        const char* word;
        double at_least_s;
        double at_most_s;
    };
    const Row rows[] = {
        {"listener by address", "127.0.0.1", listener.port(), 2.0, reason::ok, 0.0, 0.5},
        {"listener by name", "localhost", listener.port(), 2.0, reason::ok, 0.0, 0.5},
        {"leading zeros read as decimal", "127.000.00.001", listener.port(), 2.0, reason::ok, 0.0,
         0.5},
        {"nothing listens", "127.0.0.1", refusing.port(), 2.0, reason::refused, 0.0, 0.5},
        {"attempts dropped", "127.0.0.1", dropping.port(), 1.0, reason::timeout, 1.0, 1.5},
        {"name too long to look up", overlong_name(), 80, 1.0, reason::dns, 0.0, 0.5},
        {"64-letter first label", std::string(64, 'a') + ".example", 80, 1.0, reason::error, 0.0,
         0.1},
        {"64-letter last label", "a." + std::string(64, 'a'), 80, 1.0, reason::error, 0.0, 0.1},
        {"port 0", "127.0.0.1", 0, 1.0, reason::error, 0.0, 0.1},
        {"port 65536", "127.0.0.1", 65536, 1.0, reason::error, 0.0, 0.1},
        {"negative port", "127.0.0.1", -80, 1.0, reason::error, 0.0, 0.1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Timed t = timed_probe(row.host, row.port, row.timeout_s);
        EXPECT_EQ(t.result.reason, row.word);
        EXPECT_EQ(t.result.ok, std::string(row.word) == reason::ok);
        EXPECT_GE(t.seconds, row.at_least_s);
        EXPECT_LE(t.seconds, row.at_most_s * TIME_SCALE);
        if (t.result.ok) {
            ASSERT_TRUE(t.result.ms.has_value());
            EXPECT_GT(*t.result.ms, 0.0);
            EXPECT_LE(*t.result.ms, t.seconds * 1000.0);
            // The listener saw a connection that closed without sending anything.
            EXPECT_EQ(listener.accept_and_drain(), 0);
        } else {
            EXPECT_FALSE(t.result.ms.has_value());
        }
    }
}

// Leading zeros mean decimal: the probe must reach 127.10.0.1, not 127.8.0.1 (octal).
TEST(TcpProbe, DottedAddressWithLeadingZerosReachesTheTypedAddress)
{
    Listener listener("127.10.0.1");
    const Timed t = timed_probe("127.010.0.1", listener.port(), 1.0);
    EXPECT_EQ(t.result.reason, reason::ok);
    EXPECT_EQ(listener.accept_and_drain(), 0);
}

// A SYN lost to a full queue is sent again a second later, within the limit: the schedule
// the probe keeps on every system.
TEST(TcpProbe, LostSynIsRecoveredAfterAboutASecond)
{
    DroppingListener dropping;
    std::thread freeing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        dropping.make_room();
    });
    const Timed t = timed_probe("127.0.0.1", dropping.port(), 2.5);
    freeing.join();
    EXPECT_EQ(t.result.reason, reason::ok);
    EXPECT_GE(t.seconds, 0.9);
    EXPECT_LE(t.seconds, 1.5 * TIME_SCALE);
}

// Outcomes that need a network of their own: a route that rejects the address, and a name
// lookup that cannot reach any name server (no packet can leave the namespace).
TEST(TcpProbe, ClassifiesOutcomesInAPrivateNetwork)
{
    Timed unreachable;
    Timed unresolvable;
    Timed control;
    RUN_IN_PRIVATE_NETWORK([&] {
        Listener listener;
        control = timed_probe("127.0.0.1", listener.port(), 1.0);
        unreachable = timed_probe("127.77.0.5", 80, 1.0);
        unresolvable = timed_probe("corvane-probe-test.invalid", 80, 1.0);
    });
    EXPECT_EQ(control.result.reason, reason::ok);
    EXPECT_EQ(unreachable.result.reason, reason::unreachable);
    EXPECT_FALSE(unreachable.result.ms.has_value());
    EXPECT_LE(unreachable.seconds, 0.5 * TIME_SCALE);
    EXPECT_EQ(unresolvable.result.reason, reason::dns);
    EXPECT_FALSE(unresolvable.result.ms.has_value());
}

// The addresses are tried in order; the last attempt's error decides; a success counts the
// time lost on the addresses before it.
TEST(TcpProbe, TriesEachAddressInTurn)
{
    Listener listener;
    const DroppingListener dropping;
    const RefusingPort refusing;
    const auto address = [](int port) {
        return net::resolve_stream("127.0.0.1", port).addresses.at(0);
    };

    const auto start = Clock::now();
    const ProbeResult second_answers =
        probe_addresses({address(dropping.port()), address(listener.port())}, 1.0, start);
    EXPECT_EQ(second_answers.reason, reason::ok);
    ASSERT_TRUE(second_answers.ms.has_value());
    EXPECT_GE(*second_answers.ms, 1000.0);
    EXPECT_LE(*second_answers.ms, 1500.0 * TIME_SCALE);
    EXPECT_EQ(listener.accept_and_drain(), 0);

    const ProbeResult last_refuses =
        probe_addresses({address(dropping.port()), address(refusing.port())}, 0.3, Clock::now());
    EXPECT_EQ(last_refuses.reason, reason::refused);
    const ProbeResult last_drops =
        probe_addresses({address(refusing.port()), address(dropping.port())}, 0.3, Clock::now());
    EXPECT_EQ(last_drops.reason, reason::timeout);

    const ProbeResult none = probe_addresses({}, 1.0, Clock::now());
    EXPECT_EQ(none.reason, reason::unreachable);
    EXPECT_FALSE(none.ms.has_value());
}

// Signals arriving while the probe waits neither cut the wait short nor change the word.
TEST(TcpProbe, InterruptedWaitKeepsItsLimit)
{
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: every signal interrupts the wait
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

    const DroppingListener dropping;
    const pthread_t prober = pthread_self();
    std::atomic<bool> done{false};
    std::atomic<int> sent{0};
    std::thread interrupter([&] {
        while (!done) {
            pthread_kill(prober, SIGUSR1);
            ++sent;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const Timed t = timed_probe("127.0.0.1", dropping.port(), 1.0);
    done = true;
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GT(sent.load(), 10);
    EXPECT_EQ(t.result.reason, reason::timeout);
    EXPECT_GE(t.seconds, 1.0);
    EXPECT_LE(t.seconds, 1.5 * TIME_SCALE);
}

// Every path closes its socket: many probes of every quick outcome leave the descriptor
// count where it was.
TEST(TcpProbe, LeavesNoDescriptorOpen)
{
    Listener listener;
    const DroppingListener dropping;
    const RefusingPort refusing;
    struct Kind {
        std::string host;
        int port;
        double timeout_s;
        const char* word;
    };
    const Kind kinds[] = {
        {"127.0.0.1", listener.port(), 2.0, reason::ok},
        {"127.0.0.1", refusing.port(), 2.0, reason::refused},
        {"127.0.0.1", dropping.port(), 0.001, reason::timeout},
        {overlong_name(), 80, 1.0, reason::dns},
        {std::string(64, 'x') + ".example", 80, 1.0, reason::error},
        {"127.0.0.1", 70000, 1.0, reason::error},
    };
    // Warm up first: the resolver loads its modules once.
    for (const Kind& k : kinds)
        tcp_probe(k.host, k.port, k.timeout_s);
    // Counted before the acceptor starts: a connection it is draining holds a descriptor.
    const int before = open_descriptor_count();
    std::atomic<bool> done{false};
    // Accepts and closes the successful probes' connections, so the queue never fills.
    std::thread acceptor([&] {
        while (!done)
            listener.accept_and_drain(50);
    });

    int wrong = 0;
    for (int i = 0; i < 10000; ++i) {
        const Kind& k = kinds[i % std::size(kinds)];
        if (tcp_probe(k.host, k.port, k.timeout_s).reason != k.word)
            ++wrong;
    }
    done = true;
    acceptor.join();

    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(open_descriptor_count(), before);
}
