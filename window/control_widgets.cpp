/*
 * Makes widgets owned by the `parent` they are given and leaves their place in a layout to the
 * caller.
 */
#include "control_widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

QFrame* make_card(const QString& object_name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(object_name);
    return card;
}

QSpinBox* make_spin_box(int minimum, int maximum, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The range goes first: a new spin box allows 0 to 99, so setting 250 before it would leave
    // 99.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QLabel* make_field_label(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

QPushButton* make_button(const QString& text, const QString& object_name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    if (!object_name.isEmpty())
        button->setObjectName(object_name);
    return button;
}
