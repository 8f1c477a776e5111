#pragma once

#include "drain_schedule.h"

#include <QString>
#include <QTextEdit>

#include <chrono>
#include <deque>

// What a log line is, told by the tag the program writes right after its time stamp
// ("[HH:MM:SS] OK    …", "FAIL  …", "INFO  …"); a line without one (the greeting) is plain.
enum class LogLineKind { plain, ok, fail, info };
LogLineKind log_line_kind(const QString& line);

// The activity log: every line the program writes, each with the pill of its kind, the newest
// at the bottom. It keeps a bounded number of the latest lines, and draws the lines that
// workers send in batches a few times a second rather than each on its own.
class LogPane : public QTextEdit {
public:
    // The pane keeps at least this many of the latest lines, and at most LOG_TRIM_STEP more:
    // older lines are dropped that many at a time, because each drop from the top lays the
    // whole pane out again.
    static constexpr int LOG_LINES_KEPT = 2000;
    static constexpr int LOG_TRIM_STEP = 500;

    explicit LogPane(QWidget* parent);

    // Draws `line` as the newest line at once, after any lines still waiting to be drawn.
    void append(const QString& line);
    // Draws `line` with the next batch, after the lines waiting before it.
    void queue(const QString& line);

private:
    // Draws waiting lines, oldest first, for about `budget`; says whether any are left.
    bool drain(std::chrono::steady_clock::duration budget);
    // Appends lines to the pane as one edit, laid out and scrolled once.
    void draw(const QStringList& lines);

    std::deque<QString> pending_;
    DrainSchedule schedule_;
    // What drawing one line took, lately: a batch takes as many lines as fit its time.
    std::chrono::steady_clock::duration line_cost_ = std::chrono::microseconds(20);
};
