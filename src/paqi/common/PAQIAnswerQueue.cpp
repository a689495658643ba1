/*
 * Stores each delivery and posts one main-loop turn for it, which runs the front entry.
 */
#include "paqi/common/PAQIAnswerQueue.h"

#include "platform/base/RunLoop.h"

void PAQIAnswerQueue::deliver(std::function<void()> delivery) {
    waiting_->push_back(std::move(delivery));
    std::weak_ptr<std::deque<std::function<void()>>> weak = waiting_;
    base::RunLoop::main().post([weak] {
        auto waiting = weak.lock();
        if (!waiting || waiting->empty())
            return;
        auto next = std::move(waiting->front());
        // Removed before the call, so a delivery may itself call clear.
        waiting->pop_front();
        next();
    });
}
