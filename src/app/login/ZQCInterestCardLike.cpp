/*
 * Runs a like toggle optimistically: tap changes the control and the count first, then starts the
 * request, and undoLike reverses both if it fails. The caller's Control callbacks are the single
 * source of the displayed state, so nothing is stored here.
 */
#include "app/login/ZQCInterestCardLike.h"

#include "app/items/ZQCNewUserGuideForumCardItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"

namespace ZQCInterestCardLike {

namespace {

constexpr const char* kLikeSource = "newuser";
constexpr int32_t kLikeStatType = 2;

// The request did not go or failed: the control and the count go back.
void undoLike(const Control& control) {
    if (!control.report)
        return;
    // Read before show changes it. After a failed like the control reads liked, so -1 cancels the
    // earlier +1 and the mark clears.
    const bool liked = control.isLiked();
    control.report(liked ? -1 : 1);
    control.show(liked ? 0 : 1);
}

} // namespace

int32_t intValue(const std::optional<std::string>& text) {
    return text ? NSStringUtils::getIntValue(base::Value(*text)) : 0;
}

std::shared_ptr<ZQCFollowModel> tap(const Control& control, const ZQCNewUserGuideForumCardItem& forum,
                                    std::weak_ptr<void> owner) {
    if (!control.report)
        return nullptr;
    auto model = ZQCFollowModel::create();
    // The model holds this block, so capturing the model strongly would form a cycle and keep it
    // alive.
    std::weak_ptr<ZQCFollowModel> weakModel = model;
    model->setCompletionBlock([control, owner, weakModel] {
        auto model = weakModel.lock();
        if (!model || owner.expired())
            return;
        if (model->procState() == MXPServerAPI::kFailed && model->followState() == ZQCFollowModel::kNone) {
            undoLike(control);
            std::string message;
            if (const auto& error = model->error())
                message = MXPExtension::stringAtPath(error->userInfo(), "errmsg", "");
            ZQCProgressHUD::showErrorWithStatus(message);
        }
    });
    // The control must flip before the request starts, since undoLike works out the direction from
    // the flipped state.
    if (control.isLiked()) {
        control.show(0);
        control.report(-1);
        model->unfollow(forum.forumID, forum.forumName, std::string(kLikeSource));
    } else {
        ZQCNewStatisticLogService::sharedInstance()->logStat("newUserFollowForum", kLikeStatType);
        control.show(1);
        control.report(1);
        model->follow(forum.forumID, forum.forumName, std::string(kLikeSource));
    }
    if (!model->isLoading())
        undoLike(control);
    return model;
}

} // namespace ZQCInterestCardLike
