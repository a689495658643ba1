/*
 * Sorts database tasks into one queue per priority and gives them to the runner one by one. A task
 * enters through inQueue(), is chosen by pickUpTaskToExecute() and returns through
 * onTaskFinished(), which posts its result and picks the next, so the queues drain without further
 * calls. currentTask_ holds back a second hand-over, while running_ records which tasks still owe
 * a result, even after a database switch has cleared currentTask_.
 */
#include "app/database/ZQCDBManager.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/NotificationCenter.h"

#include <algorithm>

std::shared_ptr<ZQCDBManager> ZQCDBManager::create() {
    // make_shared cannot reach the protected constructor.
    return std::shared_ptr<ZQCDBManager>(new ZQCDBManager());
}

void ZQCDBManager::executeTask(std::shared_ptr<ZQCDBTaskConfig> config, uint64_t priority, std::weak_ptr<void> delegate,
                               std::shared_ptr<base::Dictionary> userInfo, HandleBlock handleBlock) {
    if (!config || !config->hasTable()) {
        MXP_WARNING(1, "传入的表名为空！");
        return;
    }
    auto task = ZQCDBTask::dbTaskWithConfig(std::move(config), std::move(delegate), std::move(userInfo));
    task->handleBlock = std::move(handleBlock);
    inQueue(std::move(task), priority);
}

void ZQCDBManager::batchExecute(const std::optional<std::vector<std::shared_ptr<ZQCDBTaskConfig>>>& configs,
                                std::weak_ptr<void> delegate, uint64_t priority,
                                std::shared_ptr<base::Dictionary> userInfo, bool mergeResult, HandleBlock handleBlock) {
    if (!configs) {
        MXP_WARNING(1, "[DBScheduler] input value is wrong");
        return;
    }
    auto batch = std::make_shared<ZQCDBBatchTask>();
    batch->delegate = std::move(delegate);
    batch->userInfo = std::move(userInfo);
    batch->mergeResult = mergeResult;
    batch->handleBlock = std::move(handleBlock);
    for (const auto& config : *configs) {
        if (!config) {
            MXP_WARNING(1, "[DBScheduler]input value is not kind of ZQCDBTaskConfig: %@", "(null)");
            continue;
        }
        if (!config->hasTable()) {
            MXP_WARNING(1, "[DBScheduler]batch parameter is wrong: %@ ", config->tableName.value_or("(no table)"));
            continue;
        }
        // The parts carry no delegate or user info, because the batch is queued, finished and
        // reported as one task.
        batch->batchTaskes.push_back(ZQCDBTask::dbTaskWithConfig(config, {}, nullptr));
    }
    // An empty list and a list without one usable entry both stop here; nothing is queued, so no
    // notification follows.
    if (batch->batchTaskes.empty()) {
        MXP_WARNING(1, "[DBScheduler] batch tasks is nil %@", std::to_string(configs->size()) + " configurations");
        return;
    }
    inQueue(std::move(batch), priority);
}

void ZQCDBManager::inQueue(std::shared_ptr<ZQCDBAbstractTask> task, uint64_t priority) {
    if (!task || priority >= kPriorities) {
        MXP_WARNING(1, "[DBScheduler] in queue failed. queue:%@ \n task:%@", std::to_string(priority),
                    task ? "task" : "(null)");
        return;
    }
    task->priority = priority;
    dbOperationQueue_[priority].push_back(std::move(task));
    pickUpTaskToExecute();
}

void ZQCDBManager::pickUpTaskToExecute() {
    if (currentTask_)
        return;
    // Starts at priority 0 each time and takes the oldest task of the first queue that has one, so
    // a task of priority 3 waits as long as more urgent ones keep arriving.
    for (auto& queue : dbOperationQueue_) {
        if (queue.empty())
            continue;
        currentTask_ = queue.front();
        std::erase(queue, currentTask_);
        break;
    }
    if (!currentTask_)
        return;
    running_.insert(currentTask_.get());
    // The completion holds the manager weakly: if the manager is gone by then, the result is
    // dropped.
    asynDB_->executeTask(currentTask_, [weak = base::weakFrom(*this)](std::shared_ptr<ZQCDBAbstractTask> task,
                                                                      std::shared_ptr<ZQCDBTaskResult> result, int) {
        if (auto self = weak.lock())
            self->onTaskFinished(task, std::move(result));
    });
}

