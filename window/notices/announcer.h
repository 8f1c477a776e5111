#pragma once

#include "status/status_change.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Tells screen readers about changes the user did not ask for, such as a target going OFFLINE,
// without moving the focus. The changes of one drawing are spoken as one message, so that a
// burst of changes is heard whole rather than each cutting off the one before.
//
// Screen readers of this toolkit generation read a notification when it appears, so the
// announcer is an invisible notification that appears again with each message; toolkits that
// can send an announcement of their own send that instead.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& message);
    // Speaks the changes of one drawing as one message, each as `status_announcement` words
    // it.
    void announce_changes(const QList<StatusChange>& changes);

Q_SIGNALS:
    // What was just handed to assistive technology.
    void spoken(const QString& message);
};

// What a screen reader is told when a target's status changes: "host:port ONLINE", or
// "host:port OFFLINE, REASON".
QString status_announcement(const StatusChange& change);

// One message for several: each in order, up to a few, then how many more there are of
// `total` (the messages' own count when larger); only the messages named need be given.
QString joined_announcement(const QStringList& messages, qsizetype total = 0);
