#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;

// The bar at the table's edge that finds targets among many: a field that keeps the rows whose
// "host:port" holds its text, as it is typed, and "Down only", which keeps the OFFLINE ones. It
// says how many it shows. Hidden until asked for; Esc, anywhere in the window, clears it and
// puts it away.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent);

    // Shows the bar with the focus in its field; with `down_only`, ticks "Down only" too.
    void open(bool down_only = false);
    void clear_and_close();
    // "Showing 3 of 10,000 targets".
    void show_count(int shown, int total);

Q_SIGNALS:
    // The text and the check box, whenever either changes.
    void filter_changed(const QString& text, bool down_only);
    // The bar was put away (its filter cleared).
    void closed();

private:
    QLineEdit* in_find_;
    QCheckBox* down_only_;
    QLabel* count_;
};
