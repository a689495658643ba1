#pragma once

#include "app/database/ZQCAsynDB.h"

#include <array>
#include <deque>
#include <memory>
#include <set>

// Queues database tasks by priority (0 highest to 4) and runs one at a time
// through the runner; each outcome is posted on the main thread as
// kZQCDBTaskDidFinisheNotification with a ZQCDBTaskResultContext. Main thread
// only.
class ZQCDBManager : public base::SharedRoot {
public:
    static constexpr uint64_t kPriorities = 5;
    using HandleBlock = std::function<base::Value(const base::Value&)>;

    static std::shared_ptr<ZQCDBManager> create();
    virtual ~ZQCDBManager() = default;

    void executeTask(std::shared_ptr<ZQCDBTaskConfig> config, uint64_t priority, std::weak_ptr<void> delegate,
                     std::shared_ptr<base::Dictionary> userInfo, HandleBlock handleBlock = nullptr);
    void batchExecute(const std::optional<std::vector<std::shared_ptr<ZQCDBTaskConfig>>>& configs,
                      std::weak_ptr<void> delegate, uint64_t priority, std::shared_ptr<base::Dictionary> userInfo,
                      bool mergeResult, HandleBlock handleBlock = nullptr);
    // Another database, or none: drops queued priority-4 tasks and single
    // queries, runs what remains on the old database and commits it, then
    // attaches the new one. The same file changes nothing.
    void setNewDBInstance(const std::shared_ptr<ZQCBaseDB>& db);

    ZQCAsynDB& asynDB() { return *asynDB_; }
    std::shared_ptr<ZQCDBAbstractTask> currentTask() const { return currentTask_; }

protected:
    ZQCDBManager() = default;

private:
    void inQueue(std::shared_ptr<ZQCDBAbstractTask> task, uint64_t priority);
    void pickUpTaskToExecute();
    void onTaskFinished(const std::shared_ptr<ZQCDBAbstractTask>& task, std::shared_ptr<ZQCDBTaskResult> result);
    void notifyDelegateWithTask(const ZQCDBAbstractTask& task, std::shared_ptr<ZQCDBTaskResult> result);
    void executeAllTask();
    void cleanAllLowPriorityTask();
    void cleanAllQueryTask();

    std::unique_ptr<ZQCAsynDB> asynDB_ = std::make_unique<ZQCAsynDB>();
    std::array<std::deque<std::shared_ptr<ZQCDBAbstractTask>>, kPriorities> dbOperationQueue_;
    std::shared_ptr<ZQCDBAbstractTask> currentTask_;
    // Tasks handed to the runner whose completion has not come back.
    std::set<const ZQCDBAbstractTask*> running_;
};
