#pragma once

#include "host_port.h"
#include "target_list/port_field.h"
#include "target_stats.h"

#include <QMainWindow>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Announcer;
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
class ResultsTable;
class Signals;
class SignalsLink;
class TargetFileActions;
class StatusNotifier;

// The program's only window. It holds the target list and the running worker, composes the
// parts that show them (header pills, results table, latency chart, log pane) with the
// controls row, and applies the rules that tie them together.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Log pane and header pills. A line goes to the log at once, after any results still
    // waiting to be drawn, which are drawn with it.
    void append_log(const QString& text);
    void refresh_top_pills();

    // Target list editing and the control rules.
    void add_target();
    void remove_selected();
    void update_controls_state();
    // Appends a record (with its address, looked up here) and a row of dashes for it.
    void append_target(const std::string& host, int port);

    // Monitoring.
    void start_monitor();
    void stop_monitor();

    // Latency chart.
    void refresh_chart_from_selection();

    // Target list files.
    void export_targets();
    void import_targets();
    // The results table's "Export for Prometheus…": the list, the interval and the time-out.
    void export_for_prometheus();
    // The results table's own actions: the selected row copied as text, the results
    // written as CSV, and the target a notification named brought into view.
    void copy_selected_row();
    void export_results();
    void show_target(const QString& target);

    // For the tests and benchmarks only: the window itself never calls what follows. ------

    // Who answers the file actions' questions; none means the system's dialogs. Not owned.
    void set_file_dialogs(FileDialogs* dialogs);

    const TargetList& target_list() const { return targets; }
    bool is_monitoring() const { return worker != nullptr; }
    // Redraws a row from its record, and the chart when the row is the current one.
    void draw_row(int row);

    // The parts and widgets, for reading and driving them as a user would.
    QLabel* lbl_title() const { return lbl_title_; }
    QLabel* lbl_sub() const { return lbl_sub_; }
    QLabel* pill_state() const;
    QLabel* pill_uptime() const;
    HeaderPills* header_pills() const { return pills_.get(); }
    QLineEdit* in_host() const { return in_host_; }
    QSpinBox* in_port() const { return in_port_; }
    QPushButton* btn_add() const { return btn_add_; }
    QPushButton* btn_remove() const { return btn_remove_; }
    QPushButton* btn_import() const { return btn_import_; }
    QPushButton* btn_export() const { return btn_export_; }
    QSpinBox* in_interval() const { return in_interval_; }
    QSpinBox* in_timeout() const { return in_timeout_; }
    QPushButton* btn_start() const { return btn_start_; }
    QPushButton* btn_stop() const { return btn_stop_; }
    ResultsTable* table() const { return table_; }
    LatencyChart* latency_chart() const { return chart_; }
    LogPane* log_pane() const { return log_; }
    QTimer* ui_timer() const { return ui_timer_; }
    // Where workers send their results, and what draws them.
    Signals* signals() const { return signals_; }
    ResultsDrawing* results_drawing() const { return drawing_; }

private:
    QFrame* build_header_card(QWidget* parent);
    QFrame* build_controls_card(QWidget* parent);
    void fit_to_content(QWidget* content);
    // Each group of handlers makes its own connections.
    void connect_target_editing();
    void connect_monitoring();
    void connect_file_actions();
    void connect_results_actions();
    // Appends a record for an address already looked up, and its row.
    void append_record(const HostPort& target, std::optional<std::string> ip);

    TargetList targets;
    std::unique_ptr<MonitorWorker> worker;
    std::optional<std::chrono::steady_clock::time_point> started_at;
    Signals* signals_ = nullptr;
    std::shared_ptr<SignalsLink> signals_link_;
    std::unique_ptr<LookupProgress> lookups_;
    std::unique_ptr<TargetFileActions> file_actions_;

    QLabel* lbl_title_ = nullptr;
    QLabel* lbl_sub_ = nullptr;
    std::unique_ptr<HeaderPills> pills_;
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
    LatencyChart* chart_ = nullptr;
    LogPane* log_ = nullptr;
    Announcer* announcer_ = nullptr;
    ResultsDrawing* drawing_ = nullptr;
    StatusNotifier* notifier_ = nullptr;
    QTimer* ui_timer_ = nullptr;
};
