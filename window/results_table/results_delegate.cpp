#include "results_table/results_delegate.h"

#include "results_table/table_columns.h"
#include "theme/tooltip_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// A host written as an address: digits and dots only.
bool is_numeric_host(const QString& host)
{
    return std::all_of(host.begin(), host.end(),
                       [](QChar c) { return c == QLatin1Char('.') || c.isDigit(); });
}

} // namespace

QString elide_target_text(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype address =
        text.endsWith(QLatin1Char(')')) ? text.lastIndexOf(QLatin1String(" (")) : qsizetype{-1};
    const QString name = address >= 0 ? text.left(address) : text;
    const int name_width = metrics.horizontalAdvance(name);
    if (name_width <= width) // what is left of the address, or none of it
        return name + metrics.elidedText(text.mid(name.size()), Qt::ElideRight, width - name_width);
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    const QString port = name.mid(colon);
    const QString host = name.left(colon);
    // What tells neighbours apart stays: an address's last parts (127.0.0.1, 127.0.0.2), a
    // name's first labels (db1.example.com, db2.example.com).
    const Qt::TextElideMode cut = is_numeric_host(host) ? Qt::ElideLeft : Qt::ElideRight;
    return metrics.elidedText(host, cut, width - metrics.horizontalAdvance(port)) + port;
}

void ResultsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The theme's selection colour would replace the status colours on the selected row.
    const QVariant own_colour = index.data(Qt::ForegroundRole);
    if (own_colour.isValid())
        option->palette.setBrush(QPalette::HighlightedText, own_colour.value<QBrush>());

    if (index.column() == col(Column::target)) {
        const QWidget* view = option->widget;
        const QStyle* style = view != nullptr ? view->style() : QApplication::style();
        // The style leaves this much room on each side of a cell's text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        option->text =
            elide_target_text(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
    }
}

bool ResultsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (event->type() != QEvent::ToolTip || tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QRect cell = view->visualRect(index);
    const int width = tooltip_width(view->font(), view->screen()->availableGeometry().width());
    // Given the view, the tip takes its style sheets, and with them the theme's colours.
    QToolTip::showText(event->globalPos(), wrapped_tooltip(tip, view->font(), width), view,
                       QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
    return true;
}
