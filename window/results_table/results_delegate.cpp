#include "results_table/results_delegate.h"

#include "table_order/table_columns.h"
#include "theme/tooltip_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// More than the rows a screen shows; the fitted texts start again when it is reached.
constexpr qsizetype FITTED_TARGETS_KEPT = 1024;

// A host written as an address: digits and dots only.
bool is_numeric_host(const QString& host)
{
    return std::all_of(host.begin(), host.end(),
                       [](QChar c) { return c == QLatin1Char('.') || c.isDigit(); });
}

// A cell the style would draw as a single line of text, left-aligned and centred in height,
// with nothing else in it but its background.
bool is_plain_line(const QStyleOptionViewItem& option)
{
    constexpr auto others = QStyleOptionViewItem::WrapText |
                            QStyleOptionViewItem::HasCheckIndicator |
                            QStyleOptionViewItem::HasDecoration;
    return !option.text.isEmpty() && (option.features & others) == 0 &&
           option.direction == Qt::LeftToRight &&
           option.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter) &&
           (option.state & (QStyle::State_Editing | QStyle::State_HasFocus)) == 0;
}

const QStyle* style_of(const QStyleOptionViewItem& option)
{
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}

// The room the style leaves on each side of a cell's text.
int text_margin(const QStyleOptionViewItem& option)
{
    return style_of(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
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
        option->text =
            fitted_target(option->text, *option, option->rect.width() - 2 * text_margin(*option));
    }
}

const QString& ResultsDelegate::fitted_target(const QString& text,
                                              const QStyleOptionViewItem& option, int width) const
{
    if (width != fitted_width_ || option.font != fitted_font_ ||
        fitted_targets_.size() >= FITTED_TARGETS_KEPT) {
        fitted_targets_.clear();
        fitted_width_ = width;
        fitted_font_ = option.font;
    }
    auto found = fitted_targets_.constFind(text);
    if (found == fitted_targets_.cend())
        found = fitted_targets_.insert(text, elide_target_text(text, option.fontMetrics, width));
    return *found;
}

void ResultsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = style_of(cell);
    // The style lays the text out anew for each of its steps, several times a cell; here its
    // line is laid out once and placed where the style would place it. A text the style would
    // shorten, and any cell that is not a plain line, the style draws whole.
    const int margin = text_margin(cell);
    const QRect text_rect = cell.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* line = is_plain_line(cell) ? &texts_.line(cell.text, cell.font) : nullptr;
    if (line == nullptr || line->size().width() > text_rect.width()) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        return;
    }
    const QPoint at(text_rect.x(),
                    cell.rect.y() + (cell.rect.height() - texts_.line_height(cell.font)) / 2);
    QPalette::ColorGroup group =
        cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !cell.state.testFlag(QStyle::State_Active))
        group = QPalette::Inactive;
    const QColor ink = cell.palette.color(group, cell.state.testFlag(QStyle::State_Selected)
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text);

    // The ground and the selection, as the style draws them for a cell without text.
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    if (!grounds_.is_blank(*style, cell))
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    painter->save();
    painter->setClipRect(cell.rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->setPen(ink);
    painter->setFont(cell.font);
    painter->drawStaticText(at, *line);
    painter->restore();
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
