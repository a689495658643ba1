#include "app/services/ZQCNewStatisticSwitchModel.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCStatisticSwitchSource.h"

#include "platform/base/DispatchQueue.h"

#include <vector>

namespace {

// One model per fetch, kept until it answered.
class SwitchModelSource final : public ZQCStatisticSwitchSource {
public:
    void fetchSwitches(std::function<void(std::shared_ptr<base::Dictionary>)> done) override {
        auto model = std::make_shared<ZQCNewStatisticSwitchModel>();
        running_->push_back(model);
        const ZQCNewStatisticSwitchModel* key = model.get();
        model->requestFromServer([running = running_, key, done = std::move(done)](auto reply) {
            done(std::move(reply));
            // Let go once the model's own call is over.
            base::DispatchQueue::main()->async(
                [running, key] { std::erase_if(*running, [key](const auto& held) { return held.get() == key; }); });
        });
    }

private:
    using Models = std::vector<std::shared_ptr<ZQCNewStatisticSwitchModel>>;
    std::shared_ptr<Models> running_ = std::make_shared<Models>();
};

} // namespace

void ZQCNewStatisticSwitchModel::install() {
    ZQCNewStatisticLogService::sharedInstance()->setSwitchSource(std::make_shared<SwitchModelSource>());
}

void ZQCNewStatisticSwitchModel::requestFromServer(std::function<void(std::shared_ptr<base::Dictionary>)> done) {
    reply_.reset();
    setCompletionBlock([weak = base::weakFrom(*this), done = std::move(done)] {
        auto self = weak.lock();
        done(self && self->isNetworkRequestSuccessful() ? self->reply_ : nullptr);
    });
    loadInner(kPath, base::Dictionary::create());
}

void ZQCNewStatisticSwitchModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    reply_ = data;
}
