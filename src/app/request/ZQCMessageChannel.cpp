#include "app/request/ZQCMessageChannel.h"

#include "app/request/ZQCBaseModel.h"

namespace {

class HttpOnlyChannel final : public ZQCMessageChannel {
public:
    bool sendMessage(int64_t, const std::shared_ptr<ZQCBaseModel>& model, const base::Value&,
                     const base::Value&) override {
        if (model)
            model->loadInnerWithShotConnection();
        return false;
    }
    void cancelMessages(const void*) override {}
};

// Never destroyed: models may cancel while the process ends.
std::shared_ptr<ZQCMessageChannel>& slot() {
    static auto* installed = new std::shared_ptr<ZQCMessageChannel>(std::make_shared<HttpOnlyChannel>());
    return *installed;
}

} // namespace

void ZQCMessageChannel::install(std::shared_ptr<ZQCMessageChannel> channel) {
    slot() = channel ? std::move(channel) : std::make_shared<HttpOnlyChannel>();
}

ZQCMessageChannel& ZQCMessageChannel::current() {
    return *slot();
}
