#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a host's IPv4 address is found: `resolve_ip` in the program; a stand-in in tests.
using ResolveIp = std::function<std::optional<std::string>(const std::string& host)>;

// Looks up the IPv4 address of each host in turn, with a ResolveIp, on a thread of its own,
// so that a slow or silent name server holds no one else up.
//
// Each answer is handed to `deliver` on that thread, in host order, with the host's index.
// The thread is never joined: a lookup cannot be interrupted, so `cancel` only promises that
// `deliver` is not called again once it has returned; a lookup in flight runs to its end
// and its answer is dropped. The thread shares nothing else with its creator.
class AddressLookups {
public:
    using Deliver = std::function<void(std::size_t index, std::optional<std::string> ip)>;

    AddressLookups(std::vector<std::string> hosts, ResolveIp resolve, Deliver deliver);
    // Cancels: once the object is gone nothing could.
    ~AddressLookups();

    AddressLookups(const AddressLookups&) = delete;
    AddressLookups& operator=(const AddressLookups&) = delete;

    // Any thread. Waits for a delivery in progress to finish; none starts afterwards.
    void cancel();

private:
    struct State;
    std::shared_ptr<State> state_;
};
