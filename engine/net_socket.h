#pragma once

// The program's thin layer over the operating system's sockets and resolver: POSIX
// sockets here, Winsock on Windows. Everything above it is platform-free.

#include "net_address.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace net {

struct Resolution {
    bool failed = false;            // the resolver reported an error
    std::vector<Address> addresses; // stream addresses, in the resolver's order
};

// Stream-socket addresses of host:port, IPv4 and IPv6 alike.
Resolution resolve_stream(const std::string& host, int port);

// First IPv4 address of `host` in dotted form, or none on any resolver failure. `host` is
// given to the resolver as it is (see ::resolve_ip for the program's own hosts).
std::optional<std::string> resolve_ip(const std::string& host);

enum class ConnectOutcome {
    connected,
    timed_out,    // the limit passed, or the system reported a time-out
    refused,      // nothing listens there
    socket_error, // any other error the system reported
};

// The outcome a system error code (0 for none) stands for.
ConnectOutcome outcome_of(int code);

// Opens a TCP connection to `address` without blocking past `deadline`, then closes it at
// once without sending anything. The socket is closed on every path.
ConnectOutcome connect_and_close(const Address& address,
                                 std::chrono::steady_clock::time_point deadline);

} // namespace net
