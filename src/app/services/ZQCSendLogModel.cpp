/*
 * Turns a batch of advert records into one request and tells the caller whether it succeeded; a
 * batch offered during a load is refused, not queued.
 */
#include "app/services/ZQCSendLogModel.h"

#include "app/telemetry/ZQCSendLogService.h"

namespace {
constexpr int64_t kLogTogetherCommand = 303101;
} // namespace

void ZQCSendLogModel::install() {
    ZQCSendLogService::sharedInstance()->setSendLogModel(std::make_shared<ZQCSendLogModel>());
}

bool ZQCSendLogModel::sendLogWithAds(const std::shared_ptr<base::Array>& ads, std::function<void(bool)> done) {
    // False means `done` will not run, so the caller must keep these records itself.
    if (!ads || ads->empty() || isLoading())
        return false;
    setAddress("/c/s/logtogether");
    setRequestCMD(kLogTogetherCommand);
    setParseDataClassType(nullptr);
    setParams(base::Dictionary::create({{"Ad", base::Value(ads)}}));
    // A model destroyed before the answer is reported as a failure.
    setCompletionBlock([weak = base::weakFrom(*this), done = std::move(done)] {
        auto self = weak.lock();
        done(self && self->isNetworkRequestSuccessful());
    });
    loadWithLongConnection(kLongThenHttp);
    return true;
}
