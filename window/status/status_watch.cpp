/*
 * Keeps one status history per listed target and reports the targets that went from ONLINE to
 * OFFLINE or back. Entries run parallel to the target list by position, so a target has to be in
 * the list before append() is called for it, and a removal from the list needs a matching
 * remove(). take() compares the recorded status with the latest one and builds the list of
 * changes.
 */
#include "status/status_watch.h"

#include "shown_values.h"

StatusWatch::StatusWatch(const TargetList& targets) : targets_(targets) {}

const StatusHistory& StatusWatch::append()
{
    const TargetStats& added = *targets_.at(entries_.size());
    // The entry sits behind a pointer, so when the vector grows or erases, the pointer moves and
    // the history a caller refers to does not.
    entries_.push_back(std::make_unique<Entry>(Entry{{}, target_name(added)}));
    return entries_.back()->history;
}

void StatusWatch::remove(int position)
{
    entries_.erase(entries_.begin() + position);
}

QList<StatusChange> StatusWatch::take(const std::vector<int>& positions, std::optional<Moment> at)
{
    QList<StatusChange> changes;
    const int listed = static_cast<int>(std::min(entries_.size(), targets_.size()));
    for (const int position : positions) {
        // A late result from a stopped worker may name a position no longer listed.
        if (position < 0 || position >= listed)
            continue;
        Entry& entry = *entries_[static_cast<std::size_t>(position)];
        const TargetStats& target = *targets_[static_cast<std::size_t>(position)];
        StatusHistory& history = entry.history;
        const bool had_result = history.has_result();
        if (had_result && history.online() == target.online())
            continue;
        // The reason and the status read together, in case a later result came between.
        const std::string reason_word = target.last_reason();
        const bool online = is_online(reason_word);
        if (had_result ? history.online() == online : reason_word == NO_VALUE)
            continue; // no change, or no result yet

        if (!at)
            at = Moment::now();
        // How long the status being left has lasted, so it is read before the new one is recorded;
        // it is reported only when the target comes back ONLINE.
        const auto down_for =
            std::chrono::duration_cast<std::chrono::seconds>(history.in_status(at->steady));
        history.take(online, *at);
        if (had_result)
            changes.append({entry.name, online,
                            online ? QString() : QString::fromStdString(reason_word),
                            online ? down_for : std::chrono::seconds{0}});
    }
    return changes;
}

const StatusHistory& StatusWatch::history(int position) const
{
    return entries_.at(static_cast<std::size_t>(position))->history;
}
