#include "main_window.h"

#include "activity_log/log_pane.h"
#include "control_widgets.h"
#include "file_actions/file_dialogs.h"
#include "file_actions/target_file_actions.h"
#include "find_bar/find_bar.h"
#include "header/header_pills.h"
#include "host.h"
#include "latency_chart/latency_chart.h"
#include "monitor_worker.h"
#include "notices/announcer.h"
#include "notices/status_notifier.h"
#include "program_info/app_info.h"
#include "results_feed/results_drawing.h"
#include "results_table/results_table.h"
#include "roster/roster.h"
#include "signals.h"
#include "target_entry/host_field.h"
#include "target_entry/lookup_progress.h"
#include "theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The share of the screen's width and height the window opens at.
constexpr double OPENING_SHARE = 0.8;

} // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(system_file_dialogs(), resolve_ip, parent) {}

MainWindow::MainWindow(FileDialogs& dialogs, ResolveIp resolve, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("%1 v%2").arg(APP_NAME, VERSION));
    setMinimumSize(1180, 740);

    roster_ = new Roster(this);
    lookups_ = std::make_unique<LookupProgress>(this, std::move(resolve));
    file_actions_ = std::make_unique<TargetFileActions>(this, dialogs, *lookups_);
    signals_ = new Signals(this);
    signals_link_ = std::make_shared<SignalsLink>(signals_);

    // Fonts differ between systems; where the controls row needs more than the smallest
    // window allows, the content scrolls sideways instead of clipping its texts.
    auto* scroller = new QScrollArea(this);
    // The theme's additions hold for everything inside; set before any of it exists, so that
    // each widget is polished once, under both sheets.
    scroller->setStyleSheet(DARK_QSS_ADDITIONS);
    scroller->setFrameShape(QFrame::NoFrame);
    // It only holds the content: no stop of its own in the Tab chain, where it would show
    // nothing.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    // Every widget is made in the place it stays: under the style sheet, moving a built
    // widget to another parent polishes it and all it holds again, which slows the start.
    auto* central = new QWidget(scroller->viewport());
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(14, 14, 14, 14);
    root->setSpacing(12);
    root->addWidget(build_header_card(central));
    root->addWidget(build_controls_card(central));

    table_ = new ResultsTable(*roster_, central);
    table_->setAccessibleName(QStringLiteral("Results"));
    // Its menu holds the actions added to it (right-click, the menu key, Shift+F10).
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The find bar stands below the table, hidden until asked for.
    auto* table_column = new QVBoxLayout;
    table_column->setSpacing(8);
    table_column->addWidget(table_);
    find_bar_ = new FindBar(central);
    table_column->addWidget(find_bar_);
    auto* centre = new QHBoxLayout;
    centre->setSpacing(12);
    centre->addLayout(table_column, 3);
    chart_ = new LatencyChart(central);
    centre->addWidget(chart_, 2);
    root->addLayout(centre, 3);

    log_ = new LogPane(central);
    log_->setAccessibleName(QStringLiteral("Activity log"));
    announcer_ = new Announcer(this);
    notifier_ = new StatusNotifier(this);
    root->addWidget(log_, 1);
    drawing_ = new ResultsDrawing(signals_, *roster_, log_, this);

    btn_start_->setEnabled(false);
    btn_stop_->setEnabled(false);
    connect_target_editing();
    connect_monitoring();
    // The table's menu: the results' actions first, then the list's.
    connect_results_actions();
    connect_file_actions();
    connect_finding();
    connect_status_changes();
    // The chart follows the selected target, and its new results.
    connect(table_, &ResultsTable::selected_target_changed, this,
            &MainWindow::refresh_chart_from_selection);
    connect(table_, &ResultsTable::selected_target_drawn, this,
            &MainWindow::refresh_chart_from_selection);

    append_log(
        QStringLiteral("%1 listo. Agregá targets y presioná Start monitoring.").arg(APP_NAME));

    ui_timer_ = new QTimer(this);
    ui_timer_->setInterval(500);
    connect(ui_timer_, &QTimer::timeout, this, &MainWindow::refresh_top_pills);
    ui_timer_->start();
    refresh_top_pills();

    // Sized before the scroll area takes the content, so that the first layout of the
    // window is already its final one (a chart laid out twice costs start-up time).
    fit_to_content(central);
    scroller->setWidget(central);
    setCentralWidget(scroller);
}

MainWindow::~MainWindow()
{
    // A worker may still be inside a probe; it must not announce into a destroyed bridge.
    signals_link_->close();
    if (worker)
        worker->stop();
}

