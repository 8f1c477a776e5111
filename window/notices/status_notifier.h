#pragma once

#include "notices/notice_clock.h"
#include "status/status_change.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class DesktopNotice;
class QWidget;

// How long changes are gathered into one notification after the first of them, and the least
// time between two notifications.
inline constexpr std::chrono::milliseconds NOTICE_GATHERING{1000};
inline constexpr std::chrono::milliseconds NOTICE_SPACING{5000};

// What a notification says about `changes` (each target once): a title that counts the
// targets gone OFFLINE and come back ONLINE, and a body that names the first few, a target
// come back with how long it was OFFLINE ("127.0.0.1:7302 ONLINE again after 5 min 12 s").
struct NoticeText {
    QString title;
    QString body;
    QString first_target; // "host:port" of the target the body names first
};
NoticeText notice_text(const QList<StatusChange>& changes);

// Tells a person who is looking at another window that targets changed state: a desktop
// notification, and a request for attention on the window's taskbar button. Nothing is shown
// while the window is the active one, as the person sees the changes there.
//
// Changes close together make one notification, and notifications come at most one per
// `NOTICE_SPACING`. Each tells every change since the window was last active, the latest per
// target, and replaces the one before it on the desktop. A click on it brings the window
// forward; when the window is active again, the notification still on show is taken back.
class StatusNotifier : public QObject {
    Q_OBJECT
public:
    // Notifies for `window`, which also owns the notifier, spacing the notifications by
    // `clock`.
    explicit StatusNotifier(QWidget* window,
                            std::unique_ptr<NoticeClock> clock = steady_notice_clock());

    // The changes one drawing found, in order. Cheap: the notification itself is made later.
    void gather(const QList<StatusChange>& changes);

Q_SIGNALS:
    // What was just handed to the desktop.
    void notified(const QString& title, const QString& body);
    // The person clicked the notification, which named `target` ("host:port") first; the
    // window has been brought forward.
    void opened(const QString& target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notify();
    void forget_unseen();
    void open_window();

    QWidget* window_;
    DesktopNotice* notice_;
    std::unique_ptr<NoticeClock> clock_;
    bool due_ = false;                    // a notification is due at the clock's wake-up
    QList<StatusChange> unseen_;          // since the window was last active, each target once
    QHash<QString, qsizetype> unseen_at_; // by target: its place in unseen_
    bool news_ = false;                   // unseen_ changed since the last notification
    QString shown_first_;                 // the target the notification on show names first
    std::optional<NoticeClock::time_point> last_notified_;
};
