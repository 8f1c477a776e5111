#pragma once

#include "results_table/results_csv.h"
#include "table_order/row_arrangement.h"
#include "table_order/table_columns.h"

#include <QStringList>
#include <QTableWidget>

#include <optional>
#include <vector>

class Roster;
struct RowView;

// The results table: one row per target of the roster, which it follows, each shown from the
// target's record and drawn status through ResultsDelegate. A drawing only marks the targets
// it drew; a marked row reads its record again when it is next shown or read (painted, or read
// by a screen reader), once however many results came in between. So rows out of sight cost
// nothing but the mark, and a visible row is repainted once per drawing.
//
// Rows are places: a RowArrangement says which target each one shows, sorted or filtered, and
// moving rows moves no cell. The selection belongs to the target: it follows it to the row it
// moves to; when the target leaves the list, the selection goes to the next target shown, else
// the previous one; when the filter hides it, nothing is selected until the filter shows it
// again, and then it is selected again unless another target has been selected meanwhile.
class ResultsTable : public QTableWidget {
    Q_OBJECT
public:
    // `roster` outlives the table.
    ResultsTable(const Roster& roster, QWidget* parent);
    ~ResultsTable() override;

    void sort_by(std::optional<Column> column, Qt::SortOrder order = Qt::AscendingOrder);
    void step_sort(Column column);
    void set_filter(const QString& text, bool down_only);
    int shown_count() const { return order_.shown(); }

    // The list position of the target on the selected row, or none.
    std::optional<int> selected_position() const;
    // Selects the target at `position` and brings its row into view. False when the filter
    // hides it.
    bool select_position(int position);
    // Selects the first row when no target is selected. Returns whether one is selected.
    bool select_first_if_none();

    // The ten cells of the target at list position `position` as they are shown.
    QStringList row_texts(int position) const;
    // Every target as shown, with its history, in list order: what the results export writes.
    std::vector<ResultRow> result_rows() const;

    // Keeps the table wide enough for every column's header, as all columns share its width
    // equally. Call once the table is polished.
    void hold_header_width();

Q_SIGNALS:
    // The order or the filter changed, or the number of targets shown or listed did.
    void arrangement_changed();
    // Another target, or none, is selected now.
    void selected_target_changed();
    // A drawing brought the selected target new results.
    void selected_target_drawn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Cell;
    // What the target at a list position shows, read again from its record once marked.
    struct ShownRow;

    const ShownRow& shown_at(int position) const;
    // Opens the table's menu at the current cell, as the menu key does.
    void open_menu_by_keyboard();

    // The roster's changes.
    void take_appended(int first, int count);
    void take_removed(int position);
    void take_drawn(const std::vector<int>& positions);

    // Shows the arrangement's rows: hides those past the targets shown (the first `was_shown`
    // were shown before), selects the target `selected` where it now stands (in sight if
    // `in_sight`), and says what changed.
    void show_arrangement(int was_shown, std::optional<int> selected, bool in_sight);
    // Runs `rearrange` (a change of the arrangement, true when rows changed), then shows it
    // with the selected target kept.
    template <typename Rearrange> void rearranged(Rearrange rearrange);
    bool selected_in_sight() const;
    void select_row(int row);
    // Tells whether the selected target is another one than when last told.
    void follow_selection();
    void describe_order();

    const Roster& roster_;
    RowArrangement order_;
    mutable std::vector<ShownRow> shown_;   // by list position
    int placed_rows_ = 0;                   // model rows whose hiding the arrangement set
    const void* selected_record_ = nullptr; // the selected target as last told
    std::optional<int> hidden_selected_;    // the selected target the filter hid
};
