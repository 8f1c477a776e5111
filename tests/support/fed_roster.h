#pragma once

// A roster fed as probes and the window's drawings feed it: targets named "host:port", each
// with the results it answered.

#include "roster/roster.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// One target and what it answered: latencies (double) and reason words (text), oldest first.
struct Fed {
    QString target; // "host:port"
    QList<QVariant> results;
};

inline QVariant ms(double value)
{
    return value;
}

inline QVariant failed(const char* word = "REFUSED")
{
    return QString::fromLatin1(word);
}

// Records `result` (a latency, or a failure with the reason word given) into `target`.
inline void record_fed(TargetStats& target, const QVariant& result)
{
    if (result.typeId() == QMetaType::Double)
        target.record({true, result.toDouble(), reason::ok});
    else
        target.record({false, std::nullopt, result.toString().toStdString()});
}

// Appends `fed` to `roster` in one batch, records their results and draws them all.
inline void feed(Roster& roster, const QList<Fed>& fed)
{
    std::vector<Roster::Newcomer> newcomers;
    for (const Fed& f : fed) {
        const qsizetype colon = f.target.lastIndexOf(u':');
        newcomers.push_back(
            {{f.target.left(colon).toStdString(), f.target.mid(colon + 1).toInt()}, std::nullopt});
    }
    const int first = roster.size();
    roster.append(newcomers);
    std::vector<int> drawn;
    for (int i = 0; i < static_cast<int>(fed.size()); ++i) {
        for (const QVariant& result : fed[i].results)
            record_fed(*roster.records()[static_cast<std::size_t>(first + i)], result);
        drawn.push_back(first + i);
    }
    roster.draw_results(drawn);
}

// A drawing of `results` results for targets picked at random from `seed`: one in
// `fail_one_in` a failure, the others latencies in half milliseconds up to 20, so that equal
// values meet often.
inline void draw_random(Roster& roster, std::uint32_t& seed, int results, std::uint32_t fail_one_in)
{
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<int> changed;
    for (int i = 0; i < results; ++i) {
        const int position = static_cast<int>(next() % static_cast<std::uint32_t>(roster.size()));
        record_fed(*roster.records()[static_cast<std::size_t>(position)],
                   next() % fail_one_in == 0 ? failed() : ms((next() % 40) / 2.0));
        changed.push_back(position);
    }
    roster.draw_results(changed);
}
