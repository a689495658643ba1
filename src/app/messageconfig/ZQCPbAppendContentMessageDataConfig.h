#pragma once

#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"

#include <functional>

// The parameters that open the append-content composer, sent with
// kOpenCommand. Made with make_shared and filled through the setters.
class ZQCPbAppendContentMessageDataConfig : public ZQCSendThreadMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000037;
    // Called with the composer's result once the appended content is sent.
    using SendSuccessBlock = std::function<void(const base::Value& result)>;

    const SendSuccessBlock& onSendThreadSuccess() const { return onSendThreadSuccessInner; }
    void setOnSendThreadSuccess(SendSuccessBlock block) { onSendThreadSuccessInner = std::move(block); }

    std::shared_ptr<ZQCPBAddPostItem> addPostItem;
    // The thread appended to.
    std::shared_ptr<ZQCPBListItem> pbListItem;
    SendSuccessBlock onSendThreadSuccessInner;

    BASE_OBJECT(ZQCPbAppendContentMessageDataConfig, ZQCSendThreadMessageDataConfig, addPostItem, pbListItem)
};
