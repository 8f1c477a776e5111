// Notifications through the desktop's notification service on the session bus.
#include "notices/desktop_notice.h"

#include "program_info/app_info.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// The body may hold a small subset of HTML; text is escaped so that it is shown as written.
QString body_markup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

// The actions a notification offers: the click on the notification itself, and a button for
// the services that offer no click. Both open the window.
const QString click_action = QStringLiteral("default");
const QString open_action = QStringLiteral("open");

class BusNotice final : public DesktopNotice {
    Q_OBJECT
public:
    explicit BusNotice(QObject* parent) : DesktopNotice(parent) {}

    void show(const QString& title, const QString& body) override
    {
        withdrawing_ = false;
        // Until the service answers, the id to replace is not known: the newest message waits
        // for the answer rather than opening a second notification beside the first.
        if (waiting_for_id_) {
            next_ = std::pair(title, body);
            return;
        }
        send(title, body);
    }

    void withdraw() override
    {
        next_.reset();
        // A message on its way is taken back once the service has said its id.
        if (waiting_for_id_) {
            withdrawing_ = true;
            return;
        }
        close_shown();
    }

private Q_SLOTS:
    // Signals of the service this notice sends to, and of no other sender: QtDBus delivers
    // only those whose sender owns the service's name. Each names a notification by its id,
    // and only this notice's own is acted on.
    void action_invoked(uint id, const QString& action)
    {
        if (id != 0 && id == id_ && (action == click_action || action == open_action))
            Q_EMIT clicked();
    }
    void notification_closed(uint id, uint /*reason*/)
    {
        if (id == id_)
            showing_ = false;
    }

private:
    void send(const QString& title, const QString& body)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        listen(bus);
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
        // The desktop entry names the program in the desktop's notification settings, where
        // the user can silence it.
        const QVariantMap hints{{QStringLiteral("desktop-entry"), PROGRAM_NAME}};
        const QStringList actions{click_action, QStringLiteral("Open"), open_action,
                                  QStringLiteral("Open")};
        call << APP_NAME << id_ << PROGRAM_NAME << title << body_markup(body) << actions << hints
             << -1;
        // Asynchronous: a slow or missing service never holds the window up.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        waiting_for_id_ = true;
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            waiting_for_id_ = false;
            // No service, or one that failed: nothing to say, and the next message tries again.
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isValid()) {
                id_ = reply.value();
                showing_ = true;
            }
            if (std::exchange(withdrawing_, false)) {
                close_shown();
            } else if (next_) {
                const auto [title, body] = *std::exchange(next_, std::nullopt);
                send(title, body);
            }
        });
    }

    void listen(QDBusConnection& bus)
    {
        if (listening_)
            return;
        listening_ = true;
        bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                    SLOT(action_invoked(uint, QString)));
        bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                    SLOT(notification_closed(uint, uint)));
    }

    void close_shown()
    {
        if (!showing_)
            return;
        showing_ = false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service,
                                                           QStringLiteral("CloseNotification"));
        call << id_;
        // Nothing waits for the answer: a message the person closed already is gone either way.
        bus.send(call);
    }

    uint id_ = 0;          // the service's id for the latest message; 0 for none yet
    bool showing_ = false; // the service has it on show, as far as it has said
    bool waiting_for_id_ = false;
    bool withdrawing_ = false; // taken back before the service said its id
    bool listening_ = false;
    std::optional<std::pair<QString, QString>> next_;
};

} // namespace

DesktopNotice* make_desktop_notice(QWidget*, QObject* parent)
{
    return new BusNotice(parent);
}

#include "desktop_notice_dbus.moc"
