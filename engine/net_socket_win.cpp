#include "net_system.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Winsock differs from POSIX sockets in ways this file hides from the probe: error codes
// come from WSAGetLastError and are WSA* values, a non-blocking connect reports
// WSAEWOULDBLOCK, and a connect that fails while pending shows in select's exception set
// rather than as a writable socket.
//
// Windows also differs in what a connect reports. By default it answers a reset to its SYN
// by sending the SYN again, a few times, so a refused port takes about two seconds even on
// loopback; and it ignores ICMP errors for a connect in progress, waiting out the limit.
// Each socket is therefore set up to send a single SYN and to fail on an ICMP error, as
// Linux does. Linux sends a SYN that got no answer again after 1 s, then 2 s later,
// doubling; with one SYN per socket, the attempt sends those further SYNs itself, each on
// a new socket, keeping the earlier ones open for a late answer. A system that refuses a
// setting (older Windows, Wine) keeps its own behaviour for it; when the single SYN is
// refused, the attempt is one socket, retransmitting on the system's schedule.

namespace net::system {

namespace {

using Clock = std::chrono::steady_clock;

// The ICMP_ERROR_INFO that TCP_ICMP_ERROR_INFO fills, laid out as documented (the SDK's
// IPPROTO is an enumeration, so an int).
struct IcmpErrorInfo {
    SOCKADDR_INET source;
    int protocol;
    UINT8 type;
    UINT8 code;
};

// "Port unreachable", which Linux reports as a refusal: type 3 code 3 in ICMP, type 1
// code 4 in ICMPv6.
bool is_port_unreachable(const IcmpErrorInfo& info)
{
    if (info.protocol == IPPROTO_ICMP)
        return info.type == 3 && info.code == 3;
    if (info.protocol == IPPROTO_ICMPV6)
        return info.type == 1 && info.code == 4;
    return false;
}

class SocketGuard {
public:
    explicit SocketGuard(SOCKET s) : s_(s) {}
    ~SocketGuard()
    {
        if (s_ != INVALID_SOCKET)
            ::closesocket(s_);
    }
    SocketGuard(SocketGuard&& other) noexcept : s_(other.s_) { other.s_ = INVALID_SOCKET; }
    SocketGuard& operator=(SocketGuard&& other) noexcept
    {
        std::swap(s_, other.s_);
        return *this;
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    SOCKET get() const { return s_; }

private:
    SOCKET s_;
};

// When attempt `n` (from 1) starts, after the first: Linux's SYN retransmission times.
Clock::duration resend_offset(int n)
{
    return std::chrono::seconds((1LL << std::min(n, 30)) - 1);
}

template <typename T> bool set_option(SOCKET s, int option, T value)
{
    return ::setsockopt(s, IPPROTO_TCP, option, reinterpret_cast<const char*>(&value),
                        sizeof value) == 0;
}

// Sets up `s` as described at the top; whether it will send a single SYN. Each setting the
// system refuses is left at its default.
bool set_up(SOCKET s, Clock::time_point deadline)
{
    set_option(s, TCP_FAIL_CONNECT_ON_ICMP_ERROR, DWORD{1});

    // The system's own limit on the attempt is the probe's deadline, no shorter, no longer.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const auto left_ms = static_cast<DWORD>(std::clamp<long long>(left.count(), 1, 0x7fffffff));
    if (!set_option(s, TCP_MAXRTMS, left_ms))
        set_option(s, TCP_MAXRT, static_cast<DWORD>((left_ms + 999) / 1000));

    TCP_INITIAL_RTO_PARAMETERS rto{};
    rto.Rtt = TCP_INITIAL_RTO_UNSPECIFIED_RTT;
    rto.MaxSynRetransmissions = TCP_INITIAL_RTO_NO_SYN_RETRANSMISSIONS;
    DWORD returned = 0;
    return ::WSAIoctl(s, SIO_TCP_INITIAL_RTO, &rto, sizeof rto, nullptr, 0, &returned, nullptr,
                      nullptr) == 0;
}

// Starts one attempt on a new socket, added to `pending` while it is in progress. Returns
// WSAEWOULDBLOCK then, 0 when it connected at once, or the code it failed with.
int start_attempt(const Address& address, Clock::time_point deadline,
                  std::vector<SocketGuard>& pending, bool& single_syn)
{
    SocketGuard socket(::socket(address.family, SOCK_STREAM, IPPROTO_TCP));
    if (socket.get() == INVALID_SOCKET)
        return WSAGetLastError();

    u_long non_blocking = 1;
    if (::ioctlsocket(socket.get(), FIONBIO, &non_blocking) != 0)
        return WSAGetLastError();
    single_syn = set_up(socket.get(), deadline);

    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  static_cast<int>(address.length)) == 0)
        return 0;
    const int started = WSAGetLastError();
    if (started == WSAEWOULDBLOCK)
        pending.push_back(std::move(socket));
    return started;
}

// The code an attempt that the wait reported on ended with. A port-unreachable ICMP error
// counts as a refusal, as on Linux.
int attempt_error(SOCKET s, bool in_exception_set)
{
    int error = 0;
    int length = static_cast<int>(sizeof error);
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return WSAGetLastError();
    // A socket in the exception set never counts as connected, whatever SO_ERROR says.
    if (error == 0 && in_exception_set)
        return WSAENOTCONN;
    if (error == WSAEHOSTUNREACH) {
        IcmpErrorInfo info{};
        int info_length = static_cast<int>(sizeof info);
        if (::getsockopt(s, IPPROTO_TCP, TCP_ICMP_ERROR_INFO, reinterpret_cast<char*>(&info),
                         &info_length) == 0 &&
            info_length > static_cast<int>(offsetof(IcmpErrorInfo, code)) &&
            is_port_unreachable(info))
            return WSAECONNREFUSED;
    }
    return error;
}

constexpr int STILL_WAITING = -1;

// Waits until one of `pending` answers or `until` passes. Returns 0 when one connected, the
// code of a failure that decides the attempt, or STILL_WAITING. With `resending`, a socket
// that gave up by itself (its single SYN unanswered) is dropped instead: a later SYN may
// still be answered.
int wait_for_answer(std::vector<SocketGuard>& pending, Clock::time_point until, bool resending)
{
    const auto left = std::chrono::ceil<std::chrono::microseconds>(until - Clock::now());
    if (left.count() <= 0)
        return STILL_WAITING;
    if (pending.empty()) {
        std::this_thread::sleep_until(until);
        return STILL_WAITING;
    }
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    // A connect that succeeds makes the socket writable; one that fails is reported in the
    // exception set only, so both are watched.
    for (const SocketGuard& s : pending) {
        FD_SET(s.get(), &writable);
        FD_SET(s.get(), &failed);
    }
    timeval wait{};
    wait.tv_sec = static_cast<long>(left.count() / 1'000'000);
    wait.tv_usec = static_cast<long>(left.count() % 1'000'000);
    if (::select(0, nullptr, &writable, &failed, &wait) == SOCKET_ERROR)
        return WSAGetLastError();

    int verdict = STILL_WAITING;
    for (auto it = pending.begin(); it != pending.end();) {
        const bool in_failed = FD_ISSET(it->get(), &failed) != 0;
        if (!in_failed && FD_ISSET(it->get(), &writable) == 0) {
            ++it;
            continue;
        }
        const int error = attempt_error(it->get(), in_failed);
        if (error == 0)
            return 0; // connected: any other answer no longer matters
        if (resending && error == WSAETIMEDOUT) {
            it = pending.erase(it);
            continue;
        }
        if (verdict == STILL_WAITING)
            verdict = error;
        ++it;
    }
    return verdict;
}

} // namespace

