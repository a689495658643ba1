/*
 * Sends likes and sign-ins for a forum, keeps the parsed reply and reports the outcome through the
 * dismiss block. The class passed to loadInner decides how a reply is treated: handleParsedData
 * tells a like from a sign-in by the type of the item, onNetError by the parse class of the
 * request. Both end in callDismiss after the item has been stored, so the block can already read
 * likeItem or signItem.
 */
#include "app/models/ZQCFrsCommitModule.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/request/ZQCModelErrors.h"

#include "platform/base/NotificationCenter.h"

namespace {
// A sign-in refused with this number still carries the sign data.
constexpr int64_t kAlreadySigned = 199901;
} // namespace

std::shared_ptr<ZQCFrsCommitModule> ZQCFrsCommitModule::initWithBlock(DismissBlock dismiss) {
    return std::shared_ptr<ZQCFrsCommitModule>(new ZQCFrsCommitModule(std::move(dismiss)));
}

void ZQCFrsCommitModule::getLikeWithFid(const std::optional<std::string>& fid, const std::optional<std::string>& zqs,
                                        const std::optional<std::string>& kw,
                                        const std::optional<std::string>& stType) {
    if (!fid || !zqs || !kw || !stType)
        return;
    loadInner("/c/c/forum/like",
              base::Dictionary::create({{"fid", *fid}, {"zqs", *zqs}, {"kw", *kw}, {"st_type", *stType}}),
              &ZQCLikeItem::staticClassInfo());
}

void ZQCFrsCommitModule::getLikeFromFrsWithFid(const std::optional<std::string>& fid,
                                               const std::optional<std::string>& userName,
                                               const std::optional<std::string>& zqs,
                                               const std::optional<std::string>& kw,
                                               const std::optional<std::string>& stType) {
    if (!fid || !userName || !zqs || !kw || !stType)
        return;
    loadInner("/c/c/forum/like",
              base::Dictionary::create(
                  {{"fid", *fid}, {"zqs", *zqs}, {"kw", *kw}, {"st_type", *stType}, {"user_name", *userName}}),
              &ZQCLikeItem::staticClassInfo());
}

void ZQCFrsCommitModule::getSignWithFid(const std::optional<std::string>& uid, const std::optional<std::string>& zqs,
                                        const std::optional<std::string>& kw, const std::optional<std::string>& baid) {
    if (!uid || !zqs || !kw || !baid)
        return;
    // The argument baid travels under "fid", the key that the likes use for their forum.
    loadInner("/c/c/forum/sign", base::Dictionary::create({{"uid", *uid}, {"zqs", *zqs}, {"kw", *kw}, {"fid", *baid}}),
              &ZQCSignItem::staticClassInfo());
}

void ZQCFrsCommitModule::cancel() {
    // Nothing the base cancel sets off can reach the block any more. It is not put back, so later
    // requests of this object end without a report.
    dismiss_ = nullptr;
    ZQCBaseModel::cancel();
}

void ZQCFrsCommitModule::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (auto like = std::dynamic_pointer_cast<ZQCLikeItem>(item)) {
        likeItem_ = like;
        // The forum id comes from the request's own parameters. If it is missing or not a string,
        // the reminder reset is skipped, but the notification is still posted.
        const auto fid = params() ? params()->get("fid") : base::Value();
        if (const auto* text = fid.string())
            ZQCIMSettings::sharedInstance()->resetOfficalForumLetterReminderOpen(*text);
        base::NotificationCenter::defaultCenter().post(kChatSwitchChangedNotification);
    } else if (auto sign = std::dynamic_pointer_cast<ZQCSignItem>(item)) {
        signItem_ = sign;
    }
    callDismiss(true);
}

void ZQCFrsCommitModule::onNetError() {
    const auto reply = serverApi()->parsedData().dictionary();
    // Only a sign-in: a like refused with this number is a failed like.
    const bool signIn = parseDataClassType() == &ZQCSignItem::staticClassInfo();
    // A sign-in answered with 199901 fills signItem_ from the raw reply and reports true; the same
    // sign-in without a reply dictionary reports false.
    if (signIn && reply && errorNumberOf(error()) == kAlreadySigned) {
        signItem_ = ZQCBaseItem::initWithData<ZQCSignItem>(reply);
        callDismiss(true);
        return;
    }
    callDismiss(false);
}

void ZQCFrsCommitModule::callDismiss(bool succeeded) {
    // The local copy keeps the block alive while it runs, even if it calls cancel, which clears
    // dismiss_.
    if (auto dismiss = dismiss_)
        dismiss(succeeded);
}
