#pragma once

#include "results_table/results_csv.h"
#include "results_table/status_change.h"
#include "results_table/status_history.h"
#include "target_stats.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <vector>

// The results table: one row per target, in list order, each shown from its record
// (row_view_for) through ResultsDelegate. A drawing only marks the rows whose records changed;
// a marked row reads its record again when it is next shown or read (painted, or read by a
// screen reader), once however many results came in between. So rows out of sight cost
// nothing but the mark, and a visible row is repainted once per drawing.
class ResultsTable : public QTableWidget {
    Q_OBJECT
public:
    // `targets` is the window's list, row for row; it outlives the table.
    ResultsTable(const TargetList& targets, QWidget* parent);
    ~ResultsTable() override;

    // Appends the row of a new target: its name, and dashes until its first result.
    void append_row(const TargetStats& target);

    // What one drawing of rows found.
    struct Drawn {
        QList<StatusChange> changes; // rows whose status went ONLINE to OFFLINE or back
        bool current_row = false;    // the current row was among them
    };
    // Shows the latest results of `rows` (each once); rows past the end of the list are
    // ignored. A row whose status changed keeps `at` as the time of the change; none means
    // now, read once for the drawing.
    Drawn draw_rows(const std::vector<int>& rows, std::optional<Moment> at = std::nullopt);
    Drawn draw_row(int row) { return draw_rows({row}); }

    // The ten cells of `row` as they are shown, in table order.
    QStringList row_texts(int row) const;
    // The status history of `row`, an existing row.
    const StatusHistory& status_history(int row) const;
    // Every row as shown, with its history, in table order: what the results export writes.
    std::vector<ResultRow> result_rows() const;

    // Keeps the table wide enough for every column's header, as all columns share its width
    // equally. Call once the table is polished.
    void hold_header_width();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens the table's menu at the current cell, as the menu key does.
    void open_menu_by_keyboard();

    // What a row shows and the status its last drawing found, shared by its cells.
    struct RowState;
    class ResultCell;

    const TargetList& targets_;
    std::vector<std::shared_ptr<RowState>> rows_; // row for row
};
