#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A message shown by the desktop, outside the window: the system's own notifications. There is
// one at a time: each message replaces the one before, so they do not pile up.
class DesktopNotice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows `title` and `body`, both plain text, with a way to open the window. Returns at
    // once; where the desktop shows no notifications, nothing happens and nothing is said.
    virtual void show(const QString& title, const QString& body) = 0;
    // Takes back the message still showing, if any: the person has come back to the window.
    virtual void withdraw() = 0;

Q_SIGNALS:
    // The person clicked the message, or its "Open" button.
    void clicked();
};

// The desktop's notifications on this system, for `window`, owned by `parent`. The one place
// where the system is chosen: the session bus's notification service on Linux, a tray icon's
// message on Windows.
DesktopNotice* make_desktop_notice(QWidget* window, QObject* parent);
