#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers every message box the window opens while it is alive: notes its icon, title and
// text and presses its OK button. A box that no test expected is caught instead of hanging
// the test in the box's own event loop.
class BoxWatcher : public QObject {
public:
    struct Box {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        int buttons;
    };

    BoxWatcher()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen.append({box->icon(), box->windowTitle(), box->text(),
                         static_cast<int>(box->buttons().size())});
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        });
        timer_.start(10);
    }

    QList<Box> seen;

private:
    QTimer timer_;
};
