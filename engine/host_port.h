#pragma once

#include <string>
#include <vector>

// A target as the user names it: the host as typed (trimmed) and the port.
struct HostPort {
    std::string host;
    int port = 0;

    auto operator<=>(const HostPort&) const = default;
};

// `candidates` in order, less every one that names a target already in `listed` or earlier
// among them. Two names are of the same target when their host texts and ports are equal:
// letter for letter, so "A.B:80" and "a.b:80" stay two targets, as typed. Add and Import judge
// duplicates here alike.
std::vector<HostPort> without_duplicates(std::vector<HostPort> candidates,
                                         const std::vector<HostPort>& listed);

// "host:port": how the table, the chart and the log name a target.
std::string target_name(const std::string& host, int port);
