#pragma once

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"

#include <functional>

// The chat side's synchronous hop to the main queue. Code already running on
// the main loop's thread runs the work directly instead of waiting on itself;
// while that thread stands in for a background queue (a test draining queued
// work), the main queue's own sync sees the thread and runs it directly too.
namespace ZQCIMMainHop {

inline void runSync(const std::function<void()>& work) {
    if (base::RunLoop::isMainThread()) {
        work();
        return;
    }
    base::DispatchQueue::main()->sync(work);
}

} // namespace ZQCIMMainHop
