#pragma once

#include <QLabel>

// A one-line label that shortens its text in the middle to the width its layout gives it,
// rather than asking for room for all of it, so a long text never widens the window. The
// end of the text stays visible; text() stays whole.
class MiddleElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
