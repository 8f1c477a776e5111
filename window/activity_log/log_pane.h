#pragma once

#include "activity_log/line_look.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <vector>

// The activity log: the lines the program writes, each with the pill of its kind, the newest
// at the bottom. It keeps a bounded number of the latest lines. While it shows the newest line
// it follows the new ones, through resizes too; a reader who has scrolled up keeps their place,
// and follows again once back at the bottom. Ctrl+End goes to the newest line, Ctrl+Home to the
// oldest.
//
// It draws the lines it is handed; what a person can read of a flood is chosen before (see
// LogPace). Lines that were not shown are noted in one plain line in their place:
// "[14:03:09] … 4512 lines not shown".
class LogPane : public QTextEdit {
    Q_OBJECT
public:
    // The pane keeps at least this many of the latest lines, and at most LOG_TRIM_STEP more
    // once a drawing's drop has run: older lines are dropped that many at a time, because each
    // drop from the top places every kept line again and has a paint of its own.
    static constexpr int LOG_LINES_KEPT = 2000;
    static constexpr int LOG_TRIM_STEP = 1000;

    // Every line handed to the pane, accounted for.
    struct Tally {
        std::int64_t drawn = 0;     // added to the pane
        std::int64_t not_shown = 0; // skipped, counted in a "lines not shown" line
        std::int64_t trimmed = 0;   // of the drawn lines, dropped later as the oldest
    };

    explicit LogPane(QWidget* parent);

    // Appends, as one edit: a note of `not_shown` lines when there are any, then `lines`
    // oldest first, then the window's `own_line` when there is one. Follows the newest line
    // unless the reader has scrolled up. The oldest lines are dropped a moment later, after the
    // window has painted these, in an event of their own, or first thing at the next drawing.
    void draw_lines(std::size_t not_shown, const std::vector<QString>& lines,
                    const QString* own_line);

    const Tally& tally() const { return tally_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void append_line(QTextCursor& cursor, const QString& line);
    // Drops the oldest lines once the pane holds more than it keeps, as an edit of its own.
    // Unless the view follows the newest line, it keeps showing the lines it showed.
    void trim();

    Tally tally_;
    bool following_ = true; // the view shows the newest line, and keeps showing it
    QString text_;          // a pill line's text, its buffer kept between lines
    LineLook looks_[4];     // by kind, made once
    QTextBlockFormat line_block_;
    // A drop waits here a moment, for the paint of the drawing that called for it: a drawing
    // of many lines and the drop's layout of every kept line would otherwise hold the window
    // up together.
    QTimer trim_timer_;
};
