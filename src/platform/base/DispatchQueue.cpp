#include "platform/base/DispatchQueue.h"

#include "platform/base/Clock.h"
#include "platform/base/DelayedDispatch.h"
#include "platform/base/ManualDispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ThreadPool.h"

#include <array>
#include <cassert>
#include <optional>

namespace base {

namespace {

class RunningScope;

// The innermost scope of the queues whose work is running on this thread. A
// plain pointer, so it stays usable while exit() destroys the thread's other
// thread-locals.
thread_local RunningScope* innermostScope = nullptr;

// Marks `queue`'s work as running on this thread; the scopes on the stack
// chain outwards.
class RunningScope {
public:
    explicit RunningScope(DispatchQueue* queue) : queue_(queue), outer_(innermostScope) { innermostScope = this; }
    ~RunningScope() { innermostScope = outer_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

    DispatchQueue* queue() const { return queue_; }
    const RunningScope* outer() const { return outer_; }

private:
    DispatchQueue* const queue_;
    RunningScope* const outer_;
};

int poolPriority(DispatchQueue::Priority priority) {
    switch (priority) {
    case DispatchQueue::Priority::High:
        return 3;
    case DispatchQueue::Priority::Default:
        return 2;
    case DispatchQueue::Priority::Low:
        return 1;
    case DispatchQueue::Priority::Background:
        return 0;
    }
    return 2;
}

} // namespace

DispatchQueue::DispatchQueue(Kind kind, std::string label, int priority)
    : kind_(kind), label_(std::move(label)), priority_(priority) {
}

// The shared queues are never destroyed: work that runs while exit()
// destroys statics may still submit to them.
std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    static const auto* queue = new std::shared_ptr<DispatchQueue>(
        new DispatchQueue(Kind::Main, "com.zequa.main-thread", poolPriority(Priority::Default)));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(Priority priority) {
    static const auto* queues = [] {
        auto* queues = new std::array<std::shared_ptr<DispatchQueue>, 4>;
        const std::pair<Priority, const char*> kQueues[] = {{Priority::High, "com.zequa.global.high"},
                                                            {Priority::Default, "com.zequa.global.default"},
                                                            {Priority::Low, "com.zequa.global.low"},
                                                            {Priority::Background, "com.zequa.global.background"}};
        for (auto& [level, label] : kQueues)
            (*queues)[static_cast<size_t>(level)] =
                std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Concurrent, label, poolPriority(level)));
        return queues;
    }();
    return (*queues)[static_cast<size_t>(priority)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(std::string label) {
    return std::shared_ptr<DispatchQueue>(
        new DispatchQueue(Kind::Serial, std::move(label), poolPriority(Priority::Default)));
}

std::shared_ptr<DispatchQueue> DispatchQueue::createConcurrent(std::string label) {
    return std::shared_ptr<DispatchQueue>(
        new DispatchQueue(Kind::Concurrent, std::move(label), poolPriority(Priority::Default)));
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
    if (innermostScope)
        return sharedFrom(*innermostScope->queue());
    return RunLoop::isMainThread() ? main() : nullptr;
}

bool DispatchQueue::isCurrent() const {
    return current().get() == this;
}

bool DispatchQueue::isHeldByCurrentThread() const {
    if (kind_ == Kind::Main)
        return RunLoop::isMainThread();
    for (const auto* scope = innermostScope; scope; scope = scope->outer()) {
        if (scope->queue() == this)
            return true;
    }
    return false;
}

void DispatchQueue::async(Function function) {
    if (kind_ == Kind::Main) {
        RunLoop::main().dispatch(std::move(function));
        return;
    }
    auto self = sharedFrom(*this);
    if (ManualDispatch::shared().isEnabled()) {
        ManualDispatch::shared().enqueue(this,
                                         [self, function = std::move(function)] { self->runItem(function, true); });
        return;
    }
    if (kind_ == Kind::Concurrent) {
        ThreadPool::shared().submit(priority_,
                                    [self, function = std::move(function)] { self->runItem(function, true); });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(function)});
        if (std::exchange(running_, true))
            return;
    }
    submitDrain();
}

