#include "main_window.h"

#include "app_info.h"
#include "chart_plot.h"
#include "colours.h"
#include "elided_label.h"
#include "monitor_worker.h"
#include "pill.h"
#include "results_delegate.h"
#include "signals.h"
#include "startup.h"
#include "table_columns.h"

#include <QChartView>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFrame* make_card(const QString& object_name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(object_name);
    return card;
}

QLabel* make_pill_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Pill"));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The host field asks for room to show its whole placeholder, and gives it up, down to a
// short name, only when the window is too narrow for it. It shares the row's spare width with
// a stretch, and a layout gives stretching items no more than their minimum before sharing, so
// the field sets its minimum to the room the window leaves it. That minimum also holds the
// scrolled content at its width, so the room is judged from the scroll area's viewport, which
// follows the window, as well as from the row.
class HostField : public QLineEdit {
public:
    explicit HostField(QWidget* row) : QLineEdit(row), row_(row)
    {
        row->installEventFilter(this);
        for (QWidget* inner = row; inner->parentWidget() != nullptr;
             inner = inner->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(inner->parentWidget()->parentWidget());
                area != nullptr && inner->parentWidget() == area->viewport()) {
                content_ = inner;
                area->viewport()->installEventFilter(this);
                break;
            }
        }
    }

    QSize sizeHint() const override
    {
        return with_text_width(fontMetrics().horizontalAdvance(placeholderText()) +
                               fontMetrics().averageCharWidth());
    }
    QSize minimumSizeHint() const override
    {
        return with_text_width(6 * fontMetrics().averageCharWidth());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            take_room();
        return QLineEdit::eventFilter(watched, event);
    }

private:
    // The toolkit's hint is room for seventeen "x" plus the frame and margins around them.
    QSize with_text_width(int text_width) const
    {
        QSize hint = QLineEdit::sizeHint();
        hint.rwidth() += text_width - 17 * fontMetrics().horizontalAdvance(QLatin1Char('x'));
        return hint;
    }

    void take_room()
    {
        const int own = minimumWidth() > 0 ? minimumWidth() : minimumSizeHint().width();
        const int others = row_->minimumSizeHint().width() - own;
        // How far the content reaches past the visible part: the field gives that up too.
        const int overflow =
            content_ != nullptr ? std::max(0, content_->width() - content_->parentWidget()->width())
                                : 0;
        const int room = row_->width() - overflow - others;
        setMinimumWidth(std::clamp(room, minimumSizeHint().width(), sizeHint().width()));
    }

    QWidget* row_;
    QWidget* content_ = nullptr; // what the scroll area scrolls, when there is one
};

