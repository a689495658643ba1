#pragma once

#include "app/database/ZQCBaseDB.h"
#include "app/database/ZQCDBTask.h"

// What the scheduler needs of the database it runs tasks on.
class ZQCAbstractTaskDB {
public:
    virtual ~ZQCAbstractTaskDB() = default;
    virtual bool dynamicCreateTableWithType(const std::string& type, const std::string& id) = 0;
    // Nothing for a kind the database does not know, or an id that may not
    // name a table.
    virtual std::optional<std::string> dynamicTableNameWithType(const std::string& type, const std::string& id) = 0;
    virtual void createDefaultTables() = 0;
    virtual std::shared_ptr<ZQCDBTaskResult> executeTask(const std::shared_ptr<ZQCDBAbstractTask>& task) = 0;
};

// A database that runs task configurations through the row builder; its
// subclass names and creates the dynamic tables and the fixed ones.
class ZQCTaskDB : public ZQCBaseDB, public ZQCAbstractTaskDB {
public:
    using ZQCBaseDB::ZQCBaseDB;

    // A task's result: rows, a count or a flag for a query, a success flag for
    // a write, the merged array of a merged batch, nothing for other batches.
    std::shared_ptr<ZQCDBTaskResult> executeTask(const std::shared_ptr<ZQCDBAbstractTask>& task) override;

private:
    std::optional<base::Value> runConfig(const ZQCDBTaskConfig& config, bool& failed);
};
