#pragma once

#include "app/database/ZQCTaskDB.h"

#include <functional>
#include <memory>
#include <mutex>

namespace base {
class DispatchQueue;
}

// Runs database tasks on a private serial queue against the attached
// database; completions come back on the main queue.
class ZQCAsynDB {
public:
    enum Code { Ran = 0, NoDatabase = 1, InvalidTask = 2 };
    using Completion =
        std::function<void(std::shared_ptr<ZQCDBAbstractTask>, std::shared_ptr<ZQCDBTaskResult>, int code)>;

    ZQCAsynDB();
    ~ZQCAsynDB();
    ZQCAsynDB(const ZQCAsynDB&) = delete;
    ZQCAsynDB& operator=(const ZQCAsynDB&) = delete;

    // A task runs against the database attached when it is handed over, even
    // if another is attached before it runs.
    void executeTask(std::shared_ptr<ZQCDBAbstractTask> task, Completion completion);
    // Runs the task and waits; the result is dropped.
    void syncExecuteTask(const std::shared_ptr<ZQCDBAbstractTask>& task);
    // The attached database, or nothing: commits the previous one after what
    // is already queued, then attaches and creates the fixed tables.
    void setDBInstance(std::shared_ptr<ZQCTaskDB> db);
    // Commits the attached database on the queue and waits.
    void sync();
    std::optional<std::filesystem::path> dbInstanceBasePath() const;
    std::shared_ptr<ZQCTaskDB> db() const;
    const std::shared_ptr<base::DispatchQueue>& queue() const { return queue_; }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<ZQCTaskDB> db_;
    std::shared_ptr<base::DispatchQueue> queue_;
};
