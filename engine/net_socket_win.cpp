#include "net_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace net {

namespace {

// Winsock must be started once per process before any socket or resolver call.
void ensure_winsock()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

} // namespace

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

} // namespace net
