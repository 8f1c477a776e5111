#include "change_log/change_filter.h"

#include "change_log/change_list.h"

ChangeFilter::ChangeFilter(ChangeList& list, QObject* parent)
    : QSortFilterProxyModel(parent), list_(list)
{
    setSourceModel(&list);
}

void ChangeFilter::set_filter(const QString& text, bool down_only)
{
    const QString trimmed = text.trimmed();
    if (trimmed == text_ && down_only == down_only_)
        return;
    text_ = trimmed;
    down_only_ = down_only;
    // A filter's change places every row anew at once: told as rows coming and going, the
    // view would follow thousands of ranges one by one.
    invalidate();
}

bool ChangeFilter::filterAcceptsRow(int source_row, const QModelIndex&) const
{
    // Read from the kept change itself: at 100,000 changes a filter's keystroke asks each one.
    const KeptChange& change = list_.change(source_row);
    if (down_only_ && change.online)
        return false;
    return text_.isEmpty() || list_.target(change).contains(text_, Qt::CaseInsensitive);
}
