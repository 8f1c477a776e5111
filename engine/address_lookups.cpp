#include "address_lookups.h"

#include <mutex>
#include <thread>

struct AddressLookups::State {
    std::vector<std::string> hosts;
    ResolveIp resolve;
    std::mutex mutex; // held while delivering, so that cancel() waits out a delivery
    Deliver deliver;  // empty once cancelled

    void run()
    {
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            {
                const std::lock_guard lock(mutex);
                if (!deliver)
                    return;
            }
            std::optional<std::string> ip = resolve(hosts[i]);
            const std::lock_guard lock(mutex);
            if (!deliver)
                return;
            deliver(i, std::move(ip));
        }
    }
};

AddressLookups::AddressLookups(std::vector<std::string> hosts, ResolveIp resolve, Deliver deliver)
    : state_(std::make_shared<State>())
{
    state_->hosts = std::move(hosts);
    state_->resolve = std::move(resolve);
    state_->deliver = std::move(deliver);
    std::thread([state = state_] { state->run(); }).detach();
}

AddressLookups::~AddressLookups()
{
    cancel();
}

void AddressLookups::cancel()
{
    const std::lock_guard lock(state_->mutex);
    // Dropped here rather than left to the thread: what it captured belongs to the caller.
    state_->deliver = nullptr;
}
