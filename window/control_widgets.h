#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The plain widgets the window's cards are made of, each made in `parent`, where it stays.

// A card, named for the theme: "Card" or "CardSoft".
QFrame* make_card(const QString& object_name, QWidget* parent);
QSpinBox* make_spin_box(int minimum, int maximum, int value, QWidget* parent);
// A label that names `field`, for screen readers as well: the field takes its accessible
// name from its buddy.
QLabel* make_field_label(const QString& text, QWidget* field, QWidget* parent);
// A button, with an object name the theme singles out ("Primary", "Danger") when given.
QPushButton* make_button(const QString& text, const QString& object_name, QWidget* parent);
