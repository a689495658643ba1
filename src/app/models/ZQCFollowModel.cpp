/*
 * Sends the like and unlike requests for a forum and announces the outcome to the rest of the app
 * through notifications. Both calls pass the same gate, tokenForRequest, then note the kind of
 * request in followState_ and the forum in barID_. The reply handler looks at these two fields and
 * not at the reply, so they are set before loadInner.
 */
#include "app/models/ZQCFollowModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/NotificationCenter.h"

namespace {

constexpr const char* kServerErrorText = "服务器出错了，过几分钟再来看看吧!";

} // namespace

std::shared_ptr<ZQCFollowModel> ZQCFollowModel::create() {
    return std::shared_ptr<ZQCFollowModel>(new ZQCFollowModel());
}

ZQCFollowModel::ZQCFollowModel() {
    setShowToastOnError(false);
}

std::optional<std::string> ZQCFollowModel::tokenForRequest(const std::optional<std::string>& fid,
                                                           const std::optional<std::string>& name) {
    // The busy check comes first, so a refused call leaves the running request's barID_ and
    // followState_ as they are.
    if (isLoading())
        return std::nullopt;
    if (!fid || !name) {
        barID_.reset();
        return std::nullopt;
    }
    return ZQCAccountSettings::sharedSettings()->getUserZQS();
}

void ZQCFollowModel::follow(const std::optional<std::string>& fid, const std::optional<std::string>& name,
                            const std::optional<std::string>& from,
                            const std::shared_ptr<base::Dictionary>& extraParam) {
    const auto zqs = tokenForRequest(fid, name);
    if (!zqs)
        return;
    followState_ = kLikeSent;
    barID_ = fid;
    auto params = base::Dictionary::create({{"fid", *fid}, {"kw", *name}, {"zqs", *zqs}});
    // Both conditions must hold: st_type 1 without a dev_id, or a dev_id with another st_type,
    // goes out as a plain like.
    const bool gameFollow =
        extraParam && NSStringUtils::getIntValue(extraParam->get("st_type")) == 1 && extraParam->contains("dev_id");
    if (gameFollow) {
        params->set("st_type", "game_follow");
        params->set("dev_id", extraParam->get("dev_id"));
    }
    if (from)
        params->set("pagefrom", *from);
    loadInner("/c/c/forum/like", std::move(params));
}

void ZQCFollowModel::unfollow(const std::optional<std::string>& fid, const std::optional<std::string>& name,
                              const std::optional<std::string>&) {
    const auto zqs = tokenForRequest(fid, name);
    if (!zqs)
        return;
    followState_ = kUnlikeSent;
    barID_ = fid;
    loadInner("/c/c/forum/unfavolike", base::Dictionary::create({{"fid", *fid}, {"zqs", *zqs}, {"kw", *name}}));
}

void ZQCFollowModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>&) {
    auto& center = base::NotificationCenter::defaultCenter();
    // The observers get a string object in either case; it is empty when barID_ is unset.
    auto forum = std::make_shared<std::string>(barID_.value_or(""));
    if (followState_ == kLikeSent) {
        if (barID_)
            ZQCIMSettings::sharedInstance()->resetOfficalForumLetterReminderOpen(*barID_);
        center.post(kChatSwitchChangedNotification);
        center.post(kLikeForumsInfoUpdateNotification, forum);
    } else if (followState_ == kUnlikeSent) {
        center.post(kLikeForumsInfoDeletedNotification, forum);
    }
}

void ZQCFollowModel::onNetError() {
    // A failed request no longer counts as sent, but barID_ still names its forum.
    followState_ = kNone;
    showErrorProgress(kServerErrorText);
}
