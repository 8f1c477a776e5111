#pragma once

#include "host_port.h"
#include "status/status_change.h"
#include "status/status_history.h"
#include "target_stats.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// The window's targets, in list order: each one's record (shared with a running worker), its
// name, and the status its results were last drawn with, with that status's history. Every
// change of the list's membership goes through it, and so does every drawing of results; the
// views follow it through its signals and keep nothing it could contradict.
//
// A target is named by its position in the list, as the worker names it.
class Roster : public QObject {
    Q_OBJECT
public:
    // A target about to join the list, with the address looked up for it (none when the lookup
    // found none).
    struct Newcomer {
        HostPort target;
        std::optional<std::string> ip;
    };

    explicit Roster(QObject* parent = nullptr);
    ~Roster() override;

    int size() const { return static_cast<int>(records_.size()); }
    bool empty() const { return records_.empty(); }
    // The records in list order: what a worker probes.
    const TargetList& records() const { return records_; }
    std::vector<HostPort> listed() const { return listed_targets(records_); }

    const TargetStats& record(int position) const;
    // "host:port", made once.
    const QString& name(int position) const;
    const StatusHistory& history(int position) const;
    // Whether the target was ONLINE when its results were last drawn; none before its first
    // result.
    std::optional<bool> status(int position) const;
    // The status, false before the first result. The Status cell, its sort, "Down only" and the
    // count of targets online all go by this, so they never disagree.
    bool online(int position) const;
    int online_count() const { return online_count_; }
    // The targets OFFLINE when their results were last drawn.
    int offline_count() const { return offline_count_; }
    // The position of the target named "host:port", if it is listed.
    std::optional<int> position_of(const QString& name) const;

    // Appends the targets at the end of the list, in order, and tells the followers once.
    void append(const std::vector<Newcomer>& newcomers);
    void remove(int position);

    // Draws the latest results of the targets at `positions`, as one drawing: each target's
    // status is taken from its record, and the followers are told which targets to show again.
    // Positions past the end of the list (a late result from a stopped worker may name one)
    // are left out. Returns the status changes found, each made `at` (none: now, read only when
    // a change is found). A target's first result sets its status but is no change.
    QList<StatusChange> draw_results(const std::vector<int>& positions,
                                     std::optional<Moment> at = std::nullopt);

Q_SIGNALS:
    // `count` targets were appended from list position `first` on.
    void appended(int first, int count);
    // The target `name` that stood at `position` has left the list; those after it moved up
    // one.
    void removed(int position, const QString& name);
    // A drawing took the results of the targets at `positions` (each listed, each once).
    void results_drawn(const std::vector<int>& positions);

private:
    struct Entry {
        QString name;
        StatusHistory history;
    };

    TargetList records_;
    std::vector<Entry> entries_; // beside records_, position for position
    int online_count_ = 0;
    int offline_count_ = 0;
    std::vector<int> drawn_; // reused by each drawing
};
