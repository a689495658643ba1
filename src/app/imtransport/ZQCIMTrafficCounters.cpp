/*
 * Keeps three running totals in the user defaults, one key for each. Adding, reading and taking
 * all hold the same process-wide mutex for their whole read and write.
 */
#include "app/imtransport/ZQCIMTrafficCounters.h"

#include "platform/base/UserDefaults.h"

#include <mutex>

namespace {

std::mutex& countersMutex() {
    // A local static is built on first use, and the language makes that safe across threads.
    static std::mutex mutex;
    return mutex;
}

const char* keyOf(ZQCIMTrafficCounters::Counter counter) {
    switch (counter) {
    case ZQCIMTrafficCounters::Counter::PushTimes:
        return ZQCIMTrafficCounters::kPushTimesKey;
    case ZQCIMTrafficCounters::Counter::UploadBytes:
        return ZQCIMTrafficCounters::kUploadBytesKey;
    case ZQCIMTrafficCounters::Counter::DownloadBytes:
        return ZQCIMTrafficCounters::kDownloadBytesKey;
    }
    return ZQCIMTrafficCounters::kPushTimesKey;
}

// The caller must already hold the mutex. It is not recursive, so take() uses this helper instead
// of read(), which would lock it a second time.
ZQCIMTrafficCounters::Counts readLocked() {
    auto& defaults = base::UserDefaults::standard();
    return {defaults.integer(ZQCIMTrafficCounters::kPushTimesKey),
            defaults.integer(ZQCIMTrafficCounters::kUploadBytesKey),
            defaults.integer(ZQCIMTrafficCounters::kDownloadBytesKey)};
}

} // namespace

void ZQCIMTrafficCounters::add(Counter counter, int64_t amount) {
    std::lock_guard lock(countersMutex());
    auto& defaults = base::UserDefaults::standard();
    // Read, sum and write stay under one lock: with 100 stored, two threads adding 20 and 5 end at
    // 125.
    const char* key = keyOf(counter);
    (void)defaults.setObject(key, base::Value(defaults.integer(key) + amount));
}

ZQCIMTrafficCounters::Counts ZQCIMTrafficCounters::read() {
    std::lock_guard lock(countersMutex());
    return readLocked();
}

ZQCIMTrafficCounters::Counts ZQCIMTrafficCounters::take() {
    std::lock_guard lock(countersMutex());
    // Copied before the keys are zeroed. An add that waited for the lock then counts from 0 and
    // belongs to the next take.
    const Counts counts = readLocked();
    auto& defaults = base::UserDefaults::standard();
    for (const char* key : {kPushTimesKey, kUploadBytesKey, kDownloadBytesKey})
        (void)defaults.setObject(key, base::Value(int64_t{0}));
    return counts;
}
