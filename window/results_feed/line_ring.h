#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Log lines waiting to be shown, oldest first, in a fixed number of slots: once full, each new
// line pushes out the oldest. Takes no memory beyond its slots and the lines in them.
class LineRing {
public:
    explicit LineRing(std::size_t capacity) : slots_(capacity) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Appends `line`. Whatever its slot held before (a line pushed out, or one skipped and
    // left there) goes to `gone`, to be freed where the caller chooses. Returns true when a
    // waiting line was pushed out.
    bool push(QString line, QString& gone)
    {
        const bool full = count_ == slots_.size();
        QString& slot = slots_[(first_ + count_) % slots_.size()];
        gone = std::exchange(slot, std::move(line));
        if (full)
            first_ = (first_ + 1) % slots_.size();
        else
            ++count_;
        return full;
    }

    // Removes and gives back the oldest line. Not empty.
    QString pop()
    {
        QString line = std::move(slots_[first_]);
        first_ = (first_ + 1) % slots_.size();
        --count_;
        return line;
    }

    // Removes the `count` oldest lines without freeing them here: each is freed when a push
    // reuses its slot.
    void skip(std::size_t count)
    {
        count = std::min(count, count_);
        first_ = (first_ + count) % slots_.size();
        count_ -= count;
    }

private:
    std::vector<QString> slots_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
