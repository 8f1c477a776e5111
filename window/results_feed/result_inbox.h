#pragma once

#include "activity_log/log_pace.h"
#include "results_feed/line_ring.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Where workers leave their results for the window, on their own threads, without waking the
// GUI thread for each one: the lines waiting to be logged, in the order sent, and the list
// positions of the targets whose records changed, each flagged once. The GUI thread takes the whole
// of it once per drawing. The first thing left after a hand-over calls `wake` (from the thread that
// left it), so that the window hears of new results at most once per drawing.
//
// The waiting lines are the log's one queue. It is bounded: when more arrive between two
// hand-overs than the log could show at once, the oldest of them are dropped and counted, as the
// log would skip them anyway. A hand-over gives as many as the log's pace lets it show now;
// the rest wait for the next.
class ResultInbox {
public:
    // What one hand-over gives the GUI thread.
    struct Batch {
        std::vector<QString> lines; // to be shown now, oldest first
        // Lines sent before the oldest in `lines` that will not be shown: dropped unseen or
        // skipped by the pace since the last hand-over.
        std::size_t not_shown = 0;
        bool lines_left = false;    // lines wait for the next hand-over
        std::vector<int> positions; // each once, in the order first flagged
    };

    // Keeps at most `line_capacity` waiting lines.
    ResultInbox(std::size_t line_capacity, std::function<void()> wake);

    // Any thread.
    void add_line(QString line);
    void flag_position(int position);

    // Decides, of `waiting` lines sent after `dropped` dropped ones, which to skip and show.
    using Pacing = std::function<LogPace::Share(std::size_t waiting, std::size_t dropped)>;

    // GUI thread: the positions flagged since the last hand-over, and the waiting lines as `pacing`
    // shares them. `into` is reused: its vectors keep their capacity, so a steady stream of
    // results allocates nothing here.
    void hand_over(Batch& into, const Pacing& pacing);

private:
    // Under the lock: true when this is the first thing left since the last hand-over.
    bool first_since_hand_over();

    const std::function<void()> wake_;

    std::mutex mutex_;
    LineRing lines_;
    std::size_t dropped_ = 0;
    std::vector<int> positions_;
    std::vector<bool> flagged_; // by position
    bool woken_ = false;
};
