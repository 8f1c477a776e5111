#pragma once

#include "target_stats.h"

#include <QList>
#include <QMainWindow>
#include <QPointF>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileDialogs;
struct HostPort;
class MonitorWorker;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class QTimer;
class QValueAxis;
class Signals;
class SignalsLink;

// The program's only window: the target list with its results table, the controls, the
// latency chart, the activity log and the status pills.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Log pane and header pills. The log keeps at least this many of the latest lines, and
    // at most LOG_TRIM_STEP more: older lines are dropped that many at a time, because each
    // drop from the top lays the whole pane out again.
    static constexpr int LOG_LINES_KEPT = 2000;
    static constexpr int LOG_TRIM_STEP = 500;
    // Draws `text` as the log's newest line, after any results still waiting to be drawn.
    void append_log(const QString& text);
    void refresh_top_pills();

    // Target list editing and the control rules.
    void add_target();
    void remove_selected();
    void update_controls_state();
    // Appends a record (with its looked-up address) and a row of dashes for it.
    void append_target(const std::string& host, int port);

    // Monitoring.
    void start_monitor();
    void stop_monitor();
    // Redraws a row from its record, and the chart when the row is the current one.
    void draw_row(int row);

    // Latency chart.
    void refresh_chart_from_selection();

    // Target list files.
    void export_targets();
    void import_targets();
    // Who answers the file actions' questions; none means the system's dialogs. Not owned.
    void set_file_dialogs(FileDialogs* dialogs) { file_dialogs = dialogs; }

    const TargetList& target_list() const { return targets; }
    bool is_monitoring() const { return worker != nullptr; }

    // Widgets, named by kind.
    QLabel* lbl_title = nullptr;
    QLabel* lbl_sub = nullptr;
    QLabel* pill_state = nullptr;
    QLabel* pill_uptime = nullptr;
    QLineEdit* in_host = nullptr;
    QSpinBox* in_port = nullptr;
    QPushButton* btn_add = nullptr;
    QPushButton* btn_remove = nullptr;
    QPushButton* btn_import = nullptr;
    QPushButton* btn_export = nullptr;
    QSpinBox* in_interval = nullptr;
    QSpinBox* in_timeout = nullptr;
    QPushButton* btn_start = nullptr;
    QPushButton* btn_stop = nullptr;
    QTableWidget* table = nullptr;
    QLabel* chart_title = nullptr;
    QTextEdit* log = nullptr;
    QTimer* ui_timer = nullptr;

    QLineSeries* series = nullptr;
    QChart* chart = nullptr;
    QValueAxis* axis_x = nullptr;
    QValueAxis* axis_y = nullptr;
    QChartView* chart_view = nullptr;

    Signals* signals = nullptr;

private:
    QFrame* build_header_card(QWidget* parent);
    QFrame* build_controls_card(QWidget* parent);
    QFrame* build_chart_card(QWidget* parent);
    void build_table(QWidget* parent);
    // Each group of handlers makes its own connections.
    void connect_target_editing();
    void connect_monitoring();
    QChartView* build_chart(QWidget* parent);
    // Draws each stretch of successive successes as a line of its own, so that the line
    // breaks where probes failed.
    void draw_runs(const QList<QList<QPointF>>& runs);
    QList<QLineSeries*> run_lines; // owned by the chart; reused, never fewer
    void fit_to_content(QWidget* content);
    void shape_pills();
    void connect_file_actions();
    // Appends a record for an address already looked up, and its row.
    void append_looked_up_target(const std::string& host, int port, std::optional<std::string> ip);
    // Appends `accepted` in order, their addresses looked up off the GUI thread while a
    // progress dialog offers to cancel. Returns how many were appended.
    std::size_t append_with_lookups(const std::vector<HostPort>& accepted);

    // Results announced by workers are drawn in arrival order, in slices of bounded time, so
    // that a burst from a long target list never holds the GUI thread for long.
    void queue_log_line(const QString& line);
    void queue_row_update(int row);
    void schedule_drain(std::chrono::milliseconds delay);
    void drain_results(std::chrono::steady_clock::duration budget);
    // Appends lines to the log pane as one edit, laid out and scrolled once.
    void draw_log_lines(const QStringList& lines);
    // What drawing one log line took, lately: a slice leaves room for the lines it collects.
    std::chrono::steady_clock::duration log_line_cost = std::chrono::microseconds(20);
    struct Announcement {
        int row;      // a row update when `line` is null
        QString line; // else a log line
    };
    std::deque<Announcement> announcements;
    bool drain_scheduled = false;

    TargetList targets;
    std::unique_ptr<MonitorWorker> worker;
    std::optional<std::chrono::steady_clock::time_point> started_at;
    std::shared_ptr<SignalsLink> signals_link;
    FileDialogs* file_dialogs = nullptr;
    // Widths the pills keep while monitoring runs, so they hold still as the counts and the
    // uptime grow.
    int pill_state_running_width = 0;
    int pill_uptime_running_width = 0;
};
