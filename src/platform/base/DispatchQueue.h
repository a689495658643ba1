#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace base {

// Queues of work: the main queue (on the main run loop, in every mode), four
// global concurrent queues by priority, and labelled serial or concurrent
// queues. Worker threads come from one shared pool; a serial queue runs one
// item at a time, in submission order.
//
// sync() runs the work on the calling thread: for a serial queue once the
// work submitted before it is done and while nothing else of the queue runs;
// for a concurrent queue at once. A sync() onto a serial queue the caller is
// already running on (directly or through nested sync calls), or onto the
// main queue from the main thread, would deadlock: it asserts in debug
// builds and runs the work inline otherwise. Callers that may already be on
// the queue check isHeldByCurrentThread() first. A sync() onto the main
// queue once the main loop has ended returns at once without running the
// work (RunLoop::dispatchSync says so to callers that must know).
//
// Once-only initialisation is std::call_once (or a function-local static).
//
// For tests, setManualForTesting(true) makes every queue but the main one
// collect its async work instead of running it; drainAllForTesting() (and
// the main loop's passes) then run it on the calling thread in submission
// order, with current(), isCurrent() and queue-specific values as on a
// worker, and RunLoop::current() answering a worker's loop that never runs.
class DispatchQueue final : public SharedRoot {
public:
    using Function = std::function<void()>;

    enum class Priority { High, Default, Low, Background };

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global(Priority priority = Priority::Default);
    static std::shared_ptr<DispatchQueue> createSerial(std::string label);
    static std::shared_ptr<DispatchQueue> createConcurrent(std::string label);
    // The queue whose work is running on this thread (the innermost for nested
    // sync calls); the main queue on the main thread; else nullptr.
    static std::shared_ptr<DispatchQueue> current();

    const std::string& label() const { return label_; }
    bool isSerial() const { return kind_ != Kind::Concurrent; }
    bool isCurrent() const;
    // Whether this thread runs the queue's work anywhere in its stack of
    // nested sync calls (isCurrent() answers only for the innermost).
    bool isHeldByCurrentThread() const;

    void async(Function function);
    void sync(Function function);
    // async() after `delay` seconds of Clock::current() time.
    void after(double delay, Function function);

    // Values attached to the queue under a key (any address that identifies
    // it). getSpecific reads the current queue's.
    void setSpecific(const void* key, Value value);
    void setSpecificPointer(const void* key, void* pointer);
    Value specific(const void* key) const;
    void* specificPointer(const void* key) const;
    static Value getSpecific(const void* key);
    static void* getSpecificPointer(const void* key);

    // Switching either way discards work collected so far.
    static void setManualForTesting(bool manual);
    static bool isManualForTesting();
    // Runs collected work until none is left. Returns whether any ran.
    static bool drainAllForTesting();

private:
    enum class Kind { Main, Serial, Concurrent };
    // A serial queue's pending work; an item with `turn` is a sync() caller
    // waiting to be handed the queue.
    struct SerialItem {
        Function function;
        bool* turn = nullptr;
    };

    DispatchQueue(Kind kind, std::string label, int priority);

    // Runs one item as this queue's work on the calling thread.
    void runItem(const Function& function, bool asWorker);
    void submitDrain();
    void drainSerial();
    void syncSerial(Function function);

    const Kind kind_;
    const std::string label_;
    const int priority_;

    mutable std::mutex mutex_;
    std::condition_variable turnGiven_;
    std::deque<SerialItem> pending_;
    bool running_ = false;
    std::unordered_map<const void*, Value> specifics_;
    std::unordered_map<const void*, void*> specificPointers_;
};

} // namespace base
