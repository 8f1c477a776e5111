#include "results_table/results_csv.h"

#include "shown_values.h"
#include "table_order/table_columns.h"

#include <QDateTime>

#include <chrono>

namespace {

const QString LINE_END = QStringLiteral("\r\n");

void append_line(QString& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += u',';
        out += csv_field(fields[i]);
    }
    out += LINE_END;
}

QString iso_local(std::chrono::system_clock::time_point wall)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODate);
}

} // namespace

QString csv_field(const QString& field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray results_csv(const std::vector<ResultRow>& rows, const Moment& now)
{
    QString out;
    append_line(out, column_headers()
                         << QStringLiteral("status since") << QStringLiteral("times down")
                         << QStringLiteral("time down (s)"));
    const QString dash = no_value();
    for (const ResultRow& row : rows) {
        QStringList fields;
        for (const QString& cell : row.cells)
            fields << (cell == dash ? QString() : cell);
        const StatusHistory& history = row.history;
        fields << (history.has_result() ? iso_local(history.since().wall) : QString());
        fields << QString::number(history.times_down());
        fields << QString::number(
            std::chrono::duration_cast<std::chrono::seconds>(history.time_down(now.steady))
                .count());
        append_line(out, fields);
    }
    return out.toUtf8();
}
