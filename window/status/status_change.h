#pragma once

#include <QString>

#include <chrono>

// A target whose status went from ONLINE to OFFLINE or back, as one drawing of the results
// found it. A target's first result is no change, and a repeated one is none either.
struct StatusChange {
    QString target; // "host:port"
    bool online = false;
    QString reason; // the reason word when it went OFFLINE, empty when ONLINE
    // When it came back ONLINE: how long it had been OFFLINE.
    std::chrono::seconds down_for{0};
};
