#include "results_table/sort_header.h"

#include "theme/colours.h"

#include <QKeyEvent>
#include <QPainter>

SortHeader::SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSectionsClickable(true);
    setAccessibleName(QStringLiteral("Column header"));
}

void SortHeader::choose(int section)
{
    if (section < 0 || section >= count())
        return;
    chosen_ = section;
    viewport()->update();
    // A screen reader says the name of the focused widget again when it changes.
    setAccessibleName(QStringLiteral("Column header: %1")
                          .arg(model()->headerData(section, Qt::Horizontal).toString()));
}

void SortHeader::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        choose(chosen_ - 1);
        return;
    case Qt::Key_Right:
        choose(chosen_ + 1);
        return;
    case Qt::Key_Home:
        choose(0);
        return;
    case Qt::Key_End:
        choose(count() - 1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT sectionClicked(chosen_);
        return;
    default:
        QHeaderView::keyPressEvent(event);
    }
}

void SortHeader::focusInEvent(QFocusEvent* event)
{
    QHeaderView::focusInEvent(event);
    choose(chosen_);
}

void SortHeader::focusOutEvent(QFocusEvent* event)
{
    QHeaderView::focusOutEvent(event);
    viewport()->update();
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const
{
    QHeaderView::paintSection(painter, rect, logical_index);
    if (!hasFocus() || logical_index != chosen_)
        return;
    // The column the keys act on, outlined in the theme's focus colour. The style sheet's
    // drawing of the section leaves the painter clipped to nothing, so the outline sets its
    // own clip.
    painter->save();
    painter->setClipRect(rect);
    painter->setPen(QPen(QColor(QLatin1String(colour::accent)), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(2, 2, -2, -2), 6, 6);
    painter->restore();
}
