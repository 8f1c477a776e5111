#pragma once

#include "status/status_change.h"
#include "status/status_history.h"
#include "target_stats.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

// Each target's status history, in list order, and the finding of the targets whose status
// changed. A drawing hands it the positions whose records changed; most results repeat the
// status, and those cost neither a lock nor a clock.
class StatusWatch {
public:
    // `targets` is the window's list; it outlives the watch, and the watch is told of every
    // change of its membership.
    explicit StatusWatch(const TargetList& targets);

    // A history for the target appended at the end of the list, kept for as long as the target
    // is listed: the reference stays valid while other targets come and go.
    const StatusHistory& append();
    void remove(int position);

    // Takes the latest status of the targets at `positions` (each once; positions past the
    // end are ignored). A change is kept as made `at`; none means now, read once, and only
    // when a change is found. A target's first result is kept but is no change.
    QList<StatusChange> take(const std::vector<int>& positions,
                             std::optional<Moment> at = std::nullopt);

    const StatusHistory& history(int position) const;

private:
    struct Entry {
        StatusHistory history;
        QString name; // "host:port", made once, for the changes it tells
    };

    const TargetList& targets_;
    std::vector<std::unique_ptr<Entry>> entries_; // by position
};
