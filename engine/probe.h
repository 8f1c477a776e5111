#pragma once

#include "net_socket.h"
#include "probe_result.h"

#include <chrono>
#include <string>
#include <vector>

// One timed attempt to open a TCP connection to host:port, closed at once without sending
// anything. Each address the resolver gives is tried in turn, each attempt bounded by
// `timeout_s`; the first that connects ends the search. The latency, in milliseconds from a
// monotonic clock, covers the lookup and any addresses that failed first. Every failure
// becomes a reason word; never throws. Blocks the calling thread.
//
// A port outside 1..65535, or a host with a label of 64 or more characters, gives "ERROR"
// at once, without a lookup.
ProbeResult tcp_probe(const std::string& host, int port, double timeout_s);

// The part of tcp_probe after the lookup: tries `addresses` in order, each attempt bounded by
// `timeout_s`, and measures a success from `start`. An empty list gives "UNREACHABLE".
ProbeResult probe_addresses(const std::vector<net::Address>& addresses, double timeout_s,
                            std::chrono::steady_clock::time_point start);
