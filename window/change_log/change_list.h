#pragma once

#include "status/status_change.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

// One status change as the list keeps it, in 16 bytes: the target's name and the reason
// word are kept once in the list, and the change holds their numbers.
struct KeptChange {
    // The wall clock, in seconds from the list's start (before it when the clock was set back).
    std::int32_t at_s = 0;
    std::int32_t lasted_s = 0; // how long the status before it lasted; 0 for a first result
    std::uint32_t target = 0;  // see ChangeList::target()
    std::uint8_t reason = 0;   // see ChangeList::reason_word(); 0 when ONLINE
    bool online = false;
    bool first_result = false;
};

// The columns of the list, left to right.
enum class ChangeColumn { time, target, status, after, count };

// Every status change of every target since the program started, across Stop and Start,
// newest first (row 0), as a table model: views show it, and a filter picks from it. The
// changes of one drawing come in at the top as one insertion. At most `KEPT_CHANGES` are kept:
// past that the oldest go from the bottom, and the list counts them.
class ChangeList : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KEPT_CHANGES = 100'000;

    // `started` is when the program started; `today` says which day it is, so that a time of
    // another day is shown with its date (none: the system's date).
    explicit ChangeList(const Moment& started, std::function<QDate()> today = {},
                        QObject* parent = nullptr);
    ~ChangeList() override;

    // The changes one drawing found, in list order.
    void add(const QList<StatusChange>& changes);
    // The target `name` left the list: its changes say so.
    void target_removed(const QString& name);
    // The target `name` joined the list (again).
    void target_listed(const QString& name);

    // Row 0 is the newest.
    const KeptChange& change(int row) const;
    std::chrono::system_clock::time_point at(const KeptChange& change) const;
    // "host:port"
    const QString& target(const KeptChange& change) const;
    const QString& reason_word(const KeptChange& change) const;
    // Whether the change's target is still in the list.
    bool is_listed(const KeptChange& change) const { return !targets_[change.target].removed; }

    int kept() const { return static_cast<int>(kept_.size()); }
    // Every change since the start, those no longer kept included.
    std::int64_t total() const { return total_; }
    std::int64_t not_kept() const { return total_ - static_cast<std::int64_t>(kept_.size()); }
    // How many targets changed since the start.
    int targets() const { return static_cast<int>(targets_.size()); }
    const Moment& started() const { return started_; }
    QDate today() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // After every change to what is kept or counted.
    void counts_changed();

private:
    std::uint32_t target_index(const QString& name);
    std::uint8_t reason_index(const QString& word);
    // Marks the target `name`, if it ever changed, as removed or listed, and redraws.
    void mark(const QString& name, bool removed);
    QString cell_text(const KeptChange& change, ChangeColumn column) const;

    Moment started_;
    std::function<QDate()> today_;
    std::deque<KeptChange> kept_; // oldest first: row r is kept_[size - 1 - r]
    std::int64_t total_ = 0;
    // Every target that changed since the start, in the order of its first change.
    struct ChangedTarget {
        QString name;
        bool removed = false;
    };
    QList<ChangedTarget> targets_;
    QHash<QString, std::uint32_t> target_at_;
    QList<QString> reason_words_{QString()};
};

// The text of a change's status: "ONLINE", or "OFFLINE · REFUSED".
QString change_status_text(bool online, const QString& reason);

// How long the status before a change lasted: "after 23 s", or "first result".
QString change_after_text(const KeptChange& change);

// The line above the list: "14 changes of 3 targets since 22:01:05 · 2 down now", with how
// many of the oldest changes are no longer kept when some are not.
QString changes_summary(const ChangeList& list, int down_now);
