#include "net_socket.h"

#include "net_system.h"

#include <cstring>

namespace net {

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
    system::start();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    Resolution resolution;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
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

std::optional<std::string> resolve_ip(const std::string& host)
{
    system::start();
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
    system::start();
    return outcome_of(system::connect_error(address, deadline));
}

} // namespace net
