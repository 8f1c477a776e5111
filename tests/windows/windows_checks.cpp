// The plain-C++ core on Windows code paths: Winsock sockets and lookups, the socket set-up
// that makes REFUSED and UNREACHABLE prompt, the Windows clock, the taskbar identity call.
// Cross-built with mingw-w64 and run under Wine by tests/windows/run, inside a network
// namespace of its own holding only loopback (and, there, an unreachable 127.77.0.0/16).

#include "host.h"
#include "net_socket.h"
#include "net_system.h"
#include "probe.h"
#include "target_file.h"
#include "taskbar_identity.h"

// Winsock first: windows.h would otherwise bring in the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string wsa_text(const char* call)
{
    return std::string(call) + ": WSA error " + std::to_string(WSAGetLastError());
}

// A Winsock socket closed when it goes out of scope.
class Socket {
public:
    explicit Socket(SOCKET s = INVALID_SOCKET) : s_(s) {}
    Socket(Socket&& other) noexcept : s_(std::exchange(other.s_, INVALID_SOCKET)) {}
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(s_, other.s_);
        return *this;
    }
    ~Socket()
    {
        if (s_ != INVALID_SOCKET)
            ::closesocket(s_);
    }
    SOCKET get() const { return s_; }

private:
    SOCKET s_;
};

// Waits up to `seconds` for `s` to be readable (or, with `for_write`, connected).
bool wait_ready(SOCKET s, double seconds, bool for_write = false)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit{};
    limit.tv_sec = static_cast<long>(seconds);
    limit.tv_usec = static_cast<long>((seconds - static_cast<double>(limit.tv_sec)) * 1e6);
    return ::select(0, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &limit) ==
           1;
}

// What a probe meets on loopback.
enum class Peer {
    listener_v4,         // a listener: the probe connects
    listener_v6,         // the same over IPv6
    bound_not_listening, // a bound port with no listener: refused
    full_queue,          // a listener that never accepts, its queue full: attempts dropped
    unreachable_route,   // an address the namespace routes nowhere
};

// The loopback endpoint of one case and the sockets that keep it in its state.
struct Scene {
    std::string host;
    int port = 0;
    Socket socket;            // the listener, or the bound port
    std::vector<Socket> held; // the full queue's connections; the last one is unanswered
};