QFrame* MainWindow::build_header_card(QWidget* parent)
{
    auto* card = make_card(QStringLiteral("Card"), parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(CARD_PADDING);

    lbl_title_ = new QLabel(APP_NAME, card);
    lbl_title_->setObjectName(QStringLiteral("Title"));
    lbl_sub_ = new QLabel(
        QStringLiteral("Powered by %1  \u2022  Multi-host monitoring").arg(POWERED), card);
    lbl_sub_->setObjectName(QStringLiteral("Sub"));
    auto* titles = new QVBoxLayout;
    titles->addWidget(lbl_title_);
    titles->addWidget(lbl_sub_);
    row->addLayout(titles);
    row->addStretch(1);
    pills_ = new HeaderPills(card, row);
    return card;
}

QFrame* MainWindow::build_controls_card(QWidget* parent)
{
    auto* card = make_card(QStringLiteral("CardSoft"), parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(CARD_PADDING);
    row->setSpacing(10);

    in_host_ = new HostField(card);
    in_host_->setPlaceholderText(QStringLiteral("IP o Dominio (ej: 192.0.2.10 o example.com)"));
    in_port_ = new PortField(card);
    btn_add_ = make_button(QStringLiteral("Add target"), {}, card);
    btn_remove_ = make_button(QStringLiteral("Remove"), QStringLiteral("Danger"), card);
    btn_import_ = make_button(QStringLiteral("Import TXT"), {}, card);
    btn_export_ = make_button(QStringLiteral("Export TXT"), {}, card);
    in_interval_ = make_spin_box(1, 60, 1, card);
    in_timeout_ = make_spin_box(1, 10, 1, card);
    // Heard, the labels' "(s)" is easily missed: the descriptions say the units and ranges.
    in_port_->setAccessibleDescription(QStringLiteral("TCP port of the target, 1 to 65535"));
    in_interval_->setAccessibleDescription(
        QStringLiteral("Seconds between rounds of probes, 1 to 60"));
    in_timeout_->setAccessibleDescription(
        QStringLiteral("Seconds to wait for each connection, 1 to 10"));
    btn_start_ = make_button(QStringLiteral("Start monitoring"), QStringLiteral("Primary"), card);
    btn_stop_ = make_button(QStringLiteral("Stop"), {}, card);
    // Disabled, Start and Remove would otherwise keep the look of their names and seem
    // pressable. Start has no border when enabled, and keeps none.
    btn_start_->setStyleSheet(disabled_button_sheet(QStringLiteral("0px")));
    btn_remove_->setStyleSheet(disabled_button_sheet());

    row->addWidget(make_field_label(QStringLiteral("Host:"), in_host_, card));
    row->addWidget(in_host_, 1);
    row->addWidget(make_field_label(QStringLiteral("Port:"), in_port_, card));
    row->addWidget(in_port_);
    row->addWidget(btn_add_);
    row->addWidget(btn_remove_);
    row->addSpacing(8);
    row->addWidget(btn_import_);
    row->addWidget(btn_export_);
    row->addStretch(1);
    row->addWidget(make_field_label(QStringLiteral("Interval(s):"), in_interval_, card));
    row->addWidget(in_interval_);
    row->addWidget(make_field_label(QStringLiteral("Timeout(s):"), in_timeout_, card));
    row->addWidget(in_timeout_);
    row->addWidget(btn_start_);
    row->addWidget(btn_stop_);
    return card;
}

void MainWindow::fit_to_content(QWidget* content)
{
    // Sizes below depend on the style sheet's fonts and paddings, which apply at polish.
    content->ensurePolished();
    table_->hold_header_width();
    pills_->shape();

    // Open large enough for everything to show, and with room to spare where the screen has
    // it, since the table's columns share its width: about four fifths of the screen,
    // centred, never below the minimum nor beyond the screen unless the minimum is.
    QSize wanted = content->sizeHint().expandedTo(minimumSize());
    if (const QScreen* where = screen()) {
        const QRect room = where->availableGeometry();
        wanted = wanted.expandedTo(room.size() * OPENING_SHARE)
                     .boundedTo(room.size())
                     .expandedTo(minimumSize());
        move(std::max(room.left(), room.center().x() - wanted.width() / 2),
             std::max(room.top(), room.center().y() - wanted.height() / 2));
    }
    resize(wanted);
}

void MainWindow::append_log(const QString& text)
{
    drawing_->add_line_now(text);
}

void MainWindow::refresh_top_pills()
{
    if (!worker || !started_at) {
        pills_->show_idle();
        return;
    }
    const auto up = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - *started_at);
    pills_->show_running(roster_->online_count(), roster_->size(), up.count());
    pills_->show_pace(worker->last_cycle(), worker->interval());
}

void MainWindow::refresh_chart_from_selection()
{
    const std::optional<int> selected = table_->selected_position();
    chart_->show_target(selected ? &roster_->record(*selected) : nullptr);
}
