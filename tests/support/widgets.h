#pragma once

// Finding the window's parts as a user or a screen reader finds them: by kind, and by the
// name a screen reader says (a button's text, a field's label, an accessible name).

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

// What a screen reader calls `widget`.
inline QString spoken_name(QWidget* widget)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
    return read != nullptr ? read->text(QAccessible::Name) : QString();
}

// The one object of kind T inside `root` that `matches`; none when there is none, or more
// than one, so that a test never drives the wrong one.
template <typename T> T* find_only(const QObject& root, const std::function<bool(T*)>& matches = {})
{
    T* found = nullptr;
    for (T* candidate : root.findChildren<T*>()) {
        if (matches && !matches(candidate))
            continue;
        if (found != nullptr)
            return nullptr;
        found = candidate;
    }
    return found;
}

// The one widget of kind W inside `root` that a screen reader calls `name`.
template <typename W> W* find_named(const QObject& root, const QString& name)
{
    return find_only<W>(root, [&name](W* widget) { return spoken_name(widget) == name; });
}

// The one widget of kind W inside `root` whose spoken name starts with `prefix`: for parts
// whose name says what they show ("Monitoring state: IDLE").
template <typename W> W* find_named_from(const QObject& root, const QString& prefix)
{
    return find_only<W>(root,
                        [&prefix](W* widget) { return spoken_name(widget).startsWith(prefix); });
}
