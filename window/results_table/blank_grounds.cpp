/*
 * is_blank answers from a hash of earlier findings, and on a miss has draws_nothing render the
 * cell into a transparent image and look for any changed pixel.
 */
#include "results_table/blank_grounds.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {

bool draws_nothing(const QStyle& style, const QStyleOptionViewItem& ground)
{
    QStyleOptionViewItem cell = ground;
    // Moved to the origin to fall inside the image, and at least 1 by 1, since an empty QImage
    // cannot be painted on.
    cell.rect = QRect(QPoint(0, 0), ground.rect.size().expandedTo(QSize(1, 1)));
    QImage image(cell.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        style.drawControl(QStyle::CE_ItemViewItem, &cell, &painter, cell.widget);
    }
    // At four bytes a pixel the rows have no padding, so the buffer scans as one array.
    const auto* first = reinterpret_cast<const QRgb*>(image.constBits());
    return std::all_of(first, first + image.sizeInBytes() / sizeof(QRgb),
                       [](QRgb pixel) { return pixel == 0; });
}

} // namespace

bool BlankGrounds::is_blank(const QStyle& style, const QStyleOptionViewItem& ground)
{
    // A brush of the cell's own is always drawn.
    if (ground.backgroundBrush.style() != Qt::NoBrush)
        return false;
    // State 3 with features 4 gives 0x0000000300000004. The cell's size is not in the key, so one
    // answer serves all sizes.
    const quint64 state = (quint64(ground.state.toInt()) << 32) | quint64(ground.features.toInt());
    const auto key = qMakePair(&style, state);
    auto found = found_.constFind(key);
    if (found == found_.cend())
        found = found_.insert(key, draws_nothing(style, ground));
    return *found;
}
