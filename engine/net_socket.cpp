/*
 * Turns host names into socket addresses, and timed connection attempts into outcomes, with calls
 * that POSIX and Winsock share. Both resolving functions go through one lookup, whose answer list
 * is freed automatically once they have copied out what they need. Connecting passes the address
 * and deadline to the per-system layer and translates the code that comes back.
 */
#include "net_socket.h"

#include "net_system.h"

#include <cstring>
#include <memory>

namespace net {

namespace {

struct FreeAnswers {
    void operator()(addrinfo* answers) const { freeaddrinfo(answers); }
};
using Answers = std::unique_ptr<addrinfo, FreeAnswers>;

// The system resolver's stream addresses of `family` for `host`, with `service` when given
// (a port number), or none when it found none.
Answers look_up(const std::string& host, const char* service, int family)
{
    system::start();
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // With a service given, which must be digits, this flag keeps the resolver from searching for
    // a service name.
    hints.ai_flags = service != nullptr ? AI_NUMERICSERV : 0;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), service, &hints, &found) != 0)
        return nullptr;
    return Answers(found);
}

} // namespace

ConnectOutcome outcome_of(int code)
{
    if (code == 0)
        return ConnectOutcome::connected;
    if (code == system::REFUSED_CODE)
        return ConnectOutcome::refused;
    if (code == system::TIMED_OUT_CODE)
        return ConnectOutcome::timed_out;
    return ConnectOutcome::socket_error;
}

Resolution resolve_stream(const std::string& host, int port)
{
    Resolution resolution;
    const Answers found = look_up(host, std::to_string(port).c_str(), AF_UNSPEC);
    if (!found) {
        resolution.failed = true;
        return resolution;
    }
    for (const addrinfo* a = found.get(); a != nullptr; a = a->ai_next) {
        // The length check keeps the copy below inside the 128-byte buffer. If every entry is
        // skipped, the list is empty while `failed` stays false, so the caller can tell this from
        // a resolver error.
        if (a->ai_addr == nullptr || a->ai_addrlen > sizeof(Address::bytes))
            continue;
        Address address;
        std::memcpy(address.bytes.data(), a->ai_addr, a->ai_addrlen);
        address.length = static_cast<unsigned>(a->ai_addrlen);
        address.family = a->ai_family;
        resolution.addresses.push_back(address);
    }
    return resolution;
}

std::optional<std::string> resolve_ip(const std::string& host)
{
    const Answers found = look_up(host, nullptr, AF_INET);
    if (!found || found->ai_addr == nullptr)
        return std::nullopt;
    char buffer[INET_ADDRSTRLEN] = {};
    // The cast holds because the lookup asked for AF_INET only, so the answer is a sockaddr_in.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) == nullptr)
        return std::nullopt;
    return std::string(buffer);
}

ConnectOutcome connect_and_close(const Address& address,
                                 std::chrono::steady_clock::time_point deadline)
{
    system::start();
    return outcome_of(system::connect_error(address, deadline));
}

} // namespace net
