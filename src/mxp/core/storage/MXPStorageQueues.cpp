#include "mxp/core/storage/MXPStorageQueues.h"

// Both queues live until the process ends and are never torn down at exit,
// where a write still under way would otherwise run on a destroyed queue.
const std::shared_ptr<base::DispatchQueue>& MXPStorageQueues::diskQueue() {
    static const auto* queue =
        new std::shared_ptr<base::DispatchQueue>(base::DispatchQueue::createSerial(kDiskQueueLabel));
    return *queue;
}

const std::shared_ptr<base::DispatchQueue>& MXPStorageQueues::asyncQueue() {
    static const auto* queue =
        new std::shared_ptr<base::DispatchQueue>(base::DispatchQueue::createSerial(kAsyncQueueLabel));
    return *queue;
}

// Anywhere in this thread's stack of running queues, however deeply nested in
// other queues' sync calls.
bool MXPStorageQueues::isOnDiskQueue() {
    return diskQueue()->isHeldByCurrentThread();
}
