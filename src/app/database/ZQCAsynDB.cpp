/*
 * Tasks, commits and table creation run on one serial queue, while db_ is read and swapped under
 * mutex_ from whichever thread calls. Each call first takes its own shared pointer to the attached
 * database, so a swap in the meantime cannot destroy it.
 */
#include "app/database/ZQCAsynDB.h"

#include "platform/base/DispatchQueue.h"

ZQCAsynDB::ZQCAsynDB() : queue_(base::DispatchQueue::createSerial("com.zequa.dbscheduler")) {
}

ZQCAsynDB::~ZQCAsynDB() {
    setDBInstance(nullptr);
}

std::shared_ptr<ZQCTaskDB> ZQCAsynDB::db() const {
    std::lock_guard lock(mutex_);
    return db_;
}

std::optional<std::filesystem::path> ZQCAsynDB::dbInstanceBasePath() const {
    auto attached = db();
    if (!attached)
        return std::nullopt;
    return attached->databasePath();
}

void ZQCAsynDB::executeTask(std::shared_ptr<ZQCDBAbstractTask> task, Completion completion) {
    auto attached = db();
    bool valid = task && task->isValid();
    // With no database attached the code is NoDatabase, even when the task is invalid as well.
    if (!valid || !attached) {
        if (completion) {
            // Always through the main queue, so a caller that picks the next
            // task from its completion never recurses.
            base::DispatchQueue::main()->async(
                [task, completion, code = !attached ? NoDatabase : InvalidTask] { completion(task, nullptr, code); });
        }
        return;
    }
    queue_->async([attached, task, completion] {
        auto result = attached->executeTask(task);
        if (completion)
            base::DispatchQueue::main()->async([task, result, completion] { completion(task, result, Ran); });
    });
}

void ZQCAsynDB::syncExecuteTask(const std::shared_ptr<ZQCDBAbstractTask>& task) {
    auto attached = db();
    if (!task || !task->isValid() || !attached)
        return;
    // A task started from within the queue runs directly, because a serial queue that waits for
    // itself never gets on.
    if (queue_->isCurrent()) {
        attached->executeTask(task);
        return;
    }
    queue_->sync([&] { attached->executeTask(task); });
}

void ZQCAsynDB::sync() {
    auto attached = db();
    if (attached)
        queue_->sync([&] { attached->sync(); });
}

void ZQCAsynDB::setDBInstance(std::shared_ptr<ZQCTaskDB> newDB) {
    auto attached = db();
    if (attached == newDB)
        return;
    // The old database commits while it still has its queue, and lets go of the queue before db()
    // shows the new one.
    if (attached) {
        sync();
        attached->setRunOnQueue(nullptr);
    }
    {
        std::lock_guard lock(mutex_);
        db_ = newDB;
    }
    if (newDB) {
        newDB->setRunOnQueue(queue_);
        queue_->sync([&] { newDB->createDefaultTables(); });
    }
}
