#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

// Answers that arrived from the network, each handed over on a later turn of
// the main loop in arrival order. Clearing drops those not handed over yet;
// a queue that is destroyed hands over nothing more.
class PAQIAnswerQueue {
public:
    PAQIAnswerQueue() : waiting_(std::make_shared<std::deque<std::function<void()>>>()) {}

    void deliver(std::function<void()> delivery);
    void clear() { waiting_->clear(); }
    size_t size() const { return waiting_->size(); }

private:
    std::shared_ptr<std::deque<std::function<void()>>> waiting_;
};
