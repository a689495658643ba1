#pragma once

#include "app/imstore/ZQCIMDBMessageGroupMsgCacheItem.h"

#include "app/items/ZQCIMMsgItem.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "app/imtransport/ZQCIMDBMsgHandlerInfo.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The rows of one pull answer, ordered by conversation and cut into
// background batches. A conversation's list row rides in the batch of its
// last messages; the answer's handler info rides with the last batch, so the
// finish is posted once that batch, and with it every earlier one of the
// same priority, is written. Main thread only.
class ZQCIMDBMessageGroupMsgCache : public ZQCIMServiceDelegate, public base::SharedRoot {
public:
    static constexpr const char* kSaveMsgInBackGround = "kSaveMsgInBackGround";

    using Item = ZQCIMDBMessageGroupMsgCacheItem;
    using Items = std::vector<std::shared_ptr<Item>>;
    // Conversation id to its rows, in the order conversations first came.
    using Conversations = std::vector<std::pair<std::string, Items>>;

    static std::shared_ptr<ZQCIMDBMessageGroupMsgCache> create();

    // Drops a row of an unknown kind, table or operation, without a
    // conversation id, or a message row without "recordId" (no task could
    // write it, and the finish must ride on a row that is written).
    void addData(uint64_t cacheType, const std::string& chatObjId, uint64_t tableType, uint64_t operationType,
                 const std::shared_ptr<base::Dictionary>& param, const std::shared_ptr<ZQCIMMsgItem>& item);
    // Peer user id to read position (stored id form): written with the
    // peer's private list row of this answer, or as an update of its own.
    void updateLastIdInUserList(const std::shared_ptr<base::Dictionary>& lastIds);
    void saveAllCacheToDB();

    void keepGroupMsgForNotify(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) { msgHandlerInfo_ = info; }
    void clearKeepGroupMsg() { msgHandlerInfo_.reset(); }
    void clear();

    static void notifyNewGroupMsg(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info);
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

    // Message rows a batch takes before the next one starts, by device.
    static size_t getMsgStepInBatch();

    const Conversations& msgCaches(uint64_t cacheType) const { return msgCaches_[cacheType]; }
    const Conversations& msgListCaches(uint64_t cacheType) const { return msgListCaches_[cacheType]; }

private:
    ZQCIMDBMessageGroupMsgCache() = default;

    static void addItem(const std::shared_ptr<Item>& item, std::vector<Items>& batches, bool dynamicExtend);
    void saveAllToDB(std::vector<Items>& batches);

    std::array<Conversations, 3> msgCaches_;
    std::array<Conversations, 3> msgListCaches_;
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> msgHandlerInfo_;
};
