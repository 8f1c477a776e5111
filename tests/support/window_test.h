#pragma once

// What the window tests share: reading the table and the log, filling a record with a run of
// probes, and a loopback service that takes connections.

#include "activity_log/log_pane.h"
#include "latency_chart/latency_chart.h"
#include "main_window.h"
#include "results_table/results_table.h"
#include "support/chart_reading.h"
#include "support/window_parts.h"
#include "table_order/table_columns.h"
#include "target_stats.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <limits>

// Stands for a failed probe in a list of latencies.
inline constexpr double failed_probe = std::numeric_limits<double>::quiet_NaN();

// Records `probes` into `target`, oldest first: each latency as a success, each
// `failed_probe` as a failure with `reason_word`.
inline void record_probes(TargetStats& target, const QList<double>& probes,
                          const char* reason_word = reason::refused)
{
    for (const double ms : probes)
        target.record(std::isnan(ms) ? ProbeResult{false, std::nullopt, reason_word}
                                     : ProbeResult{true, ms, reason::ok});
}

inline QString cell_text(const MainWindow& w, int row, Column column)
{
    return results_table(w)->item(row, col(column))->text();
}

// The Target column, top to bottom.
inline QStringList first_column(const MainWindow& w)
{
    QStringList out;
    for (int row = 0; row < results_table(w)->rowCount(); ++row)
        out << cell_text(w, row, Column::target);
    return out;
}

// Every line of the log pane as shown, a line's pill text before it.
inline QStringList log_texts(const MainWindow& w)
{
    QStringList out;
    for (QTextBlock b = activity_log(w)->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The newest `count` lines of the log pane as shown, oldest first.
inline QStringList last_log_lines(const MainWindow& w, int count)
{
    QStringList out;
    for (QTextBlock b = activity_log(w)->document()->lastBlock(); b.isValid() && out.size() < count;
         b = b.previous())
        out.prepend(b.text());
    return out;
}

inline QString last_log_line(const MainWindow& w)
{
    return activity_log(w)->document()->lastBlock().text();
}

// A service on loopback that accepts every connection and closes it at once, as a probe's
// target that is up.
class AcceptingListener : public QTcpServer {
public:
    AcceptingListener()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                s->close();
                s->deleteLater();
            }
        });
        listen(QHostAddress::LocalHost);
    }
    int port() const { return serverPort(); }
};
