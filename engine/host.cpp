#include "host.h"

#include "net_socket.h"

std::optional<std::string> resolve_ip(const std::string& host)
{
    return net::resolve_ipv4(resolver_form(host));
}
