/*
 * Shows the change list in a window of its own, through a filter that is attached to the list in
 * showEvent and detached in hideEvent. The field and the check box both feed set_filter; signals
 * from the filter then refresh the count, while counts_changed from the list refreshes the
 * summary. A row activated in the view is mapped back through the filter to its kept change, and
 * its target goes out by target_chosen only while it is still listed.
 */
#include "changes_window/status_changes_window.h"

#include "change_log/change_filter.h"
#include "change_log/change_list.h"
#include "changes_window/changes_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace {

// A column wide enough for `sample`, its longest usual text: measured once, not per row.
void fit_column(ChangesView* view, ChangeColumn column, const QString& sample)
{
    view->setColumnWidth(static_cast<int>(column),
                         view->fontMetrics().horizontalAdvance(sample) + 28);
}

} // namespace

// Qt::Window makes this a top-level window although `parent` still owns it. `list` is kept by
// reference, so it must outlive the window, and `down_now` is called again at each summary
// refresh.
StatusChangesWindow::StatusChangesWindow(ChangeList& list, std::function<int()> down_now,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window), list_(list), down_now_(std::move(down_now)),
      filter_(new ChangeFilter(list, this)), summary_(new QLabel(this)),
      in_find_(new QLineEdit(this)), down_only_(new QCheckBox(QStringLiteral("Down only"), this)),
      count_(new QLabel(this)),
      btn_export_(new QPushButton(QStringLiteral("Export changes\u2026"), this)),
      view_(new ChangesView(this)), note_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Status changes"));
    setAccessibleName(QStringLiteral("Status changes"));
    setObjectName(QStringLiteral("StatusChanges"));
    resize(760, 520);

    summary_->setObjectName(QStringLiteral("Sub"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* find_label = new QLabel(QStringLiteral("Find:"), this);
    find_label->setBuddy(in_find_);
    in_find_->setAccessibleName(QStringLiteral("Find changes of targets"));
    in_find_->setPlaceholderText(QStringLiteral("host:port"));
    in_find_->setAccessibleDescription(
        QStringLiteral("Shows only the changes of targets whose host:port holds this text"));
    down_only_->setAccessibleDescription(QStringLiteral("Shows only the changes to OFFLINE"));
    count_->setObjectName(QStringLiteral("Sub"));
    note_->setObjectName(QStringLiteral("Sub"));
    note_->hide();

    // The model goes in before the header is set up: a resize mode for one column needs that
    // section to exist, and sections come from the model.
    view_->setModel(filter_);
    view_->setAccessibleName(QStringLiteral("Status changes, newest first"));
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The target column takes the width the others leave; those can be dragged, starting from the
    // widths set below.
    header->setSectionResizeMode(static_cast<int>(ChangeColumn::target), QHeaderView::Stretch);
    fit_column(view_, ChangeColumn::time, QStringLiteral("2026-12-31 23:59:59"));
    fit_column(view_, ChangeColumn::status, QStringLiteral("OFFLINE \u00b7 UNREACHABLE"));
    fit_column(view_, ChangeColumn::after, QStringLiteral("after 59 min 59 s"));

    auto* filter_row = new QHBoxLayout;
    filter_row->setSpacing(10);
    filter_row->addWidget(find_label);
    filter_row->addWidget(in_find_, 1);
    filter_row->addWidget(down_only_);
    filter_row->addWidget(count_);
    filter_row->addSpacing(8);
    filter_row->addWidget(btn_export_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(summary_);
    column->addLayout(filter_row);
    column->addWidget(view_, 1);
    column->addWidget(note_);
    setTabOrder(in_find_, down_only_);
    setTabOrder(down_only_, btn_export_);
    setTabOrder(btn_export_, view_);

    const auto filter_changed = [this] {
        // Both conditions are read afresh whichever one changed, so typing never drops "Down only"
        // and ticking it never drops the text.
        filter_->set_filter(in_find_->text(), down_only_->isChecked());
    };
    connect(in_find_, &QLineEdit::textChanged, this, filter_changed);
    connect(in_find_, &QLineEdit::textChanged, this,
            [this](const QString& text) { in_find_->setClearButtonEnabled(!text.isEmpty()); });
    connect(down_only_, &QCheckBox::toggled, this, filter_changed);
    connect(btn_export_, &QPushButton::clicked, this, &StatusChangesWindow::export_requested);
    // Enter on a change, or a double-click.
    connect(view_, &QAbstractItemView::activated, this, &StatusChangesWindow::choose);

    // The count follows what the filter shows; the summary, what the list keeps and counts.
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &StatusChangesWindow::refresh_count);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &StatusChangesWindow::refresh_count);
    // A reset can change the number of rows without any row signal, so the count listens for it as
    // well.
    connect(filter_, &QAbstractItemModel::modelReset, this, &StatusChangesWindow::refresh_count);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &StatusChangesWindow::refresh_count);
    connect(&list_, &ChangeList::counts_changed, this, &StatusChangesWindow::refresh_summary);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With the window context, Esc works wherever the focus is in this window, the field and the
    // table included. Closing leads to hideEvent, which detaches the filter.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void StatusChangesWindow::open()
{
    // This comes first because showEvent attaches the list: before it, the filter of a hidden
    // window has no source and the row test below would find nothing to select.
    show();
    raise();
    activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
    // A current row gives Enter something to act on. One that is already set is kept, and an empty
    // list gets none.
    if (!view_->currentIndex().isValid() && filter_->rowCount() > 0)
        view_->setCurrentIndex(filter_->index(0, 0));
}

