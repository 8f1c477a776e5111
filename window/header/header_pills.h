#pragma once

#include <QObject>

#include <chrono>
#include <optional>

class QBoxLayout;
class QLabel;
class QWidget;

// The two status pills of the header: the run state with the count of targets online, and
// the uptime. While monitoring runs they keep a width of their own, so that they hold still
// as the counts and the uptime grow, and their texts centred in it. A click on the RUNNING
// pill leads to the targets it does not count as online.
class HeaderPills : public QObject {
    Q_OBJECT
public:
    // Makes both pills in `card`, and places them side by side at the end of `row`.
    HeaderPills(QWidget* card, QBoxLayout* row);

    // Fixes their shape (round ends, the running width) from the fonts and paddings of the
    // style sheet: call once the pills are polished.
    void shape();

    void show_idle();
    void show_running(int online, int total, long long uptime_s);
    // While running, the state pill's tooltip: how long the last cycle over the list took
    // (none before the first ends) beside the interval chosen.
    void show_pace(std::optional<std::chrono::steady_clock::duration> last_cycle,
                   std::chrono::steady_clock::duration interval);

Q_SIGNALS:
    void state_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* state_;
    QLabel* uptime_;
    int state_running_width_ = 0;
    qsizetype state_running_digits_ = 0; // of the total the running width has room for
    int uptime_running_width_ = 0;
    bool running_ = false;
};
