#pragma once

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

// Log lines waiting to be shown, oldest first, in a fixed number of slots: once full, each new
// line pushes out the oldest. Takes no memory beyond its slots and the lines themselves.
class LineRing {
public:
    explicit LineRing(std::size_t capacity) : slots_(capacity) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Appends `line`. When full, drops the oldest line into `gone` (to be freed where the
    // caller chooses) and returns true.
    bool push(QString line, QString& gone)
    {
        if (count_ == slots_.size()) {
            gone = std::exchange(slots_[first_], std::move(line));
            first_ = (first_ + 1) % slots_.size();
            return true;
        }
        slots_[(first_ + count_) % slots_.size()] = std::move(line);
        ++count_;
        return false;
    }

    // Removes and gives back the oldest line. Not empty.
    QString pop()
    {
        QString line = std::move(slots_[first_]);
        first_ = (first_ + 1) % slots_.size();
        --count_;
        return line;
    }

private:
    std::vector<QString> slots_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
