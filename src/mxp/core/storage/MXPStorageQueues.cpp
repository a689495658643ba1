#include "mxp/core/storage/MXPStorageQueues.h"

namespace {

// Marks the disk queue so work can tell it is running there, however deeply
// nested in other queues' sync calls.
const char kDiskQueueMark = 0;

} // namespace

// Both queues live until the process ends and are never torn down at exit,
// where a write still under way would otherwise run on a destroyed queue.
const std::shared_ptr<base::DispatchQueue>& MXPStorageQueues::diskQueue() {
    static const auto* queue = [] {
        auto created = base::DispatchQueue::createSerial(kDiskQueueLabel);
        created->setSpecificPointer(&kDiskQueueMark, created.get());
        return new std::shared_ptr<base::DispatchQueue>(std::move(created));
    }();
    return *queue;
}

const std::shared_ptr<base::DispatchQueue>& MXPStorageQueues::asyncQueue() {
    static const auto* queue =
        new std::shared_ptr<base::DispatchQueue>(base::DispatchQueue::createSerial(kAsyncQueueLabel));
    return *queue;
}

bool MXPStorageQueues::isOnDiskQueue() {
    return base::DispatchQueue::getSpecificPointer(&kDiskQueueMark) == diskQueue().get();
}
