/*
 * Turns status changes that arrive while the window is inactive into spaced desktop notifications.
 * `gather` merges them into `unseen_` and arms the clock, whose wake-up runs `notify` to word the
 * whole list. The list outlives a notification and is emptied when the window is activated, so the
 * next notification retells what is still unseen.
 */
#include "notices/status_notifier.h"

#include "notices/desktop_notice.h"
#include "notices/name_a_few.h"
#include "status/status_history.h"
#include "status/status_word.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

QString counted_targets(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 target") : QStringLiteral("%1 targets").arg(count);
}

QString entry(const StatusChange& change)
{
    if (change.online)
        return QStringLiteral("%1 %2 again after %3")
            .arg(change.target, status_word(true), duration_text(change.lasted));
    // Without a reason the status word stands in, so the entry still says what happened.
    if (change.reason.isEmpty())
        return change.target + u' ' + status_word(false);
    return change.target + u' ' + change.reason;
}

} // namespace

NoticeText notice_text(const QList<StatusChange>& changes)
{
    // Targets gone OFFLINE come first: they are what the person will want to act on.
    QStringList down;
    QStringList up;
    QString first_down;
    QString first_up;
    for (const StatusChange& change : changes) {
        (change.online ? up : down) << entry(change);
        QString& first = change.online ? first_up : first_down;
        if (first.isEmpty())
            first = change.target;
    }

    // Two targets down and one up give "2 targets OFFLINE, 1 ONLINE".
    NoticeText text;
    if (up.isEmpty())
        text.title = counted_targets(down.size()) + u' ' + status_word(false);
    else if (down.isEmpty())
        text.title = counted_targets(up.size()) + u' ' + status_word(true);
    else
        text.title = QStringLiteral("%1 %2, %3 %4")
                         .arg(counted_targets(down.size()), status_word(false))
                         .arg(up.size())
                         .arg(status_word(true));

    // The same order as the choice of `first_target` below, so a click leads to the target named
    // first.
    const NamedFew few = name_a_few(down + up, u", ");
    text.body = few.named;
    text.first_target = first_down.isEmpty() ? first_up : first_down;
    if (few.more > 0)
        text.body += QStringLiteral(" and %1 more").arg(few.more);
    return text;
}

StatusNotifier::StatusNotifier(QWidget* window, std::unique_ptr<NoticeClock> clock)
    : QObject(window), window_(window), notice_(make_desktop_notice(window, this)),
      clock_(std::move(clock))
{
    connect(notice_, &DesktopNotice::clicked, this, &StatusNotifier::open_window);
    window_->installEventFilter(this);
}

void StatusNotifier::gather(const QList<StatusChange>& changes)
{
    // The person is looking at the window, which shows the changes itself.
    if (changes.empty() || window_->isActiveWindow())
        return;
    bool any = false;
    for (const StatusChange& change : changes) {
        // A target seen for the first time has not changed.
        if (change.first_result)
            continue;
        any = true;
        // Places stay valid because `unseen_` only grows until both containers are cleared
        // together; a newer change overwrites its target's entry in place.
        const auto at = unseen_at_.constFind(change.target);
        if (at != unseen_at_.cend()) {
            unseen_[*at] = change;
        } else {
            unseen_at_.insert(change.target, unseen_.size());
            unseen_.append(change);
        }
    }
    if (!any)
        return;
    news_ = true;
    // A wake-up already set is not put off: later changes join it, so a steady stream cannot delay
    // it forever.
    if (due_)
        return;
    // Gather what follows closely, and keep the least time since the last notification.
    NoticeClock::time_point at = clock_->now() + NOTICE_GATHERING;
    // Last notified at 10 s, a change at 12 s: gathering alone gives 13 s, spacing moves it to 15
    // s.
    if (last_notified_)
        at = std::max(at, *last_notified_ + NOTICE_SPACING);
    due_ = true;
    clock_->wake_at(at, [this] { notify(); });
}

bool StatusNotifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowActivate) {
        forget_unseen();
        // The person sees the changes in the window now.
        notice_->withdraw();
    }
    // The event is only watched; the window still handles it.
    return false;
}

void StatusNotifier::notify()
{
    // Cleared before the early return, or `gather` would never set another wake-up.
    due_ = false;
    if (!news_ || window_->isActiveWindow())
        return;
    news_ = false;
    last_notified_ = clock_->now();
    const NoticeText text = notice_text(unseen_);
    shown_first_ = text.first_target;
    notice_->show(text.title, text.body);
    // The taskbar button asks for attention until the window is next activated.
    QApplication::alert(window_);
    Q_EMIT notified(text.title, text.body);
}

void StatusNotifier::forget_unseen()
{
    // `due_` must fall with the cancelled wake-up, or later changes would wait for one that never
    // comes. `last_notified_` is kept, so spacing holds across activations.
    clock_->cancel();
    due_ = false;
    unseen_.clear();
    unseen_at_.clear();
    news_ = false;
}

void StatusNotifier::open_window()
{
    if (window_->isMinimized())
        window_->showNormal();
    window_->raise();
    window_->activateWindow();
    // Activating the window may run `forget_unseen` first, which leaves `shown_first_` alone.
    Q_EMIT opened(shown_first_);
}
