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
// answers the latest with a floor answer (JSON of the answer's data) or an
// error; a cancelled request is never answered.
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
        inFlight_.push_back(model);
        return true;
    }
    void cancelMessages(const void* owner) override {
        std::erase_if(inFlight_, [owner](const auto& model) { return model.expired() || model.lock().get() == owner; });
    }
    size_t inFlight() const { return inFlight_.size(); }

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
        if (inFlight_.empty())
            return;
        auto model = inFlight_.back().lock();
        inFlight_.pop_back();
        if (model)
            model->handleMessage(message);
    }

    std::vector<std::weak_ptr<ZQCBaseModel>> inFlight_;
};

} // namespace zqtest
