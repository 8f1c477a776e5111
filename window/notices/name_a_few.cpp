/*
 * Joins the leading entries and counts the rest: five give three named, two more.
 */
#include "notices/name_a_few.h"

#include <algorithm>

NamedFew name_a_few(const QStringList& entries, QStringView separator)
{
    const qsizetype named = std::min(entries.size(), TARGETS_NAMED);
    return {entries.first(named).join(separator), entries.size() - named};
}