QSpinBox* make_spin_box(int minimum, int maximum, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QPushButton* make_button(const QString& text, const QString& object_name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    if (!object_name.isEmpty())
        button->setObjectName(object_name);
    return button;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    set_windows_appusermodelid(APP_ID);
    setWindowTitle(QStringLiteral("%1 v%2").arg(APP_NAME, VERSION));
    setMinimumSize(1180, 740);
    const QString icon_path = resource_path(ICON_NAME);
    if (QFile::exists(icon_path))
        setWindowIcon(icon_from_file(icon_path));

    signals = new Signals(this);
    signals_link = std::make_shared<SignalsLink>(signals);

    // Fonts differ between systems; where the controls row needs more than the smallest
    // window allows, the content scrolls sideways instead of clipping its texts.
    auto* scroller = new QScrollArea(this);
    // The theme's additions hold for everything inside; set before any of it exists, so that
    // each widget is polished once, under both sheets.
    scroller->setStyleSheet(DARK_QSS_ADDITIONS);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // Every widget is made in the place it stays: under the style sheet, moving a built
    // widget to another parent polishes it and all it holds again, which slows the start.
    auto* central = new QWidget(scroller->viewport());
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(14, 14, 14, 14);
    root->setSpacing(12);
    root->addWidget(build_header_card(central));
    root->addWidget(build_controls_card(central));

    build_table(central);
    auto* centre = new QHBoxLayout;
    centre->setSpacing(12);
    centre->addWidget(table, 3);
    centre->addWidget(build_chart_card(central), 2);
    root->addLayout(centre, 3);

    log = new QTextEdit(central);
    log->setReadOnly(true);
    log->setUndoRedoEnabled(false); // a read-only log needs no undo, and it costs per line
    log->setTabChangesFocus(true);
    // The pane's padding is its only margin, so lines scrolling past its edge never come
    // closer to the border than the first line does.
    log->document()->setDocumentMargin(0);
    root->addWidget(log, 1);

    btn_start->setEnabled(false);
    btn_stop->setEnabled(false);
    connect_target_editing();
    connect_monitoring();
    connect_file_actions();

    append_log(
        QStringLiteral("%1 listo. Agregá targets y presioná Start monitoring.").arg(APP_NAME));

    ui_timer = new QTimer(this);
    ui_timer->setInterval(500);
    connect(ui_timer, &QTimer::timeout, this, &MainWindow::refresh_top_pills);
    ui_timer->start();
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
    signals_link->close();
    if (worker)
        worker->stop();
}

QFrame* MainWindow::build_header_card(QWidget* parent)
{
    auto* card = make_card(QStringLiteral("Card"), parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);

    lbl_title = new QLabel(APP_NAME, card);
    lbl_title->setObjectName(QStringLiteral("Title"));
    lbl_sub = new QLabel(
        QStringLiteral("Powered by %1  \u2022  Multi-host monitoring").arg(POWERED), card);
    lbl_sub->setObjectName(QStringLiteral("Sub"));
    auto* titles = new QVBoxLayout;
    titles->addWidget(lbl_title);
    titles->addWidget(lbl_sub);
    row->addLayout(titles);
    row->addStretch(1);

    pill_state = make_pill_label(card);
    pill_uptime = make_pill_label(card);
    auto* pills = new QHBoxLayout;
    pills->addWidget(pill_state);
    pills->addWidget(pill_uptime);
    row->addLayout(pills);
    return card;
}

QFrame* MainWindow::build_controls_card(QWidget* parent)
{
    auto* card = make_card(QStringLiteral("CardSoft"), parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(10);

    in_host = new HostField(card);
    in_host->setPlaceholderText(QStringLiteral("IP o Dominio (ej: 192.0.2.10 o example.com)"));
    in_port = make_spin_box(1, 65535, 80, card);
    btn_add = make_button(QStringLiteral("Add target"), {}, card);
    btn_remove = make_button(QStringLiteral("Remove"), QStringLiteral("Danger"), card);
    btn_import = make_button(QStringLiteral("Import TXT"), {}, card);
    btn_export = make_button(QStringLiteral("Export TXT"), {}, card);
    in_interval = make_spin_box(1, 60, 1, card);
    in_timeout = make_spin_box(1, 10, 1, card);
    btn_start = make_button(QStringLiteral("Start monitoring"), QStringLiteral("Primary"), card);
    btn_stop = make_button(QStringLiteral("Stop"), {}, card);
    // The application style sheet's rules for the named buttons outrank its rule for
    // disabled buttons, so a disabled Start or Remove would look pressable. A sheet of
    // their own restores the disabled look (a button's own sheet always wins).
    const QString disabled = QStringLiteral("QPushButton:disabled { %1 }");
    btn_start->setStyleSheet(disabled.arg(colour::disabled_button_look("0px")));
    btn_remove->setStyleSheet(disabled.arg(colour::disabled_button_look()));

    row->addWidget(new QLabel(QStringLiteral("Host:"), card));
    row->addWidget(in_host, 1);
    row->addWidget(new QLabel(QStringLiteral("Port:"), card));
    row->addWidget(in_port);
    row->addWidget(btn_add);
    row->addWidget(btn_remove);
    row->addSpacing(8);
    row->addWidget(btn_import);
    row->addWidget(btn_export);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Interval(s):"), card));
    row->addWidget(in_interval);
    row->addWidget(new QLabel(QStringLiteral("Timeout(s):"), card));
    row->addWidget(in_timeout);
    row->addWidget(btn_start);
    row->addWidget(btn_stop);
    return card;
}

void MainWindow::fit_to_content(QWidget* content)
{
    // Sizes below depend on the style sheet's fonts and paddings, which apply at polish.
    content->ensurePolished();

    // Every column shares the table's width equally, so the widest header decides it.
    const QHeaderView* header = table->horizontalHeader();
    int widest = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        widest = std::max(widest, header->sectionSizeHint(column));
    table->setMinimumWidth(widest * table->columnCount() + 2 * table->frameWidth());

    shape_pills();

    // Open large enough for everything to show, where the screen allows.
    QSize wanted = content->sizeHint().expandedTo(minimumSize());
    if (const QScreen* where = screen())
        wanted = wanted.boundedTo(where->availableGeometry().size()).expandedTo(minimumSize());
    resize(wanted);
}

void MainWindow::shape_pills()
{
    const auto width_showing = [](QLabel* label, const QString& text) {
        const QString shown = label->text();
        label->setText(
            pill(text, QLatin1String(colour::pill_bg), QLatin1String(colour::pill_muted)));
        const int width = label->sizeHint().width();
        label->setText(shown);
        return width;
    };
    // Digits are all one width in the theme's fonts: room for three-digit counts and an
    // uptime of more than a day.
    pill_state_running_width =
        width_showing(pill_state, QStringLiteral("RUNNING \u2022 000/000 ONLINE"));
    pill_uptime_running_width = width_showing(pill_uptime, QStringLiteral("Uptime: 000000s"));

    // Fully round ends: a radius of half the height, which the pill keeps.
    for (QLabel* label : {pill_state, pill_uptime}) {
        const int height = label->sizeHint().height();
        label->setFixedHeight(height);
        label->setStyleSheet(QStringLiteral("border-radius:%1px;").arg(height / 2));
    }
}

void MainWindow::build_table(QWidget* parent)
{
    table = new QTableWidget(0, column_count, parent);
    table->setHorizontalHeaderLabels(column_headers());
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Arrow keys move within the table; Tab and Shift+Tab move on to the other controls.
    table->setTabKeyNavigation(false);
    // One line per target, shortened where it must be so that targets stay told apart.
    table->setWordWrap(false);
    table->setItemDelegate(new ResultsDelegate(table));
}

QFrame* MainWindow::build_chart_card(QWidget* parent)
{
    auto* card = make_card(QStringLiteral("Card"), parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    chart_title = new MiddleElidedLabel(chart_title_for(nullptr), card);
    chart_title->setObjectName(QStringLiteral("Sub"));
    column->addWidget(chart_title);
    column->addWidget(build_chart(card), 1);
    return card;
}
