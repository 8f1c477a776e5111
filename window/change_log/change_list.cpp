/*
 * Keeps status changes in a bounded deque, oldest first, and shows them as table rows, newest
 * first. add() drops what no longer fits, then stores each change as small numbers: seconds from
 * the start, and indexes into the target and reason tables. Those tables only grow, so an index in
 * a kept change stays valid for the list's life. The views come back through data(), which turns
 * the numbers into text again. Removing or listing a target flips one flag in its table entry,
 * which all its changes read.
 */
#include "change_log/change_list.h"

#include "status/status_word.h"
#include "theme/colours.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The whole second `wall` falls in.
std::chrono::sys_seconds whole_second(std::chrono::system_clock::time_point wall)
{
    // Floored before times are subtracted, so that at() gives back the second the change fell in:
    // started at 10.9 and changed at 12.1, it stores 12 - 10 = 2 and returns 10 + 2 = 12, where
    // the bare difference of 1.2 would give 11.
    return std::chrono::floor<std::chrono::seconds>(wall);
}

QDateTime local_time(std::chrono::system_clock::time_point wall)
{
    return QDateTime::fromSecsSinceEpoch(whole_second(wall).time_since_epoch().count());
}

// Clamps instead of wrapping: a span beyond about 68 years either way stays at the limit and keeps
// its sign.
std::int32_t seconds_within(std::chrono::seconds seconds)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(seconds.count(), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

// The one or many form after the number, with English digit grouping whatever the system's locale:
// "1 change", "1,500 changes".
QString counted(std::int64_t count, const char* one, const char* many)
{
    return count == 1 ? QStringLiteral("1 ") + QLatin1String(one)
                      : QLocale(QLocale::English).toString(static_cast<qlonglong>(count)) + u' ' +
                            QLatin1String(many);
}

} // namespace

ChangeList::ChangeList(const Moment& started, std::function<QDate()> today, QObject* parent)
    : QAbstractTableModel(parent), started_(started), today_(std::move(today))
{
}

ChangeList::~ChangeList() = default;

QDate ChangeList::today() const
{
    return today_ ? today_() : QDate::currentDate();
}

void ChangeList::add(const QList<StatusChange>& changes)
{
    if (changes.isEmpty())
        return;
    // Counts the whole batch, also the part that is never stored, so not_kept() covers both that
    // part and the rows dropped later.
    total_ += changes.size();

    // Of a batch larger than the bound, only its newest can be kept.
    const qsizetype first = std::max<qsizetype>(0, changes.size() - KEPT_CHANGES);
    const int coming = static_cast<int>(changes.size() - first);
    // With 99,990 kept and 30 coming, 20 go. As coming is at most KEPT_CHANGES, this never exceeds
    // what is kept.
    const int going = std::max(0, kept() + coming - KEPT_CHANGES);
    if (going > 0) {
        // The oldest changes are at the front of the deque but in the bottom rows, so the last
        // rows are announced while the front is erased. Done before the insertion, this keeps the
        // row count within the bound at each step.
        beginRemoveRows({}, kept() - going, kept() - 1);
        kept_.erase(kept_.begin(), kept_.begin() + going);
        endRemoveRows();
    }
    // Announced as the top rows although the changes go to the back of the deque: the batch's last
    // one becomes row 0.
    beginInsertRows({}, 0, coming - 1);
    for (qsizetype i = first; i < changes.size(); ++i) {
        const StatusChange& change = changes[i];
        kept_.push_back({seconds_within(whole_second(change.at.wall) - whole_second(started_.wall)),
                         seconds_within(change.lasted), target_index(change.target),
                         change.online ? std::uint8_t{0} : reason_index(change.reason),
                         change.online, change.first_result});
    }
    endInsertRows();
    Q_EMIT counts_changed();
}

void ChangeList::target_removed(const QString& name)
{
    mark(name, true);
}

void ChangeList::target_listed(const QString& name)
{
    mark(name, false);
}

void ChangeList::mark(const QString& name, bool removed)
{
    const auto at = target_at_.constFind(name);
    // A target that never changed has no entry and no rows, and an unchanged flag needs no redraw.
    if (at == target_at_.cend() || targets_[*at].removed == removed)
        return;
    targets_[*at].removed = removed;
    // Any row may belong to this target, so the whole target column is announced. An empty list
    // has no last row to name.
    if (!kept_.empty())
        Q_EMIT dataChanged(index(0, static_cast<int>(ChangeColumn::target)),
                           index(kept() - 1, static_cast<int>(ChangeColumn::target)));
}

