#pragma once

#include "probe_result.h"

#include <string>

// One timed attempt to open a TCP connection to host:port, closed at once without sending
// anything. Each address the resolver gives is tried in turn, each attempt bounded by
// `timeout_s`; the first that connects ends the search. The latency, in milliseconds from a
// monotonic clock, covers the lookup and any addresses that failed first. Every failure
// becomes a reason word; never throws. Blocks the calling thread.
ProbeResult tcp_probe(const std::string& host, int port, double timeout_s);
