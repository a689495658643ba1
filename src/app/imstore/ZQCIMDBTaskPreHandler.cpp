/*
 * Trims a group's message table as part of the write that fills it. The manager maps a task to a
 * type, looks up the one cached handler of that type and runs it if it accepts the task. The group
 * handler remembers an estimated row count between tasks, so it needs a real count just for a
 * group it has no estimate for and once the estimate passes the limit.
 */
#include "app/imstore/ZQCIMDBTaskPreHandler.h"

#include "app/database/ZQCDBTask.h"
#include "app/imstore/ZQCIMDB.h"

namespace {

bool isGroupTask(const ZQCDBTaskConfig& config) {
    return config.dynamicTableID && config.dynamicTableType == "group";
}

} // namespace

bool ZQCIMDBTaskGroupMsgPreHandler::canHandleTask(const ZQCDBTask& task) const {
    const auto& config = task.dbConfig;
    return config && isGroupTask(*config) &&
           (config->taskType == ZQCDBTaskConfig::InsertOrUpdate || config->taskType == ZQCDBTaskConfig::Insert);
}

// Call this after canHandleTask() has accepted the task: dbConfig and dynamicTableID are
// dereferenced without a check.
void ZQCIMDBTaskGroupMsgPreHandler::handleDBTask(const ZQCDBTask& task, ZQCIMDB& db) {
    const std::string& groupId = *task.dbConfig->dynamicTableID;
    auto table = db.dynamicTableNameWithType("group", groupId);
    if (!table)
        return;
    auto estimate = msgCountDict_.find(groupId);
    int64_t count = estimate == msgCountDict_.end() ? -1 : estimate->second;
    // Updates raise the estimate too, so it can run ahead of the table; past the limit it is
    // confirmed by a real count before rows are deleted.
    if (count < 0 || count > kTrimAbove)
        count = db.getCountInTable(*table, base::Dictionary());
    if (count > kTrimAbove) {
        // LIMIT 1000, 1 skips the 1,000 highest ids and reads the 1,001st; deleting what lies
        // below it leaves 1,001 rows.
        auto cut = db.firstValueOf("SELECT msgid FROM \"" + *table + "\" ORDER BY msgid DESC LIMIT " +
                                   std::to_string(kKeep - 1) + ", 1");
        if (cut) {
            auto condition = base::Dictionary::create();
            condition->set("msgid<", *cut);
            db.delRowInTable(*table, *condition);
        }
    }
    // After a trim this still stores the count from before it: 1501 becomes 1502, which is past
    // the limit, so the next write counts afresh.
    msgCountDict_[groupId] = count + 1;
}

std::shared_ptr<ZQCIMDBTaskBasePreHandler> ZQCIMDBTaskPreHandlerFactory::taskPreHandlerWithType(uint64_t type) {
    if (type == GroupMsg)
        return std::make_shared<ZQCIMDBTaskGroupMsgPreHandler>();
    return nullptr;
}

ZQCIMDBTaskPreHandlerManager& ZQCIMDBTaskPreHandlerManager::sharedInstance() {
    static ZQCIMDBTaskPreHandlerManager manager;
    return manager;
}

ZQCIMDBTaskPreHandlerManager::ZQCIMDBTaskPreHandlerManager() {
    // One instance is kept for the process because the row estimates live in it.
    handleCache_[ZQCIMDBTaskPreHandlerFactory::GroupMsg] =
        ZQCIMDBTaskPreHandlerFactory::taskPreHandlerWithType(ZQCIMDBTaskPreHandlerFactory::GroupMsg);
}

uint64_t ZQCIMDBTaskPreHandlerManager::typeWithTask(const ZQCDBTask& task) {
    return task.dbConfig && isGroupTask(*task.dbConfig) ? ZQCIMDBTaskPreHandlerFactory::GroupMsg
                                                        : ZQCIMDBTaskPreHandlerFactory::None;
}

std::shared_ptr<ZQCIMDBTaskBasePreHandler> ZQCIMDBTaskPreHandlerManager::handlerOfType(uint64_t type) const {
    auto found = handleCache_.find(type);
    return found == handleCache_.end() ? nullptr : found->second;
}

void ZQCIMDBTaskPreHandlerManager::preHandleTask(const ZQCDBTask* task, ZQCIMDB* db) {
    if (!task || !db)
        return;
    // A group task that is no insert still maps to the handler and is turned away by
    // canHandleTask().
    auto handler = handlerOfType(typeWithTask(*task));
    if (handler && handler->canHandleTask(*task))
        handler->handleDBTask(*task, *db);
}

void ZQCIMDBTaskPreHandlerManager::resetForTesting() {
    if (auto group = std::dynamic_pointer_cast<ZQCIMDBTaskGroupMsgPreHandler>(
            handlerOfType(ZQCIMDBTaskPreHandlerFactory::GroupMsg)))
        group->resetForTesting();
}
