/*
 * Owns a forum page's headers, banner and current recommendation like, and applies page events to
 * them. Views are made on demand and given the delegates at that moment, so setDelegates has to
 * come before the first ordinaryHeader, starHeader or banner call. Events for both headers go
 * through headers(), which skips a header not yet made, while headerInUse picks one by the answer.
 * The like module stays in a member once started, so the outcome methods can read its item or
 * error until cancelRecommendLike drops it.
 */
#include "app/forum/ZQCFrsPageHeader.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/cells/ZQCFrsExperienceView.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCCommonSignInfoItem.h"
#include "app/items/ZQCCommonSignUserItem.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCLikeItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/items/ZQCSignItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/request/ZQCModelErrors.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/ui/controls/Button.h"

#include <utility>

namespace {

constexpr int32_t kBannerGameEventType = 100;
constexpr const char* kBannerGameRefId = "4000601";

// The game a banner's "detail" link names after "ZQCGameID", or "".
std::string frsBannerGameId(const std::string& value) {
    // Searching backwards from position 0 tests the prefix only. "detail?ZQCGameID=123" yields
    // "123"; the same text without "detail" in front yields an empty string.
    if (value.rfind("detail", 0) != 0)
        return {};
    const auto mark = value.find("ZQCGameID");
    if (mark == std::string::npos)
        return {};
    const auto equals = value.find('=', mark);
    return equals == std::string::npos ? std::string() : value.substr(equals + 1);
}

} // namespace

// The result holds its own shared pointers, so a header stays alive through a caller's loop even
// if a call inside it releases the member.
std::vector<std::shared_ptr<ZQCFrsHeaderView>> ZQCFrsPageHeader::headers() const {
    std::vector<std::shared_ptr<ZQCFrsHeaderView>> made;
    if (headerView_)
        made.push_back(headerView_);
    if (starHeaderView_)
        made.push_back(starHeaderView_);
    return made;
}

bool ZQCFrsPageHeader::isStarForum(const ZQCFrsDataListItem* answer) {
    return answer && answer->starInfo && answer->starInfo->hasFrsStar && answer->starInfo->hasFrsStar->boolValue();
}

// Null when the header the answer calls for has not been made; there is no fallback to the other
// one.
std::shared_ptr<ZQCFrsHeaderView> ZQCFrsPageHeader::headerInUse(const ZQCFrsDataListItem* answer) const {
    if (isStarForum(answer))
        return starHeaderView_;
    return headerView_;
}

void ZQCFrsPageHeader::listen(ZQCFrsHeaderView& header) const {
    header.setSubViewDelegate(delegates_.controller, delegates_.recommend);
    header.setDelegate(delegates_.header);
}

// The frame and headType count only when the header is made; an existing one is returned
// unchanged. The reference is to the member itself, so it reads null after releaseHeaderView.
const std::shared_ptr<ZQCFrsHeaderView>& ZQCFrsPageHeader::ordinaryHeader(const ui::Rect& frame, int64_t headType) {
    if (!headerView_) {
        headerView_ = ZQCFrsHeaderView::create(frame, headType);
        listen(*headerView_);
    }
    return headerView_;
}

const std::shared_ptr<ZQCFrsStarHeaderView>& ZQCFrsPageHeader::starHeader(const ui::Rect& frame, int64_t headType) {
    if (!starHeaderView_) {
        starHeaderView_ = ZQCFrsStarHeaderView::create(frame, headType);
        listen(*starHeaderView_);
    }
    return starHeaderView_;
}

// The view leaves its superview first, because resetting this pointer alone would not take it off
// the screen.
void ZQCFrsPageHeader::dropStarHeader() {
    if (starHeaderView_)
        starHeaderView_->removeFromSuperview();
    starHeaderView_.reset();
}

void ZQCFrsPageHeader::releaseHeaderView() {
    if (headerView_)
        headerView_->removeFromSuperview();
    headerView_.reset();
}

void ZQCFrsPageHeader::removeAndReleaseHeaderViews() {
    dropStarHeader();
    releaseHeaderView();
}

const std::shared_ptr<ZQCFrsBannerView>& ZQCFrsPageHeader::banner(const ZQCFrsDataListItem* answer,
                                                                  const ui::Rect& frame, const std::string& forumId,
                                                                  std::weak_ptr<ui::NavigationController> navigation) {
    auto item = answer && answer->barInfo ? answer->barInfo->bannerItem : nullptr;
    // Read before setBannerItem replaces it; read afterwards it would equal item, and a changed
    // banner would never be logged.
    const auto before = bannerView_ ? bannerView_->bannerItem() : nullptr;
    if (bannerView_) {
        bannerView_->setBannerItem(item);
    } else {
        bannerView_ = ZQCFrsBannerView::create(frame, item, forumId, std::move(navigation));
        bannerView_->setDelegate(delegates_.banner);
    }
    // Compares pointers, not contents, so passing the same item again on a later layout logs
    // nothing.
    if (item && item != before) {
        const std::string game = frsBannerGameId(item->value.value_or(""));
        // Tests the integer value but logs the id as text: "123" is sent, "0" is not.
        if (NSStringUtils::getIntValue(base::Value(game)) != 0)
            ZQCNewStatisticLogService::sharedInstance()->logStatEvent("game_down", kBannerGameEventType,
                                                                      {{"dev_id", game}, {"ref_id", kBannerGameRefId}});
    }
    return bannerView_;
}

void ZQCFrsPageHeader::releaseBanner() {
    if (bannerView_)
        bannerView_->removeFromSuperview();
    bannerView_.reset();
}