void StatusChangesWindow::showEvent(QShowEvent* event)
{
    // A show event may come while the list is already attached; setting it again would rebuild the
    // filter for nothing.
    if (filter_->sourceModel() == nullptr)
        filter_->setSourceModel(&list_);
    // Qt marks the widget visible before it sends this event, so the visibility test in
    // refresh_summary passes here.
    refresh_summary();
    refresh_count();
    QWidget::showEvent(event);
}

void StatusChangesWindow::hideEvent(QHideEvent* event)
{
    // Closed or minimised, the filter's mapping and the view's rows would follow every
    // drawing unseen; shown again, they take the list as it is then.
    filter_->setSourceModel(nullptr);
    QWidget::hideEvent(event);
}

// isVisible() stays true for a minimised window, so the summary goes on following the list there,
// even though hideEvent has detached the filter.
void StatusChangesWindow::refresh_summary()
{
    // Shown again, the window takes the summary as it is then.
    if (!isVisible())
        return;
    const QString text = changes_summary(list_, down_now_());
    if (summary_->text() == text)
        return;
    summary_->setText(text);
    // Once set, an accessible name is read in place of the label's text, so the two must change
    // together.
    summary_->setAccessibleName(text);
}

void StatusChangesWindow::refresh_count()
{
    // The English locale groups thousands with commas whatever the system's settings: 1234 rows
    // out of 10000 read "Showing 1,234 of 10,000 changes".
    const QLocale english(QLocale::English);
    const QString text =
        QStringLiteral("Showing %1 of %2 changes")
            .arg(english.toString(filter_->rowCount()), english.toString(list_.kept()));
    if (count_->text() == text)
        return;
    count_->setText(text);
    count_->setAccessibleName(text);
}

void StatusChangesWindow::choose(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // `index` counts the filter's rows, not the list's. If the filter hides the list's first three
    // rows, row 0 in the view is row 3 in the list, hence the mapping.
    const KeptChange& change = list_.change(filter_->mapToSource(index).row());
    const QString& target = list_.target(change);
    if (!list_.is_listed(change)) {
        // A removed target has no row to go to, so the note says so and no signal is sent. The
        // note stays until a change of a listed target is chosen.
        note_->setText(QStringLiteral("%1 has been removed from the list since.").arg(target));
        note_->setAccessibleName(note_->text());
        note_->show();
        return;
    }
    note_->hide();
    Q_EMIT target_chosen(target);
}
