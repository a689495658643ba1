#pragma once

#include "app/login/ZQCAccountReqEventDelegate.h"

#include <functional>
#include <memory>
#include <utility>

// A delegate that hands every answer of one model to a block, for a host
// that keeps several account models. The model holds it weakly: its owner
// keeps it as long as the model.
class ZQCAccountReqEventBlock final : public ZQCAccountReqEventDelegate {
public:
    using Block = std::function<void(int32_t type, const std::shared_ptr<ZQCBaseItem>& item)>;

    explicit ZQCAccountReqEventBlock(Block block) : block_(std::move(block)) {}

    void onAccountReqEvent(int32_t type, const std::shared_ptr<ZQCBaseItem>& responseData) override {
        if (block_)
            block_(type, responseData);
    }

private:
    Block block_;
};
