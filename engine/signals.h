#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

// The bridge from monitor workers to the window: one result line and one target update per
// probe, emitted on the worker thread. Whoever connects chooses how they cross: the window
// connects directly and only leaves each result in a locked inbox on the worker's thread,
// which its GUI thread takes once per drawing.
class Signals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The record of the target at list position `position` took a result.
    void updated(int position);
    void log(const QString& line);
};

// How a worker reaches the window's Signals object. The window may close while a worker is
// still inside a probe; it closes the link first, and from then on the worker's
// announcements are dropped instead of touching a destroyed object.
class SignalsLink {
public:
    explicit SignalsLink(Signals* signals) : signals_(signals) {}

    // GUI thread, before the Signals object is destroyed. Waits for an announcement in
    // progress to finish, so none can start or run afterwards.
    void close()
    {
        const std::lock_guard lock(mutex_);
        signals_ = nullptr;
    }

    // Worker thread: emits `log` with the line `make_line()` gives, then `updated`, unless
    // the link is closed. The line is made under the lock too, so that once `close` has
    // returned the worker makes no further call into Qt: the program may be ending and
    // tearing Qt's own state down.
    template <typename MakeLine> void announce(MakeLine&& make_line, int position)
    {
        const std::lock_guard lock(mutex_);
        if (signals_ == nullptr)
            return;
        Q_EMIT signals_->log(make_line());
        Q_EMIT signals_->updated(position);
    }

private:
    std::mutex mutex_;
    Signals* signals_;
};