// A socket bound to a free port of the loopback address of `family`.
Scene bound_loopback(int family)
{
    Scene scene;
    scene.socket = Socket(::socket(family, SOCK_STREAM, IPPROTO_TCP));
    if (scene.socket.get() == INVALID_SOCKET)
        throw std::runtime_error(wsa_text("socket"));
    sockaddr_storage address{};
    int length = 0;
    if (family == AF_INET6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
        scene.host = "::1";
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
        scene.host = "127.0.0.1";
    }
    if (::bind(scene.socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0)
        throw std::runtime_error(wsa_text("bind"));
    if (::getsockname(scene.socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error(wsa_text("getsockname"));
    scene.port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                          : reinterpret_cast<sockaddr_in&>(address).sin_port);
    return scene;
}

Scene listening(int family, int backlog)
{
    Scene scene = bound_loopback(family);
    if (::listen(scene.socket.get(), backlog) != 0)
        throw std::runtime_error(wsa_text("listen"));
    return scene;
}

// Connects to the listener until a connection no longer completes: its queue is then full
// and further connection attempts go unanswered.
void fill_queue(Scene& scene)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<u_short>(scene.port));
    for (int i = 0; i < 64; ++i) {
        Socket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        u_long non_blocking = 1;
        ::ioctlsocket(s.get(), FIONBIO, &non_blocking);
        ::connect(s.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
        const bool completed = wait_ready(s.get(), 0.3, true);
        scene.held.push_back(std::move(s));
        if (!completed)
            return;
    }
    throw std::runtime_error("the listener's queue never filled");
}

// Frees one place in a full queue, with no other attempt waiting to take it.
void make_room(Scene& scene)
{
    scene.held.pop_back(); // the unanswered one, which would retry first
    Socket accepted(::accept(scene.socket.get(), nullptr, nullptr));
}

// The unreachable address tests/windows/run routes nowhere, or none outside its namespace.
std::optional<std::string> unreachable_host()
{
    const char* host = std::getenv("CORVANE_UNREACHABLE_HOST");
    if (host == nullptr || *host == '\0')
        return std::nullopt;
    return std::string(host);
}

Scene scene_for(Peer peer)
{
    net::system::start(); // before any socket of the checks' own
    switch (peer) {
    case Peer::listener_v4:
        return listening(AF_INET, 8);
    case Peer::listener_v6:
        return listening(AF_INET6, 8);
    case Peer::bound_not_listening:
        return bound_loopback(AF_INET);
    case Peer::full_queue: {
        Scene scene = listening(AF_INET, 1);
        fill_queue(scene);
        return scene;
    }
    case Peer::unreachable_route:
        break;
    }
    Scene scene;
    scene.host = unreachable_host().value_or("");
    scene.port = 80;
    return scene;
}

// A connection the listener accepted was closed by the prober without any data.
void expect_closed_without_data(SOCKET listener)
{
    ASSERT_TRUE(wait_ready(listener, 5.0)) << "the listener saw no connection";
    const Socket accepted(::accept(listener, nullptr, nullptr));
    ASSERT_NE(accepted.get(), INVALID_SOCKET) << wsa_text("accept");
    ASSERT_TRUE(wait_ready(accepted.get(), 5.0)) << "the connection was left open";
    char byte = 0;
    EXPECT_EQ(::recv(accepted.get(), &byte, 1, 0), 0) << "the prober sent data";
}

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How a connection attempt is made: the whole probe, with the set-up this system accepts;
// or the socket layer alone, sending further SYNs on new sockets whatever the system
// accepted (the path a Windows that sends one SYN per socket takes).
enum class Path { probe, resending };

void PrintTo(Path path, std::ostream* os)
{
    *os << (path == Path::probe ? "probe" : "resending");
}

struct ConnectCase {
    const char* name;
    Peer peer;
    double timeout_s;
    const char* word;
    net::ConnectOutcome outcome;
    double at_least_s;
    double at_most_s;
};

void PrintTo(const ConnectCase& c, std::ostream* os)
{
    *os << c.name;
}

const ConnectCase connect_cases[] = {
    {"listener", Peer::listener_v4, 2.0, reason::ok, net::ConnectOutcome::connected, 0.0, 0.5},
    {"listener_ipv6", Peer::listener_v6, 2.0, reason::ok, net::ConnectOutcome::connected, 0.0, 0.5},
    {"nothing_listens", Peer::bound_not_listening, 2.0, reason::refused,
     net::ConnectOutcome::refused, 0.0, 0.5},
    {"attempts_dropped", Peer::full_queue, 2.5, reason::timeout, net::ConnectOutcome::timed_out,
     2.5, 3.0},
    {"no_route", Peer::unreachable_route, 2.0, reason::unreachable,
     net::ConnectOutcome::socket_error, 0.0, 0.5},
};

class ConnectOutcomes : public testing::TestWithParam<std::tuple<ConnectCase, Path>> {};

TEST_P(ConnectOutcomes, EachPeerGivesItsWordInTime)
{
    const auto& [c, path] = GetParam();
    if (c.peer == Peer::unreachable_route && !unreachable_host())
        GTEST_SKIP() << "no unreachable route outside tests/windows/run's namespace";
    Scene scene = scene_for(c.peer);

    const auto start = Clock::now();
    double took = 0.0;
    if (path == Path::probe) {
        const ProbeResult result = tcp_probe(scene.host, scene.port, c.timeout_s);
        took = seconds_since(start);
        EXPECT_EQ(result.reason, c.word);
        EXPECT_EQ(result.ok, result.reason == reason::ok);
        EXPECT_EQ(result.ms.has_value(), result.ok);
    } else {
        const net::Resolution found = net::resolve_stream(scene.host, scene.port);
        ASSERT_FALSE(found.addresses.empty());
        const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(c.timeout_s));
        const int code = net::system::connect_error(found.addresses.front(), deadline,
                                                    net::system::Resend::always);
        took = seconds_since(start);
        EXPECT_EQ(net::outcome_of(code), c.outcome) << "WSA error " << code;
    }
    EXPECT_GE(took, c.at_least_s);
    EXPECT_LE(took, c.at_most_s);
    if (c.outcome == net::ConnectOutcome::connected)
        expect_closed_without_data(scene.socket.get());
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectOutcomes,
                         testing::Combine(testing::ValuesIn(connect_cases),
                                          testing::Values(Path::probe, Path::resending)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Path::probe ? "_probe"
                                                                            : "_resending");
                         });

// One SYN lost to a full queue is recovered about a second later, as Linux retransmits it:
// by the system's own retransmission, or by the probe's next attempt.
class LostSyn : public testing::TestWithParam<Path> {};

TEST_P(LostSyn, IsRecoveredAfterAboutASecond)
{
    Scene scene = scene_for(Peer::full_queue);
    std::thread freeing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        make_room(scene);
    });
    const auto start = Clock::now();
    net::ConnectOutcome outcome = net::ConnectOutcome::socket_error;
    if (GetParam() == Path::probe) {
        const ProbeResult result = tcp_probe(scene.host, scene.port, 2.5);
        outcome = result.ok ? net::ConnectOutcome::connected : net::ConnectOutcome::timed_out;
    } else {
        const auto address = net::resolve_stream(scene.host, scene.port).addresses.at(0);
        outcome = net::outcome_of(net::system::connect_error(
            address, start + std::chrono::milliseconds(2500), net::system::Resend::always));
    }
    const double took = seconds_since(start);
    freeing.join();
    EXPECT_EQ(outcome, net::ConnectOutcome::connected);
    EXPECT_GE(took, 0.9);
    EXPECT_LE(took, 1.8);
}

