#include "changes_window/changes_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// A selected row keeps its cells' own colours, as in the results table: the new status stays
// green or red.
class OwnColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant colour = index.data(Qt::ForegroundRole);
        if (colour.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, colour.value<QBrush>());
    }
};

} // namespace

ChangesView::ChangesView(QWidget* parent) : QTableView(parent)
{
    // The theme draws it as it draws the results table.
    setObjectName(QStringLiteral("ChangesList"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Counted in rows, the place kept is a number of rows to add.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row one line high, set once: nothing is measured per row, however many there are.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new OwnColours(this));
}

void ChangesView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    const int value = verticalScrollBar()->value();
    if (start == 0 && (value > 0 || shift_ > 0)) {
        if (shift_ == 0)
            shift_from_ = value;
        shift_ += end - start + 1;
    }
    QTableView::rowsInserted(parent, start, end);
}

void ChangesView::updateGeometries()
{
    QTableView::updateGeometries();
    // The scroll bar's range now counts the new rows: move down by as many.
    if (shift_ > 0) {
        const int to = shift_from_ + shift_;
        shift_ = 0;
        verticalScrollBar()->setValue(to);
    }
}
