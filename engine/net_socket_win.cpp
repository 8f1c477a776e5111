#include "net_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <mutex>

// Winsock differs from POSIX sockets in ways this file hides from the probe: error codes
// come from WSAGetLastError and are WSA* values, a non-blocking connect reports
// WSAEWOULDBLOCK, and a connect that fails while pending shows in select's exception set
// rather than as a writable socket. After connect_and_close the code behind the outcome
// (0 on success) is left in WSAGetLastError, and after resolve_stream the resolver's code,
// for callers that want to report it.

namespace net {

namespace {

// Winsock must be started once per process before any socket or resolver call. It is
// never cleaned up: probes may run on a worker thread until the process ends.
void ensure_winsock()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

class SocketGuard {
public:
    explicit SocketGuard(SOCKET s) : s_(s) {}
    ~SocketGuard()
    {
        if (s_ != INVALID_SOCKET)
            ::closesocket(s_);
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    SOCKET get() const { return s_; }

private:
    SOCKET s_;
};

ConnectOutcome outcome_of(int error)
{
    switch (error) {
    case 0:
        return ConnectOutcome::connected;
    case WSAECONNREFUSED:
        return ConnectOutcome::refused;
    case WSAETIMEDOUT:
        return ConnectOutcome::timed_out;
    default:
        return ConnectOutcome::socket_error;
    }
}

// The Winsock code of one connect attempt: 0 when connected, WSAETIMEDOUT when the
// deadline passed. The socket is closed before this returns, so the caller can publish the
// code without closesocket overwriting it.
int connect_error(const Address& address, std::chrono::steady_clock::time_point deadline)
{
    const SocketGuard socket(::socket(address.family, SOCK_STREAM, IPPROTO_TCP));
    if (socket.get() == INVALID_SOCKET)
        return WSAGetLastError();

    u_long non_blocking = 1;
    if (::ioctlsocket(socket.get(), FIONBIO, &non_blocking) != 0)
        return WSAGetLastError();

    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  static_cast<int>(address.length)) == 0)
        return 0;
    const int started = WSAGetLastError();
    if (started != WSAEWOULDBLOCK)
        return started;

    fd_set writable;
    fd_set failed;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return WSAETIMEDOUT;
        // A connect that succeeds makes the socket writable; one that fails is reported in
        // the exception set only, so both are watched.
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket.get(), &writable);
        FD_SET(socket.get(), &failed);
        timeval wait{};
        wait.tv_sec = static_cast<long>(left.count() / 1'000'000);
        wait.tv_usec = static_cast<long>(left.count() % 1'000'000);
        const int ready = ::select(0, nullptr, &writable, &failed, &wait);
        if (ready == SOCKET_ERROR)
            return WSAGetLastError();
        if (ready > 0)
            break;
    }

    int error = 0;
    int length = static_cast<int>(sizeof error);
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                     &length) != 0)
        return WSAGetLastError();
    // A socket in the exception set never counts as connected, whatever SO_ERROR says.
    if (error == 0 && FD_ISSET(socket.get(), &failed))
        return WSAENOTCONN;
    return error;
}

} // namespace

Resolution resolve_stream(const std::string& host, int port)
{
    ensure_winsock();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    Resolution resolution;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
        WSASetLastError(status);
        resolution.failed = true;
        return resolution;
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_addr == nullptr || a->ai_addrlen > sizeof(Address::bytes))
            continue;
        Address address;
        std::memcpy(address.bytes.data(), a->ai_addr, a->ai_addrlen);
        address.length = static_cast<unsigned>(a->ai_addrlen);
        address.family = a->ai_family;
        resolution.addresses.push_back(address);
    }
    freeaddrinfo(found);
    WSASetLastError(0);
    return resolution;
}

std::optional<std::string> resolve_ipv4(const std::string& host)
{
    ensure_winsock();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    char buffer[INET_ADDRSTRLEN] = {};
    auto* address = reinterpret_cast<sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) != nullptr)
        text = buffer;
    freeaddrinfo(found);
    return text;
}

ConnectOutcome connect_and_close(const Address& address,
                                 std::chrono::steady_clock::time_point deadline)
{
    ensure_winsock();
    const int error = connect_error(address, deadline);
    WSASetLastError(error);
    return outcome_of(error);
}

} // namespace net
