/*
 * Swallows user input meant for the widgets of one window for as long as the object exists. Its
 * filter on the application sees events before their receivers do; those for other windows, and
 * kinds not listed, such as painting, pass on.
 */
#include "target_entry/input_block.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

InputBlock::InputBlock(QWidget* window) : window_(window)
{
    qApp->installEventFilter(this);
}

InputBlock::~InputBlock()
{
    qApp->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // A close event starts out accepted, so it has to be ignored explicitly for the window to
        // stay open.
        event->ignore();
        return true;
    default:
        return false;
    }
}
