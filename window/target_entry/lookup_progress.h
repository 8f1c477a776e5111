#pragma once

#include "address_lookups.h"
#include "host_port.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// The address lookups of targets about to join the list, as Add and Import make them: off the
// GUI thread, so that a slow or silent name server leaves the window painting. Meanwhile the
// window cannot be used, as under any modal dialog; once the lookups have taken a while, a
// progress dialog says how far they are and offers to cancel.
class LookupProgress {
public:
    // Takes one target and its address (none when the lookup found none).
    using Append = std::function<void(const HostPort& target, std::optional<std::string> ip)>;

    // `window` is the one blocked meanwhile, and the progress dialog's parent; `resolve` looks
    // each address up.
    LookupProgress(QWidget* window, ResolveIp resolve)
        : window_(window), resolve_(std::move(resolve))
    {
    }

    // Looks up every one of `targets` and hands each to `append`, in order, as its answer
    // arrives, under a progress dialog titled `action`. Returns how many were handed over:
    // all of them, or those before the lookup in flight when the user cancelled, which is
    // not waited for.
    std::size_t append_looked_up(const std::vector<HostPort>& targets, const QString& action,
                                 const Append& append) const;

private:
    QWidget* window_;
    ResolveIp resolve_;
};
