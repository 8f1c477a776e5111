#include "notices/announcer.h"

#include "accessible/accessible_factory.h"
#include "notices/name_a_few.h"
#include "status/status_word.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

namespace {

QAccessibleInterface* notification_interface(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String(Announcer::staticMetaObject.className()))
        return nullptr;
    // Owned by the toolkit's cache of interfaces, which drops it with the widget.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    install_accessible_factory(&notification_interface);
    // Nothing to see: it takes no room and sits outside any layout.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    // Until the first message; the name is what is read.
    setAccessibleName(QStringLiteral("Status changes"));
    setAccessibleDescription(QStringLiteral("Targets that went ONLINE or OFFLINE"));
    hide();
}

void Announcer::announce_changes(const QList<StatusChange>& changes)
{
    // Only the targets named are worded: a flood of changes is mostly counted.
    // A target seen for the first time has not changed.
    QStringList messages;
    qsizetype count = 0;
    for (const StatusChange& change : changes) {
        if (change.first_result)
            continue;
        if (++count <= TARGETS_NAMED)
            messages.append(status_announcement(change));
    }
    announce(joined_announcement(messages, count));
}

void Announcer::announce(const QString& message)
{
    if (message.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, message);
    QAccessible::updateAccessibility(&event);
#else
    setAccessibleName(message);
    hide();
    show();
#endif
    Q_EMIT spoken(message);
}

QString joined_announcement(const QStringList& messages, qsizetype total)
{
    const NamedFew few = name_a_few(messages, u". ");
    const qsizetype more = std::max(total, messages.size()) - (messages.size() - few.more);
    if (more == 0)
        return few.named;
    return QStringLiteral("%1. %2 more targets changed").arg(few.named).arg(more);
}

QString status_announcement(const StatusChange& change)
{
    if (change.online)
        return QStringLiteral("%1 %2").arg(change.target, status_word(true));
    return QStringLiteral("%1 %2, %3").arg(change.target, status_word(false), change.reason);
}
