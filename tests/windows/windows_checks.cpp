// The plain-C++ core on Windows code paths: Winsock sockets and lookups, the Windows clock,
// the taskbar identity call. Built with mingw-w64 and run under Wine by tests/windows/run,
// inside a network namespace of its own holding only loopback.

#include "host.h"
#include "probe.h"
#include "startup.h"
#include "target_file.h"

// Winsock first: windows.h would otherwise bring in the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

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

// A failed check throws this; the table catches it and counts the row as failed.
struct Failure {
    std::string what;
};

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw Failure{what};
}

// A socket bound to a free port of the loopback address of `family`.
std::pair<Socket, int> bound_loopback(int family)
{
    Socket s(::socket(family, SOCK_STREAM, IPPROTO_TCP));
    require(s.get() != INVALID_SOCKET, "socket: " + std::to_string(WSAGetLastError()));
    sockaddr_storage address{};
    int length = 0;
    if (family == AF_INET6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    }
    require(::bind(s.get(), reinterpret_cast<sockaddr*>(&address), length) == 0,
            "bind: " + std::to_string(WSAGetLastError()));
    require(::getsockname(s.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "getsockname: " + std::to_string(WSAGetLastError()));
    const u_short port = family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(address).sin_port;
    return {std::move(s), ntohs(port)};
}

std::pair<Socket, int> listener(int family, int backlog)
{
    auto bound = bound_loopback(family);
    require(::listen(bound.first.get(), backlog) == 0,
            "listen: " + std::to_string(WSAGetLastError()));
    return bound;
}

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

// Connects to 127.0.0.1:port until a connection no longer completes: the listener, which
// never accepts, then has a full queue and leaves further connection attempts unanswered.
std::vector<Socket> fill_backlog(int port)
{
    std::vector<Socket> held;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<u_short>(port));
    for (int i = 0; i < 64; ++i) {
        Socket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        u_long non_blocking = 1;
        ::ioctlsocket(s.get(), FIONBIO, &non_blocking);
        ::connect(s.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
        const bool completed = wait_ready(s.get(), 0.3, true);
        held.push_back(std::move(s));
        if (!completed)
            return held;
    }
    throw Failure{"the listener's queue never filled"};
}

struct Probed {
    ProbeResult result;
    int wsa_error; // what the socket layer left in WSAGetLastError
    double seconds;
};

Probed probe(const std::string& host, int port, double timeout_s)
{
    WSASetLastError(0); // a check refused before any socket call shows no stale code
    const auto start = std::chrono::steady_clock::now();
    ProbeResult result = tcp_probe(host, port, timeout_s);
    const int error = WSAGetLastError();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {std::move(result), error, took.count()};
}

// Checks the reason word and that a failure carries no latency; returns a line for the log.
std::string expect(const Probed& p, const char* reason)
{
    require(p.result.reason == reason, "reason " + p.result.reason + ", expected " + reason);
    require(p.result.ok == (std::string(reason) == "OK"), "ok flag disagrees with the reason");
    if (p.result.ok)
        require(p.result.ms.has_value() && *p.result.ms > 0.0, "success without a latency");
    else
        require(!p.result.ms.has_value(), "failure with a latency");
    char line[160];
    std::snprintf(line, sizeof line, "%s, WSA error %d, %.3f s", p.result.reason.c_str(),
                  p.wsa_error, p.seconds);
    return line;
}

// A connection the listener accepted was closed by the prober without any data.
void expect_closed_without_data(SOCKET listening)
{
    require(wait_ready(listening, 5.0), "the listener saw no connection");
    Socket accepted(::accept(listening, nullptr, nullptr));
    require(accepted.get() != INVALID_SOCKET, "accept: " + std::to_string(WSAGetLastError()));
    require(wait_ready(accepted.get(), 5.0), "the connection was left open");
    char byte = 0;
    require(::recv(accepted.get(), &byte, 1, 0) == 0, "the prober sent data");
}

const std::string long_label(64, 'a');

using Check = std::function<std::string()>;

const std::vector<std::pair<const char*, Check>> checks = {
    {"OK: a loopback listener; the connection is closed without data",
     [] {
         auto [listening, port] = listener(AF_INET, 8);
         const std::string line = expect(probe("127.0.0.1", port, 2.0), "OK");
         expect_closed_without_data(listening.get());
         return line;
     }},
    {"OK: a loopback listener over IPv6",
     [] {
         auto [listening, port] = listener(AF_INET6, 8);
         const std::string line = expect(probe("::1", port, 2.0), "OK");
         expect_closed_without_data(listening.get());
         return line;
     }},
    {"REFUSED: a bound port that does not listen",
     [] {
         const auto [bound, port] = bound_loopback(AF_INET);
         return expect(probe("127.0.0.1", port, 2.0), "REFUSED");
     }},
    {"TIMEOUT: a listener whose queue is full, held for the whole limit",
     [] {
         const auto [listening, port] = listener(AF_INET, 1);
         const std::vector<Socket> held = fill_backlog(port);
         const Probed p = probe("127.0.0.1", port, 1.0);
         require(p.seconds >= 0.9, "gave up before the limit");
         return expect(p, "TIMEOUT");
     }},
    {"DNS: a name that does not exist",
     [] { return expect(probe("no-such-host.invalid", 80, 2.0), "DNS"); }},
    {"ERROR: a label of 64 characters, refused before any lookup",
     [] { return expect(probe(long_label + ".example", 80, 2.0), "ERROR"); }},
    {"ERROR: a port outside 1..65535",
     [] {
         expect(probe("127.0.0.1", 0, 2.0), "ERROR");
         return expect(probe("127.0.0.1", 65536, 2.0), "ERROR");
     }},
    {"lookup: a dotted address resolves to itself, an unknown name to none",
     [] {
         require(resolve_ip("127.0.0.1") == std::optional<std::string>("127.0.0.1"),
                 "127.0.0.1 did not resolve to itself");
         require(!resolve_ip("no-such-host.invalid").has_value(), "an unknown name resolved");
         return std::string("127.0.0.1 -> 127.0.0.1, no-such-host.invalid -> none");
     }},
    {"target file: CR LF after every line, and the file reads back the same targets",
     [] {
         const std::vector<HostPort> targets = {{"a.b", 80}, {"192.0.2.7", 443}};
         const std::string expected =
             "# Corvane TCP Monitor targets (host:port)\r\na.b:80\r\n192.0.2.7:443\r\n";
         const std::string bytes = write_target_file(targets);
         require(bytes == expected, "the writer made other bytes: " + bytes);
         const char* path = "windows_checks_targets.txt";
         {
             std::ofstream out(path, std::ios::binary);
             out << bytes;
             require(out.good(), "the file could not be written");
         }
         std::ifstream in(path, std::ios::binary);
         const std::string stored{std::istreambuf_iterator<char>(in), {}};
         in.close();
         std::remove(path);
         require(stored == expected, "the file holds other bytes");
         require(read_target_file(stored, {}) == targets, "the file read back differently");
         return std::string("3 lines, each ended by CR LF");
     }},
    {"taskbar identity: the call is found in shell32 and returns",
     [] {
         set_windows_appusermodelid(QString(u"Corvane.TCPMonitor"));
         // Read back where the system offers it; Wine may not keep the value.
         using GetAppId = HRESULT(WINAPI*)(PWSTR*);
         const HMODULE shell = LoadLibraryW(L"shell32.dll");
         require(shell != nullptr, "shell32 did not load");
         const auto get_app_id = reinterpret_cast<GetAppId>(reinterpret_cast<void*>(
             GetProcAddress(shell, "GetCurrentProcessExplicitAppUserModelID")));
         if (get_app_id == nullptr)
             return std::string("no GetCurrentProcessExplicitAppUserModelID to read it back");
         PWSTR id = nullptr;
         const HRESULT got = get_app_id(&id);
         if (FAILED(got)) {
             char line[96];
             std::snprintf(line, sizeof line, "read back refused: HRESULT 0x%08lx",
                           static_cast<unsigned long>(got));
             return std::string(line);
         }
         const bool same = id != nullptr && std::wstring(id) == L"Corvane.TCPMonitor";
         CoTaskMemFree(id);
         require(same, "the identity read back differs");
         return std::string("read back Corvane.TCPMonitor");
     }},
};

} // namespace

int main()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        std::printf("Winsock did not start\n0 passed, 1 failed\n");
        return 1;
    }
    int passed = 0;
    int failed = 0;
    for (const auto& [name, check] : checks) {
        try {
            const std::string detail = check();
            std::printf("PASS  %s: %s\n", name, detail.c_str());
            ++passed;
        } catch (const Failure& f) {
            std::printf("FAIL  %s: %s\n", name, f.what.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
