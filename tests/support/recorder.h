#pragma once

#include "signals.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVector>

// Everything a Signals bridge sends, in one ordered list, recorded on this (the test's) thread:
// the connections are queued from the worker's, so the list needs no lock. (QSignalSpy would
// record on the emitting thread, unguarded.)
class Recorder : public QObject {
public:
    struct Event {
        bool is_log = false;
        QString line; // for log
        int idx = -1; // for updated
        double at_s = 0.0;
    };

    explicit Recorder(Signals& signals)
    {
        clock_.start();
        connect(&signals, &Signals::log, this, [this](const QString& line) {
            events.push_back({true, line, -1, now_s()});
        });
        connect(&signals, &Signals::updated, this, [this](int idx) {
            events.push_back({false, {}, idx, now_s()});
        });
    }

    double now_s() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

    QVector<Event> events;

private:
    QElapsedTimer clock_;
};
