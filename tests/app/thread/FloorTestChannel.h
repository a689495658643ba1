#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/request/ZQCBaseModel.h"
#include "app/request/ZQCMessageChannel.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Error.h"
#include "platform/base/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A long connection that keeps every request in flight until the test
// answers it with a floor answer (JSON of the answer's data) or an error.
class FloorTestChannel final : public ZQCMessageChannel {
public:
    struct Sent {
        int64_t cmd = 0;
        base::Value params;
    };

    static std::shared_ptr<FloorTestChannel> install() {
        auto channel = std::make_shared<FloorTestChannel>();
        ZQCMessageChannel::install(channel);
        return channel;
    }
    ~FloorTestChannel() override = default;

    bool sendMessage(int64_t cmd, const std::shared_ptr<ZQCBaseModel>& model, const base::Value& input,
                     const base::Value&) override {
        sent.push_back({cmd, input.copy()});
        model_ = model;
        return true;
    }
    void cancelMessages(const void*) override { model_.reset(); }

    // The parameters of the last request, as a dictionary.
    std::shared_ptr<base::Dictionary> lastParams() const {
        return sent.empty() ? nullptr : sent.back().params.dictionary();
    }

    void answer(const std::string& json) {
        auto message = std::make_shared<ZQCMessageData>();
        message->rspItem = ZQCBaseItem::initWithData<ZQCFloorListItem>(base::Json::parse(json));
        deliver(message);
    }
    void fail(int64_t code) {
        auto message = std::make_shared<ZQCMessageData>();
        message->error = base::Error("ZQCErrorDomain", code, base::Dictionary::create({{"errmsg", "失败"}}));
        deliver(message);
    }

    std::vector<Sent> sent;

private:
    void deliver(const std::shared_ptr<ZQCMessageData>& message) {
        auto model = model_.lock();
        model_.reset();
        if (model)
            model->handleMessage(message);
    }

    std::weak_ptr<ZQCBaseModel> model_;
};

} // namespace zqtest
