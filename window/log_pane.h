#pragma once

#include "line_ring.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// What a log line is, told by the tag the program writes right after its time stamp
// ("[HH:MM:SS] OK    …", "FAIL  …", "INFO  …"); a line without one (the greeting, a note of
// lines not shown) is plain.
enum class LogLineKind { plain, ok, fail, info };
LogLineKind log_line_kind(const QString& line);

// The activity log: the lines the program writes, each with the pill of its kind, the newest
// at the bottom. It keeps a bounded number of the latest lines, and a reader who has scrolled
// up keeps their place.
//
// It shows what a person can read, not every result: each drawing adds at most a few hundred
// lines, and over time at most LINES_PER_SECOND a second (with room for a burst of
// LINES_IN_A_BURST). At a higher rate the oldest lines waiting are skipped, and one plain line
// in their place says how many: "[14:03:09] … 4512 lines not shown".
class LogPane : public QTextEdit {
    Q_OBJECT
public:
    // The pane keeps at least this many of the latest lines, and at most LOG_TRIM_STEP more:
    // older lines are dropped that many at a time, because each drop from the top lays the
    // whole pane out again.
    static constexpr int LOG_LINES_KEPT = 2000;
    static constexpr int LOG_TRIM_STEP = 500;
    // How many lines the log shows: a list of 1,000 targets probed every second has every
    // line shown.
    static constexpr int LINES_PER_SECOND = 1200;
    static constexpr int LINES_IN_A_BURST = 1500;
    static constexpr int LINES_PER_DRAWING = 300;

    // Every line handed to the pane, accounted for.
    struct Tally {
        std::int64_t drawn = 0;     // added to the pane
        std::int64_t not_shown = 0; // skipped, counted in a "lines not shown" line
        std::int64_t trimmed = 0;   // of the drawn lines, dropped later as the oldest
    };

    explicit LogPane(QWidget* parent);

    // Takes `lines`, sent in this order after `dropped` lines that were dropped unseen, and
    // draws as many of the newest as the pane shows. With `show_last`, the last line (one the
    // window writes) and those before it are drawn now, whatever the pace.
    void draw_lines(std::vector<QString>& lines, std::size_t dropped, bool show_last);
    // Lines taken but not yet drawn: the next drawing draws them.
    bool has_waiting() const { return !waiting_.empty(); }

    const Tally& tally() const { return tally_; }

private:
    // How many lines may be drawn now, after this much time.
    std::size_t allowance();
    // Appends `count` waiting lines, oldest first, after a note of `skipped` lines when there
    // are any, as one edit.
    void append_waiting(std::size_t count, std::size_t skipped);
    // Drops the oldest lines once the pane holds more than it keeps, as an edit of its own.
    // Unless the view follows the newest line, it keeps showing the lines it showed.
    void trim(bool follow);

    LineRing waiting_;
    std::size_t skipped_ = 0; // waiting to be noted
    double allowance_ = LINES_IN_A_BURST;
    std::chrono::steady_clock::time_point allowance_at_;
    Tally tally_;
    // One format per kind of line, made once: the pill's and the text's.
    struct LineLook {
        QString pill; // none for a plain line
        QTextCharFormat pill_format;
        QTextCharFormat text_format;
    };
    LineLook looks_[4];
};
