#pragma once

#include <QObject>

class QWidget;

// While it lives, the user's clicks and keys meant for `window` or any widget in it are
// dropped, and the window does not close: a long task can let the window keep painting
// without letting it be used, as a modal dialog would (before one is on screen, or in place
// of one). Other windows, such as a dialog of the task, are not affected.
class InputBlock : public QObject {
    Q_OBJECT
public:
    explicit InputBlock(QWidget* window);
    ~InputBlock() override;

    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};