void ZQCDBManager::onTaskFinished(const std::shared_ptr<ZQCDBAbstractTask>& task,
                                  std::shared_ptr<ZQCDBTaskResult> result) {
    bool handedOver = running_.erase(task.get()) > 0;
    if (task == currentTask_) {
        // The parameter must not be a reference to currentTask_ itself, since this reset would
        // empty it before *task is read below. Clearing it ahead of the notification also leaves
        // the manager free for a task that an observer queues meanwhile.
        currentTask_.reset();
    } else {
        // A task that ran across a database switch: the task picked since
        // then stays current, and this one still reports its result.
        MXP_WARNING(1, "[DBScheduler] execute task is not current task");
    }
    if (handedOver)
        notifyDelegateWithTask(*task, std::move(result));
    pickUpTaskToExecute();
}

void ZQCDBManager::notifyDelegateWithTask(const ZQCDBAbstractTask& task, std::shared_ptr<ZQCDBTaskResult> result) {
    auto context = std::make_shared<ZQCDBTaskResultContext>();
    context->taskResult = std::move(result);
    context->delegate = task.delegate;
    context->userInfo = task.userInfo;
    context->handleBlock = task.handleBlock;
    base::NotificationCenter::defaultCenter().post(kZQCDBTaskDidFinisheNotification, context);
}

void ZQCDBManager::setNewDBInstance(const std::shared_ptr<ZQCBaseDB>& db) {
    auto taskDB = std::dynamic_pointer_cast<ZQCTaskDB>(db);
    // A database of another type is refused, whereas null goes on and leaves the runner without
    // one.
    if (db && !taskDB)
        return;
    if (taskDB && asynDB_->dbInstanceBasePath() == taskDB->databasePath())
        return;
    // The order matters: executeAllTask() runs whatever is still queued, so unwanted tasks must go
    // first, and the new database comes last so that the rest reaches the old one. Dropped tasks
    // post no notification.
    cleanAllLowPriorityTask();
    cleanAllQueryTask();
    executeAllTask();
    asynDB_->setDBInstance(std::move(taskDB));
}

void ZQCDBManager::cleanAllLowPriorityTask() {
    dbOperationQueue_[kPriorities - 1].clear();
}

void ZQCDBManager::cleanAllQueryTask() {
    for (auto& queue : dbOperationQueue_) {
        std::erase_if(queue, [](const std::shared_ptr<ZQCDBAbstractTask>& task) {
            auto single = std::dynamic_pointer_cast<ZQCDBTask>(task);
            // A batch fails the cast and stays queued even if it holds queries, as it may hold
            // writes too.
            return single && single->dbConfig && single->dbConfig->taskType == ZQCDBTaskConfig::Query;
        });
    }
}

void ZQCDBManager::executeAllTask() {
    auto flush = std::make_shared<ZQCDBBatchTask>();
    for (auto& queue : dbOperationQueue_) {
        // Joined from priority 0 upwards, which keeps both priority and arrival order within the
        // flush.
        flush->batchTaskes.insert(flush->batchTaskes.end(), queue.begin(), queue.end());
        queue.clear();
    }
    // Lets go of the pointer only. A task already with the runner stays in running_, so its result
    // is still posted when it comes back.
    currentTask_.reset();
    if (!flush->batchTaskes.empty())
        asynDB_->syncExecuteTask(flush);
    // Needed even when nothing was queued, for writes of tasks that finished earlier.
    asynDB_->sync();
}
