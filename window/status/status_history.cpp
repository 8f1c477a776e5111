/*
 * Accounts for one target's spells ONLINE and OFFLINE and puts that account into words. Each
 * change closes the running spell and starts another; the total time down is the sum of closed
 * outages plus the one still running. Lengths come from the steady clock and displayed dates from
 * the wall clock, so setting the system time does not distort a duration.
 */
#include "status/status_history.h"

#include "log_time.h"
#include "status/status_word.h"

#include <QDateTime>

#include <algorithm>

Moment Moment::now()
{
    return {std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
}

bool StatusHistory::change_to(bool online, const Moment& at)
{
    // A repeated status leaves the start untouched, so the spell keeps growing.
    if (has_result_ && online == online_)
        return false;
    // Needs the old start of the spell, so it precedes the assignment to since_ below. A moment
    // earlier than that start adds nothing.
    if (has_result_ && online) // an outage ends
        down_before_ += std::max(Duration::zero(), at.steady - since_.steady);
    // A first result OFFLINE counts as a time down too.
    if (!online)
        ++times_down_;
    has_result_ = true;
    online_ = online;
    since_ = at;
    return true;
}

StatusHistory::Duration StatusHistory::in_status(std::chrono::steady_clock::time_point now) const
{
    return has_result_ ? std::max(Duration::zero(), now - since_.steady) : Duration::zero();
}

StatusHistory::Duration StatusHistory::time_down(std::chrono::steady_clock::time_point now) const
{
    // With 60 s of ended outages and 10 s into the present one, this gives 70 s.
    return down_before_ + (has_result_ && !online_ ? in_status(now) : Duration::zero());
}

QString duration_text(std::chrono::seconds duration)
{
    using namespace std::chrono;
    const auto two_digits = [](auto count) {
        return QStringLiteral("%1").arg(static_cast<qint64>(count), 2, 10, QLatin1Char('0'));
    };
    const seconds s = std::max(seconds::zero(), duration);
    if (s < minutes(1))
        return QStringLiteral("%1 s").arg(s.count());
    if (s < hours(1))
        return QStringLiteral("%1 min %2 s")
            .arg(duration_cast<minutes>(s).count())
            .arg(two_digits(s.count() % 60));
    // The two largest units are kept and the rest is cut off, not rounded: 3725 s reads "1 h 02
    // min".
    if (s < days(1))
        return QStringLiteral("%1 h %2 min")
            .arg(duration_cast<hours>(s).count())
            .arg(two_digits(duration_cast<minutes>(s).count() % 60));
    return QStringLiteral("%1 d %2 h")
        .arg(duration_cast<days>(s).count())
        .arg(two_digits(duration_cast<hours>(s).count() % 24));
}

QString moment_text(const QDateTime& local, const QDate& today)
{
    const QString time = log_stamp(local.time());
    if (local.date() == today)
        return time;
    return local.date().toString(Qt::ISODate) + u' ' + time;
}

QString status_history_text(const StatusHistory& history, const QString& reason, const Moment& now)
{
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    if (!history.has_result())
        return {};
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(
        duration_cast<std::chrono::milliseconds>(history.since().wall.time_since_epoch()).count());
    // Taken in local time like `since`, so a spell begun before local midnight shows its date as
    // well.
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(
            duration_cast<std::chrono::milliseconds>(now.wall.time_since_epoch()).count())
            .date();
    QString text = QStringLiteral("%1 since %2 (%3)")
                       .arg(status_word(history.online()), moment_text(since, today),
                            duration_text(duration_cast<seconds>(history.in_status(now.steady))));
    if (!history.online() && !reason.isEmpty())
        text += QStringLiteral(", ") + reason;
    text += QStringLiteral(". ");
    const int times = history.times_down();
    if (times == 0)
        return text + QStringLiteral("Never down.");
    // The number fills %1 first, then the pair fills %2 and %3, as in "Down 2 times, 1 min 05 s in
    // all."
    return text + QStringLiteral("Down %1 %2, %3 in all.")
                      .arg(times)
                      .arg(times == 1 ? QStringLiteral("time") : QStringLiteral("times"),
                           duration_text(duration_cast<seconds>(history.time_down(now.steady))));
}
