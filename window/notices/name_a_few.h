#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How several status changes are told at once, aloud or in a notification: the first few
// targets are named, the rest only counted.
inline constexpr qsizetype TARGETS_NAMED = 3;

struct NamedFew {
    QString named;      // the first TARGETS_NAMED entries, joined
    qsizetype more = 0; // the entries left out
};

// The first TARGETS_NAMED of `entries`, in order, joined by `separator`, and how many more.
NamedFew name_a_few(const QStringList& entries, QStringView separator);
