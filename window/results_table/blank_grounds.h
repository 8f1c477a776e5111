#pragma once

#include <QHash>
#include <QPair>

class QStyle;
class QStyleOptionViewItem;

// Which cell grounds the style leaves blank. Most cells of a live table are neither selected
// nor coloured, and the style draws nothing under their text, yet asking it to costs about as
// much as drawing the text. Whether it draws is found once per style and cell state, by
// letting it draw one such cell into an image of its own.
class BlankGrounds {
public:
    // Whether `style` would draw nothing for `ground`, a cell's option without text.
    bool is_blank(const QStyle& style, const QStyleOptionViewItem& ground);

private:
    QHash<QPair<const QStyle*, quint64>, bool> found_;
};