void DispatchQueue::sync(Function function) {
    if (isHeldByCurrentThread() && isSerial()) {
        assert(!"sync onto a queue this thread is already running on");
        runItem(function, false);
        return;
    }
    switch (kind_) {
    case Kind::Main:
        // Once the main loop has ended the work is dropped: nothing would
        // run it.
        (void)RunLoop::main().dispatchSync(std::move(function));
        return;
    case Kind::Concurrent:
        runItem(function, false);
        return;
    case Kind::Serial:
        syncSerial(std::move(function));
        return;
    }
}

void DispatchQueue::after(double delay, Function function) {
    if (kind_ == Kind::Main) {
        RunLoop::main().performAfter(delay, std::move(function), RunLoopMode::Common);
        return;
    }
    DelayedDispatch::shared().schedule(
        Clock::current().uptime() + delay,
        [self = sharedFrom(*this), function = std::move(function)]() mutable { self->async(std::move(function)); });
}

void DispatchQueue::setSpecific(const void* key, Value value) {
    std::lock_guard lock(mutex_);
    if (value)
        specifics_[key] = std::move(value);
    else
        specifics_.erase(key);
}

void DispatchQueue::setSpecificPointer(const void* key, void* pointer) {
    std::lock_guard lock(mutex_);
    if (pointer)
        specificPointers_[key] = pointer;
    else
        specificPointers_.erase(key);
}

Value DispatchQueue::specific(const void* key) const {
    std::lock_guard lock(mutex_);
    auto it = specifics_.find(key);
    return it == specifics_.end() ? Value() : it->second;
}

void* DispatchQueue::specificPointer(const void* key) const {
    std::lock_guard lock(mutex_);
    auto it = specificPointers_.find(key);
    return it == specificPointers_.end() ? nullptr : it->second;
}

Value DispatchQueue::getSpecific(const void* key) {
    auto queue = current();
    return queue ? queue->specific(key) : Value();
}

void* DispatchQueue::getSpecificPointer(const void* key) {
    auto queue = current();
    return queue ? queue->specificPointer(key) : nullptr;
}

void DispatchQueue::setManualForTesting(bool manual) {
    ManualDispatch::shared().setEnabled(manual);
}

bool DispatchQueue::isManualForTesting() {
    return ManualDispatch::shared().isEnabled();
}

bool DispatchQueue::drainAllForTesting() {
    return ManualDispatch::shared().drainAll();
}

void DispatchQueue::runItem(const Function& function, bool asWorker) {
    RunningScope running(this);
    std::optional<RunLoop::ScopedCurrent> workerLoop;
    if (asWorker && ManualDispatch::shared().isEnabled())
        workerLoop.emplace(ManualDispatch::shared().workerLoop());
    function();
}

void DispatchQueue::submitDrain() {
    ThreadPool::shared().submit(priority_, [self = sharedFrom(*this)] { self->drainSerial(); });
}

// Runs the serial queue's items until it is empty or a sync() caller's turn
// comes up; that caller then owns the queue and passes it on when done.
void DispatchQueue::drainSerial() {
    for (;;) {
        SerialItem item;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                running_ = false;
                return;
            }
            item = std::move(pending_.front());
            pending_.pop_front();
            if (item.turn) {
                *item.turn = true;
                turnGiven_.notify_all();
                return;
            }
        }
        runItem(item.function, true);
    }
}

void DispatchQueue::syncSerial(Function function) {
    if (ManualDispatch::shared().isEnabled()) {
        // What the queue already holds runs first, as it would on a worker.
        for (auto& earlier : ManualDispatch::shared().take(this))
            earlier();
        runItem(function, false);
        return;
    }
    {
        std::unique_lock lock(mutex_);
        // Once the pool has ended nothing hands the queue on: the work runs
        // at once rather than wait for ever.
        if (std::exchange(running_, true) && !ThreadPool::shared().hasFinished()) {
            bool turn = false;
            pending_.push_back({nullptr, &turn});
            ThreadPool::BlockingScope blocking;
            turnGiven_.wait(lock, [&] { return turn; });
        }
    }
    runItem(function, false);
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            running_ = false;
            return;
        }
    }
    submitDrain();
}

} // namespace base
