#pragma once

#include <QString>

// One target's status going from ONLINE to OFFLINE or back, as the window found it when
// drawing the target's row.
struct StatusChange {
    QString target; // "host:port"
    bool online = false;
    QString reason; // the reason word when OFFLINE; empty when ONLINE
};
