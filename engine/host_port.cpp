/*
 * Filters new targets against known ones and builds target names.
 */
#include "host_port.h"

#include <set>
#include <utility>

std::vector<HostPort> without_duplicates(std::vector<HostPort> candidates,
                                         const std::vector<HostPort>& listed)
{
    std::set<HostPort> seen(listed.begin(), listed.end());
    std::vector<HostPort> kept;
    // insert copies the candidate, so the later move leaves the set's key intact.
    for (HostPort& candidate : candidates)
        if (seen.insert(candidate).second)
            kept.push_back(std::move(candidate));
    return kept;
}

std::string target_name(const std::string& host, int port)
{
    return host + ':' + std::to_string(port);
}
