#include "net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

ConnectOutcome outcome_of(int error)
{
    switch (error) {
    case 0:
        return ConnectOutcome::connected;
    case ECONNREFUSED:
        return ConnectOutcome::refused;
    case ETIMEDOUT:
        return ConnectOutcome::timed_out;
    default:
        return ConnectOutcome::socket_error;
    }
}

} // namespace

Resolution resolve_stream(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    Resolution resolution;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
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
    return resolution;
}

std::optional<std::string> resolve_ipv4(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    char buffer[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) != nullptr)
        text = buffer;
    freeaddrinfo(found);
    return text;
}

ConnectOutcome connect_and_close(const Address& address,
                                 std::chrono::steady_clock::time_point deadline)
{
    const FdGuard socket(::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return ConnectOutcome::socket_error;

    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  static_cast<socklen_t>(address.length)) == 0)
        return ConnectOutcome::connected;
    if (errno != EINPROGRESS && errno != EINTR)
        return outcome_of(errno);

    // Wait for the connection to complete. An interrupted wait resumes with whatever time
    // is left, so a signal neither shortens the limit nor changes the outcome.
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ConnectOutcome::timed_out;
        pollfd watch{socket.get(), POLLOUT, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return ConnectOutcome::socket_error;
        }
        if (ready > 0)
            break;
    }

    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return ConnectOutcome::socket_error;
    return outcome_of(error);
}

} // namespace net
