#pragma once

#include <QLineEdit>

// The host field of the controls row. It asks for room to show its whole placeholder, and
// gives it up, down to a short name, only when the window is too narrow for it. It shares the
// row's spare width with a stretch, and a layout gives stretching items no more than their
// minimum before sharing, so the field sets its minimum to the room the window leaves it. That
// minimum also holds the scrolled content at its width, so the room is judged from the scroll
// area's viewport, which follows the window, as well as from the row.
class HostField : public QLineEdit {
    Q_OBJECT
public:
    // `row` is the widget whose layout holds the field; it must already sit where it stays.
    explicit HostField(QWidget* row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The toolkit's hint is room for seventeen "x" plus the frame and margins around them.
    QSize with_text_width(int text_width) const;
    void take_room();

    QWidget* row_;
    QWidget* content_ = nullptr; // what the scroll area scrolls, when there is one
};
