#pragma once

#include "address_lookups.h"
#include "host_port.h"
#include "target_entry/port_field.h"

#include <QMainWindow>

#include <chrono>
#include <memory>
#include <optional>

class Announcer;
class ChangeList;
class FindBar;
class FileDialogs;
class HeaderPills;
class LatencyChart;
class LogPane;
class LookupProgress;
class MonitorWorker;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class ResultsDrawing;
class Roster;
class ResultsTable;
class Signals;
class StatusChangesWindow;
class SignalsLink;
class TargetFileActions;
class StatusNotifier;

// The program's only window. It composes the parts that show the targets (header pills,
// results table, latency chart, log pane) with the controls row, holds the running worker,
// and applies the rules that tie them together. The targets themselves belong to the roster,
// which the parts follow.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The file actions ask the system's dialogs, and addresses are looked up with the
    // system's resolver.
    explicit MainWindow(QWidget* parent = nullptr);
    // The file actions ask `dialogs`, which outlives the window, and `resolve` looks up the
    // address of each target added.
    MainWindow(FileDialogs& dialogs, ResolveIp resolve, QWidget* parent = nullptr);
    ~MainWindow() override;

    // A line goes to the log at once, after any results still waiting to be drawn, which are
    // drawn with it.
    void append_log(const QString& text);

private:
    QFrame* build_header_card(QWidget* parent);
    QFrame* build_controls_card(QWidget* parent);
    void fit_to_content(QWidget* content);
    // Each group of handlers makes its own connections.
    void connect_target_editing();
    void connect_monitoring();
    void connect_file_actions();
    void connect_results_actions();
    // Sorting, the find bar and the keys that reach them.
    void connect_finding();

    void refresh_top_pills();

    // Target list editing and the control rules.
    void add_target();
    void remove_selected();
    void update_controls_state();
    // The list's membership stays still while monitoring runs: says so with `text` and
    // returns true then.
    bool refused_while_monitoring(const QString& text);
    // After an add or an import: a target is selected, the first shown if none was, and a
    // filter that hides every target gives way.
    void select_first_if_none();

    void start_monitor();
    void stop_monitor();

    void refresh_chart_from_selection();

    void export_targets();
    void import_targets();
    // The results table's "Export for Prometheus…": the list, the interval and the time-out.
    void export_for_prometheus();
    // The results table's own actions: the selected row copied as text, the results
    // written as CSV, and the target a notification named brought into view.
    void copy_selected_row();
    void export_results();
    void show_target(const QString& target);

    // The list of every status change and its window.
    void connect_status_changes();
    void open_status_changes();
    void export_changes();

    Roster* roster_ = nullptr;
    std::unique_ptr<MonitorWorker> worker;
    std::optional<std::chrono::steady_clock::time_point> started_at;
    Signals* signals_ = nullptr;
    std::shared_ptr<SignalsLink> signals_link_;
    std::unique_ptr<LookupProgress> lookups_;
    std::unique_ptr<TargetFileActions> file_actions_;

    QLabel* lbl_title_ = nullptr;
    QLabel* lbl_sub_ = nullptr;
    HeaderPills* pills_ = nullptr;
    QLineEdit* in_host_ = nullptr;
    PortField* in_port_ = nullptr;
    QPushButton* btn_add_ = nullptr;
    QPushButton* btn_remove_ = nullptr;
    QPushButton* btn_import_ = nullptr;
    QPushButton* btn_export_ = nullptr;
    QSpinBox* in_interval_ = nullptr;
    QSpinBox* in_timeout_ = nullptr;
    QPushButton* btn_start_ = nullptr;
    QPushButton* btn_stop_ = nullptr;
    ResultsTable* table_ = nullptr;
    FindBar* find_bar_ = nullptr;
    LatencyChart* chart_ = nullptr;
    LogPane* log_ = nullptr;
    Announcer* announcer_ = nullptr;
    ResultsDrawing* drawing_ = nullptr;
    StatusNotifier* notifier_ = nullptr;
    ChangeList* changes_ = nullptr;
    StatusChangesWindow* changes_window_ = nullptr;
    QTimer* ui_timer_ = nullptr;
};
