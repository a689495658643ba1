#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace base {

// Base of the process-wide singletons:
//
//   class ExampleService : public base::Singleton<ExampleService> {
//       friend class base::Singleton<ExampleService>;
//       ExampleService() = default;
//   };
//
// sharedInstance() makes the instance on first use, thread-safe; the
// constructor runs under the singleton's lock, so it must not ask for its own
// instance. The instance is never torn down at exit, where objects being
// destroyed may still reach it, and holding or dropping references to it does
// not destroy it. resetForTesting() drops it, so the next caller makes a fresh
// one; tests call it while nothing else uses the singleton.
//
// A class that has to finish setting itself up once a shared_ptr owns it (to
// hand out weak_from_this()) declares its own private
// `static std::shared_ptr<T> makeSharedInstance()`. A class whose accessor
// has another name inherits privately, forwards to sharedInstance() and
// brings in resetForTesting() with a using-declaration.
template <class T> class Singleton {
public:
    static const std::shared_ptr<T>& sharedInstance() {
        Slot& slot = Singleton::slot();
        if (!slot.made.load(std::memory_order_acquire)) {
            std::lock_guard lock(slot.mutex);
            if (!slot.instance) {
                slot.instance = T::makeSharedInstance();
                slot.made.store(true, std::memory_order_release);
            }
        }
        return slot.instance;
    }

    static void resetForTesting() {
        std::shared_ptr<T> dropped;
        Slot& slot = Singleton::slot();
        std::lock_guard lock(slot.mutex);
        slot.made.store(false, std::memory_order_relaxed);
        dropped.swap(slot.instance);
        // `dropped` goes after the lock: its destructor may reach this
        // singleton again.
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

    static std::shared_ptr<T> makeSharedInstance() { return std::shared_ptr<T>(new T); }

private:
    struct Slot {
        std::mutex mutex;
        std::atomic<bool> made{false};
        std::shared_ptr<T> instance;
    };

    static Slot& slot() {
        static auto* slot = new Slot;
        return *slot;
    }
};

} // namespace base
