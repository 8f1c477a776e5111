#include "accessible/accessible_factory.h"

#include <QList>

void install_accessible_factory(QAccessible::InterfaceFactory factory)
{
    // Widgets are made on the GUI thread only.
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}
