#pragma once

#include "drain_schedule.h"

#include <QString>
#include <QTextEdit>

#include <cstddef>
#include <vector>

// What a log line is, told by the tag the program writes right after its time stamp
// ("[HH:MM:SS] OK    …", "FAIL  …", "INFO  …"); a line without one (the greeting) is plain.
enum class LogLineKind { plain, ok, fail, info };
LogLineKind log_line_kind(const QString& line);

// The activity log: every line the program writes, each with the pill of its kind, the newest
// at the bottom. It keeps a bounded number of the latest lines. Lines that workers send wait
// in a ring as long as that bound and are drawn together a few times a second; when more
// arrive in between than the pane keeps, the oldest of them are dropped unseen, as the pane
// would drop them at once anyway. A reader who has scrolled up keeps their place.
class LogPane : public QTextEdit {
    Q_OBJECT
public:
    // The pane keeps at least this many of the latest lines, and at most LOG_TRIM_STEP more:
    // older lines are dropped that many at a time, because each drop from the top lays the
    // whole pane out again.
    static constexpr int LOG_LINES_KEPT = 2000;
    static constexpr int LOG_TRIM_STEP = 500;

    explicit LogPane(QWidget* parent);

    // Draws `line` as the newest line at once, after any lines still waiting to be drawn.
    void append(const QString& line);
    // Draws `line` with the next drawing, after the lines waiting before it. Cheap: workers'
    // lines land here one by one.
    void queue(const QString& line);

private:
    // Puts `line` last in the ring, pushing out the oldest waiting line when it is full.
    void push(const QString& line);
    // Draws every waiting line, oldest first.
    void drain();
    // Appends the waiting lines to the pane as one edit.
    void append_pending();
    // Drops the oldest lines once the pane holds more than it keeps, as an edit of its own.
    // Unless the view follows the newest line, it keeps showing the lines it showed.
    void trim(bool follow);

    // The waiting lines: a ring of LOG_LINES_KEPT slots, oldest at `pending_first_`.
    std::vector<QString> pending_;
    std::size_t pending_first_ = 0;
    std::size_t pending_count_ = 0;
    DrainSchedule schedule_;
};
