/*
 * Lets a layout squeeze the label down to a single ellipsis, and shortens the text afresh at each
 * paint to fit the width it got.
 */
#include "latency_chart/elided_label.h"

#include <QPainter>
#include <QStyle>

QSize MiddleElidedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) +
                  contentsMargins().left() + contentsMargins().right());
    return hint;
}

void MiddleElidedLabel::paintEvent(QPaintEvent* event)
{
    // Calls QFrame's painting, not QLabel's, which would draw the whole text under the shortened
    // one.
    QFrame::paintEvent(event); // the frame and whatever the style sheet draws behind the text
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
