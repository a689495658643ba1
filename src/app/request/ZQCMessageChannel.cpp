#include "app/request/ZQCMessageChannel.h"

#include "app/request/ZQCBaseModel.h"

#include "platform/base/Installed.h"

namespace {

class HttpOnlyChannel final : public ZQCMessageChannel {
public:
    bool sendMessage(int64_t, const std::shared_ptr<ZQCBaseModel>& model, const base::Value&,
                     const base::Value&) override {
        if (model)
            model->loadInnerWithShotConnection();
        // False tells the caller that nothing went over the long connection, with or without a
        // model.
        return false;
    }
    // Nothing is ever queued here, so there is nothing to detach.
    void cancelMessages(const void*) override {}
};

// Models may cancel while the process ends, so the slot outlives it.
using InstalledChannel = base::Installed<ZQCMessageChannel, HttpOnlyChannel>;

} // namespace

void ZQCMessageChannel::install(std::shared_ptr<ZQCMessageChannel> channel) {
    InstalledChannel::install(std::move(channel));
}

ZQCMessageChannel& ZQCMessageChannel::current() {
    return InstalledChannel::current();
}
