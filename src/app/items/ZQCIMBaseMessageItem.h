#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Base of the result items of long-connection commands: a result item that
// also knows the packet it came with.
class ZQCIMBaseMessageItem : public ZQCBaseItem {
public:
    // Command number and sequence of the packet the item came with.
    int32_t messageType = 0;
    int32_t sequence = 0;
    // Push time the server gave a pushed message; 0 otherwise.
    int64_t pushTime = 0;
    // The server's log id of the reply; mapped only for items made by
    // initWithMessageData().
    std::optional<std::string> logId;

    // A new item of class T that also maps logId from "logid".
    template <class T> static std::shared_ptr<T> initWithMessageData() {
        auto item = std::make_shared<T>();
        item->addMappingRuleProperty("logId", "logid");
        return item;
    }

    // Own properties by name; nested command items (alone or in arrays)
    // become their own dictionaries, absent values are left out.
    std::shared_ptr<base::Dictionary> getProertyDic() const;

    // Adds the packet header values; the log id belongs to one reply and is
    // not kept.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_OBJECT(ZQCIMBaseMessageItem, ZQCBaseItem, messageType, sequence, pushTime, logId)
};
