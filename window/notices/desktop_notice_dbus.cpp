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

class BusNotice final : public DesktopNotice {
    Q_OBJECT
public:
    explicit BusNotice(QObject* parent) : DesktopNotice(parent) {}

    void show(const QString& title, const QString& body) override
    {
        // Until the service answers, the id to replace is not known: the newest message waits
        // for the answer rather than opening a second notification beside the first.
        if (waiting_for_id_) {
            next_ = std::pair(title, body);
            return;
        }
        send(title, body);
    }

private:
    void send(const QString& title, const QString& body)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
        // The desktop entry names the program in the desktop's notification settings, where
        // the user can silence it.
        const QVariantMap hints{{QStringLiteral("desktop-entry"), PROGRAM_NAME}};
        call << APP_NAME << replaces_id_ << PROGRAM_NAME << title << body_markup(body)
             << QStringList() << hints << -1;
        // Asynchronous: a slow or missing service never holds the window up.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        waiting_for_id_ = true;
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            waiting_for_id_ = false;
            // No service, or one that failed: nothing to say, and the next message tries again.
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isValid())
                replaces_id_ = reply.value();
            if (next_) {
                const auto [title, body] = *std::exchange(next_, std::nullopt);
                send(title, body);
            }
        });
    }

    uint replaces_id_ = 0; // the service's id for the message on show; 0 for none yet
    bool waiting_for_id_ = false;
    std::optional<std::pair<QString, QString>> next_;
};

} // namespace

DesktopNotice* make_desktop_notice(QWidget*, QObject* parent)
{
    return new BusNotice(parent);
}

#include "desktop_notice_dbus.moc"
