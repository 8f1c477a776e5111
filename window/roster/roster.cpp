/*
 * Keeps the target list as two parallel vectors, records and entries, which grow and shrink
 * together so that one position serves both. Drawing results compares each record's present status
 * with the one last drawn, then moves the history and the two counters along with it. Signals go
 * out after the state has been updated, so a slot that reads back through the accessors finds the
 * new list and counts.
 */
#include "roster/roster.h"

#include "shown_values.h"

Roster::Roster(QObject* parent) : QObject(parent) {}

Roster::~Roster() = default;

const TargetStats& Roster::record(int position) const
{
    return *records_.at(static_cast<std::size_t>(position));
}

const QString& Roster::name(int position) const
{
    // A negative position becomes a huge index in the cast, so at() throws std::out_of_range for
    // it as it does past the end.
    return entries_.at(static_cast<std::size_t>(position)).name;
}

const StatusHistory& Roster::history(int position) const
{
    return entries_.at(static_cast<std::size_t>(position)).history;
}

std::optional<bool> Roster::status(int position) const
{
    const StatusHistory& drawn = history(position);
    return drawn.has_result() ? std::optional<bool>(drawn.online()) : std::nullopt;
}

bool Roster::online(int position) const
{
    return status(position).value_or(false);
}

std::optional<int> Roster::position_of(const QString& name) const
{
    for (std::size_t position = 0; position < entries_.size(); ++position)
        if (entries_[position].name == name)
            return static_cast<int>(position);
    return std::nullopt;
}

void Roster::append(const std::vector<Newcomer>& newcomers)
{
    if (newcomers.empty())
        return;
    // The size before growth is the first newcomer's position: adding two targets to a list of
    // three announces (3, 2).
    const int first = size();
    records_.reserve(records_.size() + newcomers.size());
    entries_.reserve(entries_.size() + newcomers.size());
    for (const Newcomer& newcomer : newcomers) {
        records_.push_back(
            std::make_shared<TargetStats>(newcomer.target.host, newcomer.target.port, newcomer.ip));
        entries_.push_back({target_name(*records_.back()), {}});
    }
    Q_EMIT appended(first, static_cast<int>(newcomers.size()));
}

void Roster::remove(int position)
{
    if (position < 0 || position >= size())
        return;
    // Read before the erasing, while the history still exists. A target without a result was in
    // neither count, so neither drops.
    if (const std::optional<bool> drawn = status(position))
        --(*drawn ? online_count_ : offline_count_);
    // A copy, because the signal needs the name after its entry is gone.
    const QString name = entries_[static_cast<std::size_t>(position)].name;
    records_.erase(records_.begin() + position);
    entries_.erase(entries_.begin() + position);
    Q_EMIT removed(position, name);
}

QList<StatusChange> Roster::draw_results(const std::vector<int>& positions,
                                         std::optional<Moment> at)
{
    QList<StatusChange> changes;
    drawn_.clear();
    for (const int position : positions) {
        if (position < 0 || position >= size())
            continue;
        // Noted before the status is compared, so a target whose status merely repeats is still
        // announced and its other values get shown again.
        drawn_.push_back(position);
        Entry& entry = entries_[static_cast<std::size_t>(position)];
        const TargetStats& target = *records_[static_cast<std::size_t>(position)];
        StatusHistory& history = entry.history;
        // Most results repeat the status: those cost neither a lock nor a clock.
        const bool had_result = history.has_result();
        if (had_result && history.online() == target.online())
            continue;
        // The reason and the status read together, in case a later result came between.
        const std::string reason_word = target.last_reason();
        const bool online = is_online(reason_word);
        if (had_result ? history.online() == online : reason_word == NO_VALUE)
            continue; // no change, or no result yet

        // Read once at most, so the changes found by one drawing share the same moment.
        if (!at)
            at = Moment::now();
        // Must come before change_to, which restarts the status and would make this zero.
        const auto lasted =
            std::chrono::duration_cast<std::chrono::seconds>(history.in_status(at->steady));
        history.change_to(online, *at);
        // Going from ONLINE to OFFLINE moves one target across: -1 here, +1 below. A first result
        // only adds one to its own side.
        online_count_ += online ? 1 : (had_result ? -1 : 0);
        offline_count_ += online ? (had_result ? -1 : 0) : 1;
        // A first result ONLINE tells of no trouble; one OFFLINE is a time down.
        if (had_result || !online)
            changes.append({entry.name, online,
                            online ? QString() : QString::fromStdString(reason_word), *at,
                            !had_result, had_result ? lasted : std::chrono::seconds{0}});
    }
    if (!drawn_.empty())
        Q_EMIT results_drawn(drawn_);
    return changes;
}
