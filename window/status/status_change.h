#pragma once

#include "status/status_history.h"

#include <QString>

#include <chrono>

// A target whose status went from ONLINE to OFFLINE or back, as one drawing of the results
// found it, or whose first result was OFFLINE. A repeated status is no change, and neither is
// a first result ONLINE: the target was never seen down.
struct StatusChange {
    QString target; // "host:port"
    bool online = false;
    QString reason; // the reason word when it went OFFLINE, empty when ONLINE
    Moment at{};    // the drawing that found it
    // The target's first result, OFFLINE: there was no status before it.
    bool first_result = false;
    // How long the status before it lasted; nothing for a first result.
    std::chrono::seconds lasted{0};
};
