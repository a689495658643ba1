#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

class ZQCIMMsgItem;

// One row of a background save: a message table row or a conversation list
// row, with the operation to run on it.
class ZQCIMDBMessageGroupMsgCacheItem {
public:
    enum TableType : uint64_t { ListTable = 0, MessageTable = 1 };
    enum CacheType : uint64_t { Group = 0, User = 1, Forum = 2 };
    enum OperType : uint64_t { InsertOrUpdate = 0, Update = 1, Delete = 2 };

    uint64_t tableType = ListTable;
    uint64_t cacheType = Group;
    uint64_t operType = InsertOrUpdate;
    // The conversation: group id, or the other party's uid.
    std::string chatObjId;
    // The row's values; a message row holds "recordId".
    std::shared_ptr<base::Dictionary> param;
    std::shared_ptr<ZQCIMMsgItem> msgItem;
};
