/*
 * Writes the kept changes as CSV text by walking the list's rows from 0, and returns it as UTF-8;
 * an empty list still gives the header row.
 */
#include "change_log/changes_csv.h"

#include "change_log/change_list.h"
#include "csv_text/csv_text.h"
#include "status/status_word.h"

QByteArray changes_csv(const ChangeList& list)
{
    QString out;
    append_csv_line(out, {QStringLiteral("time"), QStringLiteral("target"),
                          QStringLiteral("old status"), QStringLiteral("new status"),
                          QStringLiteral("reason"), QStringLiteral("old status lasted (s)")});
    for (int row = 0; row < list.kept(); ++row) {
        const KeptChange& change = list.change(row);
        // The old status is not stored: it is taken as the opposite of the new one, except for a
        // first result, which had none before it.
        append_csv_line(out, {iso_local_with_offset(list.at(change)), list.target(change),
                              change.first_result ? QString() : status_word(!change.online),
                              status_word(change.online), list.reason_word(change),
                              change.first_result ? QString() : QString::number(change.lasted_s)});
    }
    return out.toUtf8();
}
