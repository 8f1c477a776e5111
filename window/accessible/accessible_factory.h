#pragma once

#include <QAccessible>

// Installs `factory`, which makes the accessible interfaces of some of the window's own
// widgets, with the toolkit: once, however many of those widgets are made.
void install_accessible_factory(QAccessible::InterfaceFactory factory);