bool ZQCFrsPageHeader::bannerShowable(const ZQCFrsDataListItem* answer, bool showBanner) {
    const auto item = answer && answer->barInfo ? answer->barInfo->bannerItem : nullptr;
    // A missing picture or target counts the same as an empty one; the page's own flag decides
    // only after the item has passed.
    if (!item || item->bannerUrl.value_or("").empty() || item->value.value_or("").empty() ||
        NSStringUtils::getIntValue(base::Value(item->type.value_or(""))) != 1)
        return false;
    return showBanner;
}

void ZQCFrsPageHeader::restartScrollTimers() const {
    for (const auto& header : headers())
        header->restartScrollTimer();
}

void ZQCFrsPageHeader::invalidateTimers() const {
    for (const auto& header : headers())
        header->invalideTimer();
}

void ZQCFrsPageHeader::dismissExperienceViews() const {
    for (const auto& header : headers()) {
        // An experience view without a superview is not on show, so its header is left alone.
        if (header->experienceView() && header->experienceView()->superview())
            header->experienceViewDisappear();
    }
}

void ZQCFrsPageHeader::clearRecommendations(const ZQCFrsDataListItem* answer) const {
    if (auto header = headerInUse(answer))
        header->clearRecommentData();
}

// The level view, like button and experience view may each be absent, so each is checked; the like
// state is reset regardless.
void ZQCFrsPageHeader::showUnliked() const {
    for (const auto& header : headers()) {
        if (header->levelView())
            header->levelView()->setHidden(true);
        header->setIsLike(false);
        if (const auto& like = header->likeBtn()) {
            like->setHidden(false);
            like->setEnabled(true);
        }
        if (header->experienceView() && header->experienceView()->superview())
            header->experienceViewDisappear();
    }
}

void ZQCFrsPageHeader::dropLikedRecommendation(const std::shared_ptr<ZQCLikeForumItem>& liked) const {
    for (const auto& header : headers())
        header->likeSuccessUploadRecommentDate(base::Value(liked));
}

void ZQCFrsPageHeader::takeLike(const std::shared_ptr<ZQCLikeForumItem>& liked) const {
    for (const auto& header : headers())
        header->successLikeWithUNoNotification(liked);
}

void ZQCFrsPageHeader::recommendationLiked(const std::shared_ptr<ZQCRecommendItem>& item) const {
    for (const auto& header : headers())
        header->recommendSuccessUpDate(item);
}

void ZQCFrsPageHeader::likeRecommendedForum(const std::shared_ptr<ZQCRecommendItem>& item,
                                            std::function<void(bool)> done) {
    // Has to precede the assignment, which by itself would replace the old module without a call
    // to cancel it.
    cancelRecommendLike();
    recommentBarModule_ = ZQCFrsCommitModule::initWithBlock(std::move(done));
    // The token of the account signed in now, not the one the page was
    // answered for.
    recommentBarModule_->getLikeWithFid(item->forumId, ZQCAccountSettings::sharedSettings()->getUserZQS(),
                                        item->forumName, std::string(ZQCFrsHeaderView::kLikeSourceType));
}

// Null before a like has brought its item, and again after the next like or a cancel, since both
// drop the module that holds it.
std::shared_ptr<base::Dictionary> ZQCFrsPageHeader::likedLevelRecord() const {
    const auto like = recommentBarModule_ ? recommentBarModule_->likeItem() : nullptr;
    return like ? like->info : nullptr;
}

void ZQCFrsPageHeader::showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord) {
    // Without a record, or with a level_name that is not a string, the toast still shows, with an
    // empty name.
    const auto name = levelRecord ? levelRecord->get("level_name") : base::Value();
    ZQCProgressHUD::showFrsLikeToastWithUserEnable(true, name.isString() ? name.stringOr() : std::string());
}

void ZQCFrsPageHeader::showRecommendLikeFailure() const {
    const auto error = recommentBarModule_ ? recommentBarModule_->error() : std::nullopt;
    // No error and error number 0 both just dismiss the HUD. Dereferencing error below relies on
    // errorNumberOf giving no number when there is no error.
    if (errorNumberOf(error).value_or(0) != 0)
        ZQCProgressHUD::showErrorWithStatus(error->userInfoValue("errmsg").stringOr());
    else
        ZQCProgressHUD::dismiss();
}

void ZQCFrsPageHeader::cancelRecommendLike() {
    if (recommentBarModule_)
        recommentBarModule_->cancel();
    recommentBarModule_.reset();
}

void ZQCFrsPageHeader::confirmHidingRecommendations(std::function<void()> confirmed) {
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        "", kRecommendHideMessage, "取消",
        {std::string("确定"),
         MXPDelegateFree::OnDismiss([confirmed = std::move(confirmed)](ui::AlertView&, int64_t index) {
             // The cancel title takes index 0, so "确定" is 1; an empty callback is tolerated and
             // does nothing.
             if (index == 1 && confirmed)
                 confirmed();
         })});
}

// Changes the answer's user item in place and touches no header. A missing link anywhere on the
// way to that item leaves the answer as it was.
void ZQCFrsPageHeader::signSuccessUpDate(ZQCFrsDataListItem* answer, const ZQCFrsCommitModule& sign) {
    const auto item = sign.signItem();
    if (!item || !answer || !answer->barInfo || !answer->barInfo->signInInfo || !answer->barInfo->signInInfo->userInfo)
        return;
    auto& user = *answer->barInfo->signInInfo->userInfo;
    user.cSignNum = item->continuous_checkins;
    user.missSignNum = item->resignCheckins;
    user.isSignIn = "1";
}
