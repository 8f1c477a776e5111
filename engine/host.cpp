/*
 * Normalises the host's text before the blocking lookup.
 */
#include "host.h"

#include "net_socket.h"

std::optional<std::string> resolve_ip(const std::string& host)
{
    return net::resolve_ip(resolver_form(host));
}