INSTANTIATE_TEST_SUITE_P(Paths, LostSyn, testing::Values(Path::probe, Path::resending),
                         [](const auto& info) {
                             return std::string(info.param == Path::probe ? "probe" : "resending");
                         });

struct ProbeCase {
    const char* name;
    std::string host;
    int port;
    const char* word;
};

void PrintTo(const ProbeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProbeWithoutConnecting : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeWithoutConnecting, FailsAtOnce)
{
    const ProbeCase& c = GetParam();
    const auto start = Clock::now();
    const ProbeResult result = tcp_probe(c.host, c.port, 2.0);
    EXPECT_EQ(result.reason, c.word);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.ms.has_value());
    EXPECT_LE(seconds_since(start), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProbeWithoutConnecting,
    testing::Values(ProbeCase{"unknown_name", "no-such-host.invalid", 80, reason::dns},
                    ProbeCase{"label_of_64", std::string(64, 'a') + ".example", 80, reason::error},
                    ProbeCase{"port_0", "127.0.0.1", 0, reason::error},
                    ProbeCase{"port_65536", "127.0.0.1", 65536, reason::error}),
    [](const auto& info) { return std::string(info.param.name); });

// Which parts of the set-up this system accepts. Every refusal is tolerated (the outcome
// table above holds either way); the log shows what was in force.
TEST(SocketSetUp, ShowsWhatThisSystemAccepts)
{
    net::system::start();
    const Socket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    ASSERT_NE(s.get(), INVALID_SOCKET) << wsa_text("socket");
    const auto report = [](const char* what, bool accepted) {
        std::printf("  %-31s %s\n", what, accepted ? "accepted" : wsa_text("refused").c_str());
        testing::Test::RecordProperty(what, accepted ? "accepted" : "refused");
    };
    const auto set = [&](const char* what, int option, DWORD value) {
        report(what, ::setsockopt(s.get(), IPPROTO_TCP, option,
                                  reinterpret_cast<const char*>(&value), sizeof value) == 0);
    };
    set("TCP_FAIL_CONNECT_ON_ICMP_ERROR", TCP_FAIL_CONNECT_ON_ICMP_ERROR, 1);
    set("TCP_MAXRTMS", TCP_MAXRTMS, 2000);
    set("TCP_MAXRT", TCP_MAXRT, 2);
    TCP_INITIAL_RTO_PARAMETERS rto{};
    rto.Rtt = TCP_INITIAL_RTO_UNSPECIFIED_RTT;
    rto.MaxSynRetransmissions = TCP_INITIAL_RTO_NO_SYN_RETRANSMISSIONS;
    DWORD returned = 0;
    report("SIO_TCP_INITIAL_RTO", ::WSAIoctl(s.get(), SIO_TCP_INITIAL_RTO, &rto, sizeof rto,
                                             nullptr, 0, &returned, nullptr, nullptr) == 0);
}

TEST(Lookup, DottedAddressResolvesToItselfAndUnknownNameToNone)
{
    EXPECT_EQ(resolve_ip("127.0.0.1"), std::optional<std::string>("127.0.0.1"));
    EXPECT_EQ(resolve_ip("no-such-host.invalid"), std::nullopt);
}

TEST(TargetFile, EndsEveryLineWithCrLfAndReadsBackTheSameTargets)
{
    const std::vector<HostPort> targets = {{"a.b", 80}, {"192.0.2.7", 443}};
    const std::string expected =
        "# Corvane TCP Monitor targets (host:port)\r\na.b:80\r\n192.0.2.7:443\r\n";
    const std::string bytes = write_target_file(targets);
    EXPECT_EQ(bytes, expected);
    const char* path = "windows_checks_targets.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good()) << "the file could not be written";
    }
    std::ifstream in(path, std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::remove(path);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(read_target_file(stored, {}), targets);
}

TEST(TaskbarIdentity, IsSetThroughShell32)
{
    set_windows_appusermodelid("Corvane.TCPMonitor");
    // Read back where the system offers it; Wine may not keep the value.
    using GetAppId = HRESULT(WINAPI*)(PWSTR*);
    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    ASSERT_NE(shell, nullptr) << "shell32 did not load";
    const auto get_app_id = reinterpret_cast<GetAppId>(
        reinterpret_cast<void*>(GetProcAddress(shell, "GetCurrentProcessExplicitAppUserModelID")));
    if (get_app_id == nullptr)
        GTEST_SKIP() << "no GetCurrentProcessExplicitAppUserModelID to read it back";
    PWSTR id = nullptr;
    const HRESULT got = get_app_id(&id);
    if (FAILED(got))
        GTEST_SKIP() << "reading it back was refused: HRESULT " << std::hex
                     << static_cast<unsigned long>(got);
    const bool same = id != nullptr && std::wstring(id) == L"Corvane.TCPMonitor";
    CoTaskMemFree(id);
    EXPECT_TRUE(same) << "the identity read back differs";
}

} // namespace
