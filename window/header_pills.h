#pragma once

class QBoxLayout;
class QLabel;
class QWidget;

// The two status pills of the header: the run state with the count of targets online, and
// the uptime. While monitoring runs they keep a width of their own, so that they hold still
// as the counts and the uptime grow.
class HeaderPills {
public:
    // Makes both pills in `card`, and places them side by side at the end of `row`.
    HeaderPills(QWidget* card, QBoxLayout* row);

    // Fixes their shape (round ends, the running width) from the fonts and paddings of the
    // style sheet: call once the pills are polished.
    void shape();

    void show_idle();
    void show_running(int online, int total, long long uptime_s);

    QLabel* state() const { return state_; }
    QLabel* uptime() const { return uptime_; }

private:
    QLabel* state_;
    QLabel* uptime_;
    int state_running_width_ = 0;
    int uptime_running_width_ = 0;
};