// Winsock must be started once per process before any socket or resolver call. It is
// never cleaned up: probes may run on a worker thread until the process ends.
void start()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

int connect_error(const Address& address, Clock::time_point deadline)
{
    return connect_error(address, deadline, Resend::when_single_syn);
}

int connect_error(const Address& address, Clock::time_point deadline, Resend resend)
{
    const auto start = Clock::now();
    std::vector<SocketGuard> pending;
    bool single_syn = false;
    int started = start_attempt(address, deadline, pending, single_syn);
    if (started != WSAEWOULDBLOCK)
        return started;
    const bool resending = single_syn || resend == Resend::always;

    int attempts = 1;
    while (true) {
        const auto now = Clock::now();
        if (now >= deadline)
            return TIMED_OUT_CODE;
        // select watches at most FD_SETSIZE sockets; no limit of a day comes near it.
        const bool may_resend = resending && pending.size() < FD_SETSIZE;
        const auto next_start = start + resend_offset(attempts);
        if (may_resend && now >= next_start) {
            ++attempts;
            bool ignored = false;
            started = start_attempt(address, deadline, pending, ignored);
            if (started != WSAEWOULDBLOCK)
                return started;
            continue;
        }
        const int verdict = wait_for_answer(
            pending, may_resend ? std::min(deadline, next_start) : deadline, resending);
        if (verdict != STILL_WAITING)
            return verdict;
    }
}

} // namespace net::system
