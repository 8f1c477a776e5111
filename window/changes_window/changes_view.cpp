#include "changes_window/changes_view.h"

#include <QHeaderView>
#include <QScrollBar>

ChangesView::ChangesView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Counted in rows, the place kept is a number of rows to add.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    // Every row one line high, set once: nothing is measured per row, however many there are.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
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
