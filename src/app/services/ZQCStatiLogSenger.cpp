/*
 * Sends small statistics by two routes: page views and push confirmations as API calls, which this
 * object holds until they end, and forum arrivals as a message through the message center. Chat
 * entries are not sent here, only gathered once per key for whoever reads them.
 */
#include "app/services/ZQCStatiLogSenger.h"

#include "app/imtransport/ZQCMessageCenter.h"
#include "app/request/ZQCServerAPI.h"

#include "mxp/mvc/MXPServerAPIHelper.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"

#include <algorithm>

namespace {
constexpr const char* kStatRecordKey = "st_record";
} // namespace

void ZQCStatiLogSenger::sendLogStr(const std::shared_ptr<base::Dictionary>& params) {
    if (!params)
        return;
    // The copy keeps the statistics added below out of the caller's dictionary.
    auto sent = params->copy();
    auto& helper = *MXPServerAPIHelper::sharedInstance();
    const auto statistics = helper.statArrForUpload();
    auto text = statistics && !statistics->empty() ? base::Json::write(base::Value(statistics)) : std::nullopt;
    // Fixed now, because the block must go by what this call carried. If the statistics cannot be
    // written as JSON, the page view goes without them and they are not marked as uploaded.
    const bool carriesStatistics = text.has_value();
    if (text)
        sent->set(kStatRecordKey, *text);
    post(kPageViewPath, std::move(sent), [carriesStatistics] {
        // Sent or not, what was counted goes once.
        if (carriesStatistics)
            MXPServerAPIHelper::sharedInstance()->uploadFinish();
    });
}

void ZQCStatiLogSenger::sendCMCheck(const std::string& messageId) {
    if (messageId.empty())
        return;
    post(kMessageCheckPath, base::Dictionary::create({{"message_id", messageId}}), nullptr);
}

void ZQCStatiLogSenger::post(const char* path, std::shared_ptr<base::Dictionary> params, std::function<void()> ended) {
    auto call = ZQCServerAPI::create();
    calls_.push_back(call);
    // The block keeps only the address, for comparison; it is never dereferenced.
    const ZQCServerAPI* key = call.get();
    call->accessAPI(path, params, [key, ended = std::move(ended)](MXPServerAPI&) {
        if (ended)
            ended();
        // The call is still running its own block here; let it go afterwards.
        base::DispatchQueue::main()->async([key] { sharedInstance()->forget(key); });
    });
}

void ZQCStatiLogSenger::forget(const ZQCServerAPI* call) {
    std::erase_if(calls_, [call](const auto& held) { return held.get() == call; });
}

void ZQCStatiLogSenger::sendEnterGroupPV(const std::shared_ptr<base::Dictionary>& params, const std::string& pvKey) {
    // The insert is tested last, so a call without parameters does not use up its key.
    if (!params || pvKey.empty() || !enterGroupPVKeys_.insert(pvKey).second)
        return;
    enterGroupPVs_.push_back(params);
}

void ZQCStatiLogSenger::sendOfficalForumArriveLogWithUserID(const std::string& userId) {
    if (userId.empty())
        return;
    // stExt is JSON text inside the input, not a nested dictionary: for user 42 it is an object
    // whose st_param is "42".
    auto ext = base::Json::write(base::Value(base::Dictionary::create({{"st_param", userId}})));
    if (!ext)
        return;
    auto input = base::Dictionary::create({{"stType", "v_mpush"}, {"stExt", *ext}});
    ZQCMessageCenter::sharedInstance()->sendMessage(kLogStatCommand, 0, base::Value(input),
                                                    std::weak_ptr<ZQCStatiLogSenger>(sharedInstance()));
}
