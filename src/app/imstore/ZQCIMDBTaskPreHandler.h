#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class ZQCDBTask;
class ZQCIMDB;

// Extra work on the IM database's own connection after a task's statement
// and before its commit.
class ZQCIMDBTaskBasePreHandler {
public:
    virtual ~ZQCIMDBTaskBasePreHandler() = default;
    virtual bool canHandleTask(const ZQCDBTask& /*task*/) const { return false; }
    virtual void handleDBTask(const ZQCDBTask& /*task*/, ZQCIMDB& /*db*/) {}
};

// Keeps each group's message table to its newest messages: past 1,500 rows
// a write trims it to the 1,001 with the highest msgid.
class ZQCIMDBTaskGroupMsgPreHandler final : public ZQCIMDBTaskBasePreHandler {
public:
    static constexpr int64_t kTrimAbove = 1500;
    static constexpr int64_t kKeep = 1001;

    bool canHandleTask(const ZQCDBTask& task) const override;
    void handleDBTask(const ZQCDBTask& task, ZQCIMDB& db) override;

    // Estimated row counts by group id; grows by one on every write.
    const std::map<std::string, int64_t>& msgCountDict() const { return msgCountDict_; }
    void resetForTesting() { msgCountDict_.clear(); }

private:
    std::map<std::string, int64_t> msgCountDict_;
};

class ZQCIMDBTaskPreHandlerFactory {
public:
    enum Type : uint64_t { None = 0, GroupMsg = 1 };
    static std::shared_ptr<ZQCIMDBTaskBasePreHandler> taskPreHandlerWithType(uint64_t type);
};

// The pre-handlers of the process, by type; used only on the IM scheduler's
// queue.
class ZQCIMDBTaskPreHandlerManager {
public:
    static ZQCIMDBTaskPreHandlerManager& sharedInstance();

    void preHandleTask(const ZQCDBTask* task, ZQCIMDB* db);
    static uint64_t typeWithTask(const ZQCDBTask& task);
    std::shared_ptr<ZQCIMDBTaskBasePreHandler> handlerOfType(uint64_t type) const;
    void resetForTesting();

private:
    ZQCIMDBTaskPreHandlerManager();
    std::map<uint64_t, std::shared_ptr<ZQCIMDBTaskBasePreHandler>> handleCache_;
};
