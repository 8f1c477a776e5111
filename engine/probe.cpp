#include "probe.h"

#include "host_text.h"
#include "wait_limit.h"

#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// The resolver refuses such a label; it is caught here, before any lookup.
bool has_overlong_label(std::string_view host)
{
    std::size_t label = 0;
    for (const char c : host) {
        label = c == '.' ? 0 : label + 1;
        if (label >= 64)
            return true;
    }
    return false;
}

ProbeResult failure(const char* word)
{
    return {false, std::nullopt, word};
}

} // namespace

ProbeResult probe_addresses(const std::vector<net::Address>& addresses, double timeout_s,
                            Clock::time_point start)
{
    const Clock::duration limit = capped_wait(timeout_s);
    // Only the last attempt's error decides the word; with no address at all there is none.
    net::ConnectOutcome last = net::ConnectOutcome::socket_error;
    for (const net::Address& address : addresses) {
        last = net::connect_and_close(address, Clock::now() + limit);
        if (last == net::ConnectOutcome::connected) {
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
            return {true, elapsed.count(), reason::ok};
        }
    }
    switch (last) {
    case net::ConnectOutcome::timed_out:
        return failure(reason::timeout);
    case net::ConnectOutcome::refused:
        return failure(reason::refused);
    case net::ConnectOutcome::connected:
    case net::ConnectOutcome::socket_error:
        break;
    }
    return failure(reason::unreachable);
}

ProbeResult tcp_probe(const std::string& host, int port, double timeout_s)
{
    const auto start = Clock::now();
    // A port outside 1..65535 cannot be connected to; it fails like any other malformed
    // target, before a lookup.
    if (has_overlong_label(host) || port < 1 || port > 65535)
        return failure(reason::error);

    const net::Resolution resolution = net::resolve_stream(resolver_form(host), port);
    if (resolution.failed)
        return failure(reason::dns);
    return probe_addresses(resolution.addresses, timeout_s, start);
}
