/*
 * Fits a line edit to the room its row can spare, between a short text and the whole placeholder.
 * The constructor watches the row and, if it lies in a scroll area, that area's viewport. A resize
 * of either runs take_room(), which sets the minimum width within the bounds of the two size
 * hints.
 */
#include "target_entry/host_field.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>

HostField::HostField(QWidget* row) : QLineEdit(row), row_(row)
{
    row->installEventFilter(this);
    for (QWidget* inner = row; inner->parentWidget() != nullptr; inner = inner->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(inner->parentWidget()->parentWidget());
            area != nullptr && inner->parentWidget() == area->viewport()) {
            content_ = inner;
            area->viewport()->installEventFilter(this);
            break;
        }
    }
}

QSize HostField::sizeHint() const
{
    return with_text_width(fontMetrics().horizontalAdvance(placeholderText()) +
                           fontMetrics().averageCharWidth());
}

QSize HostField::minimumSizeHint() const
{
    return with_text_width(6 * fontMetrics().averageCharWidth());
}

bool HostField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        take_room();
    return QLineEdit::eventFilter(watched, event);
}

QSize HostField::with_text_width(int text_width) const
{
    QSize hint = QLineEdit::sizeHint();
    hint.rwidth() += text_width - 17 * fontMetrics().horizontalAdvance(QLatin1Char('x'));
    return hint;
}

void HostField::take_room()
{
    // The row's minimum counts the field at its set minimum, or at its hint while none is set, so
    // that same figure is taken off.
    const int own = minimumWidth() > 0 ? minimumWidth() : minimumSizeHint().width();
    const int others = row_->minimumSizeHint().width() - own;
    // How far the content reaches past the visible part: the field gives that up too.
    const int overflow = content_ != nullptr
                             ? std::max(0, content_->width() - content_->parentWidget()->width())
                             : 0;
    // For a row 700 wide in a viewport of 600, overflow is 100; if the others need 300, the room
    // is 300.
    const int room = row_->width() - overflow - others;
    setMinimumWidth(std::clamp(room, minimumSizeHint().width(), sizeHint().width()));
}