const KeptChange& ChangeList::change(int row) const
{
    // `row` must be from 0 to kept() - 1: with 5 kept, row 0 reads index 4 and row 4 reads index
    // 0.
    return kept_[kept_.size() - 1 - static_cast<std::size_t>(row)];
}

std::chrono::system_clock::time_point ChangeList::at(const KeptChange& change) const
{
    return whole_second(started_.wall) + std::chrono::seconds(change.at_s);
}

const QString& ChangeList::target(const KeptChange& change) const
{
    return targets_[change.target].name;
}

std::uint32_t ChangeList::target_index(const QString& name)
{
    const auto at = target_at_.constFind(name);
    if (at != target_at_.cend())
        return *at;
    // The new entry's index is the size before the append. Both containers must be extended
    // together, since the hash holds positions in the list.
    const auto index = static_cast<std::uint32_t>(targets_.size());
    targets_.append({name, false});
    target_at_.insert(name, index);
    return index;
}

const QString& ChangeList::reason_word(const KeptChange& change) const
{
    return reason_words_[change.reason];
}

std::uint8_t ChangeList::reason_index(const QString& word)
{
    // Reason words are few: each is kept once, and a change holds its index.
    const qsizetype at = reason_words_.indexOf(word);
    // The table starts with the empty word, so an empty reason finds index 0, the same one ONLINE
    // changes carry.
    if (at >= 0)
        return static_cast<std::uint8_t>(at);
    // An index must fit in 8 bits. Once 256 words fill 0 to 255, a further new word falls back to
    // the empty one, and its change shows OFFLINE without a reason.
    if (reason_words_.size() > 255)
        return 0;
    reason_words_.append(word);
    return static_cast<std::uint8_t>(reason_words_.size() - 1);
}

int ChangeList::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : kept();
}

int ChangeList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ChangeColumn::count);
}

QString ChangeList::cell_text(const KeptChange& change, ChangeColumn column) const
{
    switch (column) {
    case ChangeColumn::time:
        return moment_text(local_time(at(change)), today());
    case ChangeColumn::target:
        return is_listed(change) ? target(change) : target(change) + QStringLiteral(" (removed)");
    case ChangeColumn::status:
        return change_status_text(change.online, reason_word(change));
    case ChangeColumn::after:
        return change_after_text(change);
    case ChangeColumn::count:
        break;
    }
    return {};
}

QVariant ChangeList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= kept())
        return {};
    const KeptChange& kept_change = change(index.row());
    const auto column = static_cast<ChangeColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell_text(kept_change, column);
    case Qt::ForegroundRole:
        if (column == ChangeColumn::status)
            return QBrush(
                QColor(kept_change.online ? colour::status_online : colour::status_offline));
        if (column == ChangeColumn::target && !is_listed(kept_change))
            return QBrush(QColor(QLatin1String(colour::muted)));
        return {};
    case Qt::ToolTipRole:
        if (column == ChangeColumn::target && !is_listed(kept_change))
            return QStringLiteral("Removed from the list since this change");
        return {};
    default:
        return {};
    }
}

QVariant ChangeList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (static_cast<ChangeColumn>(section)) {
    case ChangeColumn::time:
        return QStringLiteral("Time");
    case ChangeColumn::target:
        return QStringLiteral("Target");
    case ChangeColumn::status:
        return QStringLiteral("New status");
    case ChangeColumn::after:
        return QStringLiteral("After");
    case ChangeColumn::count:
        break;
    }
    return {};
}

QString change_status_text(bool online, const QString& reason)
{
    if (online || reason.isEmpty())
        return status_word(online);
    return status_word(false) + QStringLiteral(" \u00b7 ") + reason;
}

QString change_after_text(const KeptChange& change)
{
    if (change.first_result)
        return QStringLiteral("first result");
    return QStringLiteral("after ") + duration_text(std::chrono::seconds(change.lasted_s));
}

QString changes_summary(const ChangeList& list, int down_now)
{
    QString text = counted(list.total(), "change", "changes") + QStringLiteral(" of ") +
                   counted(list.targets(), "target", "targets") + QStringLiteral(" since ") +
                   moment_text(local_time(list.started().wall), list.today());
    // With 100,250 changes in total and 100,000 kept, this says that the oldest 250 are not kept.
    if (list.not_kept() > 0)
        text +=
            QStringLiteral(" (the oldest %1 not kept)")
                .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(list.not_kept())));
    return text + QStringLiteral(" \u00b7 %1 down now").arg(down_now);
}
