#pragma once

#include "peer/Options.h"

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace peer {

// The newest records within a count and a byte budget: adding one drops the
// oldest until both hold again, but never the one just added. Not
// thread-safe; its owner locks.
template <typename T> class RecordRing {
public:
    explicit RecordRing(RecordLimits limits) : limits_(limits) {}

    // Takes effect from the next record on.
    void setLimits(RecordLimits limits) { limits_ = limits; }

    // `bytes` is what the record holds on to, as its owner counts it.
    void push(T record, size_t bytes) {
        entries_.push_back({std::move(record), bytes});
        bytes_ += bytes;
        ++pushed_;
        while (entries_.size() > 1 && (entries_.size() > limits_.maxCount || bytes_ > limits_.maxBytes)) {
            bytes_ -= entries_.front().bytes;
            entries_.pop_front();
        }
    }

    void clear() {
        entries_.clear();
        bytes_ = 0;
        pushed_ = 0;
    }

    // Oldest first.
    template <typename Predicate> std::vector<T> copyIf(Predicate keep) const {
        std::vector<T> out;
        for (const auto& entry : entries_) {
            if (keep(entry.record))
                out.push_back(entry.record);
        }
        return out;
    }

    template <typename Predicate> size_t countIf(Predicate match) const {
        size_t count = 0;
        for (const auto& entry : entries_)
            count += match(entry.record) ? 1 : 0;
        return count;
    }

    std::vector<T> copy() const {
        return copyIf([](const T&) { return true; });
    }

    size_t size() const { return entries_.size(); }
    // Every record added since the ring was made or cleared, dropped ones too.
    size_t pushedCount() const { return pushed_; }

private:
    struct Entry {
        T record;
        size_t bytes = 0;
    };

    RecordLimits limits_;
    std::deque<Entry> entries_;
    size_t bytes_ = 0;
    size_t pushed_ = 0;
};

} // namespace peer
