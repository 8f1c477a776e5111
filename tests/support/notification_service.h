#pragma once

// A stand-in for the desktop's notification service, for the tests that run on a session bus
// of their own (see tests/CMakeLists.txt), and the window a person looks at.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <QtTest/QTest>

#include <vector>

inline const QString notifications = QStringLiteral("org.freedesktop.Notifications");
inline const QString notifications_path = QStringLiteral("/org/freedesktop/Notifications");

struct NotifyCall {
    QString app_name;
    uint replaces_id = 0;
    QString app_icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expire_timeout = 0;
    uint id = 0; // the service's answer
};

// A notification service on the session bus, on a connection of its own: records every
// Notify and answers as a real service does, with a new id or the one it was asked to replace.
class StandInService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    StandInService()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_name))
    {
        registered =
            bus_.registerObject(notifications_path, this, QDBusConnection::ExportAllSlots) &&
            bus_.registerService(notifications);
    }
    // The connection stays for the next stand-in: QtDBus ends a connection on a thread of its
    // own, which must not meet an object already gone.
    ~StandInService() override
    {
        bus_.unregisterService(notifications);
        bus_.unregisterObject(notifications_path);
    }

    bool registered = false;
    std::vector<NotifyCall> calls;
    std::vector<uint> closed; // the ids CloseNotification was asked to close

    // Tells that the person invoked `action` on notification `id`, as a service does.
    void invoke(uint id, const QString& action) { say_action(bus_, id, action); }

    // The signal a service sends for an action, sent on `bus`.
    static void say_action(QDBusConnection& bus, uint id, const QString& action)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(notifications_path, notifications, "ActionInvoked");
        signal << id << action;
        bus.send(signal);
    }

public Q_SLOTS:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expire_timeout)
    {
        const uint id = replaces_id != 0 ? replaces_id : ++last_id_;
        calls.push_back(
            {app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout, id});
        return id;
    }
    QStringList GetCapabilities()
    {
        return {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
    }
    void CloseNotification(uint id) { closed.push_back(id); }

private:
    static inline const QString connection_name = QStringLiteral("stand-in notification service");
    QDBusConnection bus_;
    uint last_id_ = 41;
};

// Makes `window` the active window, shown.
[[nodiscard]] inline bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
