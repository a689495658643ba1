/*
 * Builds the header of a forum page, star or ordinary, with its banner, and reacts to taps inside
 * it. pageHeader_ keeps the header views between calls, while frsModel_ supplies the answer they
 * are bound to. Changes to likes, recommendations or the banner go into pageHeader_, the answer or
 * showBanner_ first, and the table header is then built again, because its height depends on the
 * parts shown.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/ZQCFrsPageActions.h"

#include "app/forumheader/ZQCBarOrgManagerViewController.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCBarOrgTitleViewController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/DispatchQueue.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"

namespace {

constexpr int32_t kFrsHeaderStatType = 2;
constexpr int32_t kFrsHeaderEventType = 100;

} // namespace

// Returns an empty string when the model, the answer, barInfo or the id is missing, so callers
// need no checks of their own.
std::string ZQCBaOrgViewController::answerForumId() const {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    return answer && answer->barInfo ? answer->barInfo->barId.value_or("") : std::string();
}

std::string ZQCBaOrgViewController::answerForumName() const {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    return answer && answer->barInfo ? answer->barInfo->barName.value_or("") : std::string();
}

std::shared_ptr<ui::ViewController> ZQCBaOrgViewController::headerViewController() const {
    return const_cast<ZQCBaOrgViewController*>(this)->self();
}

// True guarantees that the answer, activityHeadInfo and headImgs are non-null and hold an image;
// getForumHeaderView dereferences them on that strength.
bool ZQCBaOrgViewController::hasActivityHead() const {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    return answer && answer->activityHeadInfo && answer->activityHeadInfo->headImgs &&
           !answer->activityHeadInfo->headImgs->empty();
}

// A layout pass asks for the header more than once, through tableHeaderHeight and again in
// getTableHeaderView, so binding has to be repeatable.
std::shared_ptr<ZQCFrsHeaderView> ZQCBaOrgViewController::getForumHeaderView() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const bool star = ZQCFrsPageHeader::isStarForum(answer.get());
    const bool activity = hasActivityHead();
    bool singleUntitled = false;
    if (activity && answer->activityHeadInfo->headImgs->count() == 1) {
        auto image = (*answer->activityHeadInfo->headImgs)[0].objectAs<ZQCActivityHeadImgItem>();
        singleUntitled = !image || image->title.value_or("").empty();
    }
    const ui::Rect frame{0, 0, view()->bounds().size.width, 44};
    if (star) {
        // The second argument is 3 without activity images, 1 with them and 2 for a lone untitled
        // one; the ordinary header takes 0 instead of 3. A star forum with three images gets 1.
        // The answer is dereferenced here, so isStarForum has to reject null.
        const auto& header = pageHeader_.starHeader(frame, activity ? (singleUntitled ? 2 : 1) : 3);
        auto data = base::Dictionary::create();
        data->set("baInfo", base::Value(answer->barInfo));
        data->set("headInfo", base::Value(answer->activityHeadInfo));
        data->set("starInfo", base::Value(answer->starInfo));
        header->bindStarData(data, answer->isMember);
        return header;
    }
    const auto& header = pageHeader_.ordinaryHeader(frame, activity ? (singleUntitled ? 2 : 1) : 0);
    // Before the first answer the header is returned unbound, so the page can still be laid out.
    if (answer) {
        header->setHeadInfo(answer->activityHeadInfo);
        header->bindData(answer->barInfo, answer->isMember);
    }
    return header;
}

double ZQCBaOrgViewController::forumHeaderViewHeight(const ui::View& header) {
    if (auto forumHeader = dynamic_cast<const ZQCFrsHeaderView*>(&header))
        return forumHeader->frameHeight();
    return header.frame().size.height;
}

// Keeps the ratio 45 to 320: a width of 320 gives 45, and 375 gives about 52.7. Working in double
// keeps the fraction.
double ZQCBaOrgViewController::bannerViewHeight() const {
    return static_cast<double>(ZQCScreenWidth()) * 45 / 320;
}

// Asking has a side effect: a missing banner view is created first. After a true result
// getTableHeaderView uses bannerView() without a null test.
bool ZQCBaOrgViewController::need2ShowBanner() {
    if (!pageHeader_.bannerView())
        getForumBannerView();
    return ZQCFrsPageHeader::bannerShowable(frsModel_ ? frsModel_->frsData().get() : nullptr, showBanner_);
}

std::shared_ptr<ZQCFrsBannerView> ZQCBaOrgViewController::getForumBannerView() {
    return pageHeader_.banner(frsModel_ ? frsModel_->frsData().get() : nullptr,
                              {0, 0, view()->bounds().size.width, bannerViewHeight()}, answerForumId(),
                              navigationController());
}

void ZQCBaOrgViewController::removeAndReleaseHeaderView() {
    pageHeader_.removeAndReleaseHeaderViews();
}

void ZQCBaOrgViewController::hiddenBarRecommend() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    if (!answer)
        return;
    // The recommendations are cleared in the answer itself, so later header builds from the same
    // answer do not bring them back.
    pageHeader_.clearRecommendations(answer.get());
    if (tableView())
        tableView()->setTableHeaderView(getTableHeaderView());
}

void ZQCBaOrgViewController::intoBarDetail() {
    ZQCFrsPageActions(*this, frsModel_).openForumDetail();
}

void ZQCBaOrgViewController::signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule& sign) {
    ZQCFrsPageHeader::signSuccessUpDate(frsModel_ ? frsModel_->frsData().get() : nullptr, sign);
}

void ZQCBaOrgViewController::showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord) {
    ZQCFrsPageHeader::showLikeToast(levelRecord);
}

// The star header takes precedence; if neither header has been built, the call does nothing.
void ZQCBaOrgViewController::attentionCurrentForum() {
    if (const auto& star = pageHeader_.starHeaderView())
        star->doLike();
    else if (const auto& header = pageHeader_.headerView())
        header->doLike();
}

void ZQCBaOrgViewController::jumpToLevelDetailView() {
    const auto member = barOrgMemberModel_ ? barOrgMemberModel_->orgMemberItem() : nullptr;
    ZQCBarOrgTitleViewController::pushViewControllerWithNavigation(
        navigationController(), answerForumId(), member ? member->currentStatus : nullptr,
        std::static_pointer_cast<ZQCBarOrgMemberDelegate>(self()), true);
}

void ZQCBaOrgViewController::jumpToBarManagerDetailView() {
    ZQCBarOrgManagerViewController::pushViewControllerWithNavigation(navigationController(), answerForumId(), true);
}

// Logs the zero-based position of the tapped image, then opens its link. The first image with an
// equal pcUrl wins, so a link on the third image logs "2". A link that matches none logs "0", the
// same as the first image.
void ZQCBaOrgViewController::gotoDetailVC(const std::string& link) {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    size_t index = 0;
    if (answer && answer->activityHeadInfo && answer->activityHeadInfo->headImgs) {
        const auto& images = *answer->activityHeadInfo->headImgs;
        for (size_t i = 0; i < images.count(); ++i) {
            auto image = images[i].objectAs<ZQCActivityHeadImgItem>();
            if (image && image->pcUrl == link) {
                index = i;
                break;
            }
        }
    }
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
        "c10133", kFrsHeaderEventType, {{"fid", answerForumId()}, {"obj_param1", std::to_string(index)}});
    ZQCFrsHeaderLinks::openLink(self(), link);
}

void ZQCBaOrgViewController::dissmissExperienceView() {
    pageHeader_.dismissExperienceViews();
}

// The banner adds to the header's height, so the header is laid again when the banner reports that
// it has loaded.
void ZQCBaOrgViewController::zqcFrsBannerLoadFinished() {
    layoutHeaderView();
}

// showBanner_ goes false before the layout, so the banner is left out and the parts below move up
// inside the animation. handleData sets it to true again with the next answer.
void ZQCBaOrgViewController::zqcFrsBannerViewDidClosed() {
    showBanner_ = false;
    ui::ViewAnimation::animate(ZQCFrsPageHeader::kBannerAnimationSeconds, [weak = weakSelf()] {
        if (auto page = weak.lock())
            page->layoutHeaderView();
    });
}

void ZQCBaOrgViewController::recommendHeaderViewHidden() {
    ZQCFrsPageHeader::confirmHidingRecommendations([weak = weakSelf()] {
        auto page = weak.lock();
        if (!page)
            return;
        ZQCNewStatisticLogService::sharedInstance()->logStat("c10029", kFrsHeaderStatType);
        page->hiddenBarRecommend();
    });
}

void ZQCBaOrgViewController::gotoFRS(const std::string& forumName) {
    if (!forumName.empty())
        pushBaOrgViewController(navigationController(), forumName);
}

void ZQCBaOrgViewController::attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& item) {
    if (!item)
        return;
    // Logged before the request is made, so likes that fail are counted too.
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10028", kFrsHeaderEventType,
                                                              {{"fid", item->forumId.value_or("")}});
    pageHeader_.likeRecommendedForum(item, [weak = weakSelf(), item](bool succeeded) {
        auto page = weak.lock();
        if (!page)
            return;
        if (succeeded)
            page->attentionRecommentBarSuccess(item);
        else
            page->attentionRecommentBarFail(item);
    });
}

// The level record is read now and carried through the delay, so the toast uses this like's record
// even if pageHeader_ holds another by then.
void ZQCBaOrgViewController::attentionRecommentBarSuccess(const std::shared_ptr<ZQCRecommendItem>& item) {
    base::DispatchQueue::main()->after(kRecommendUpdateDelay,
                                       [page = self(), item, info = pageHeader_.likedLevelRecord()] {
                                           page->attentionRecommentBarUploadView(item, info);
                                       });
}

void ZQCBaOrgViewController::attentionRecommentBarUploadView(const std::shared_ptr<ZQCRecommendItem>& item,
                                                             const std::shared_ptr<base::Dictionary>& info) {
    // pageHeader_ is updated before the header is built again from it. The toast is shown even
    // when there is no table or answer to rebuild.
    pageHeader_.recommendationLiked(item);
    if (tableView() && frsModel_->frsData())
        tableView()->setTableHeaderView(getTableHeaderView());
    showLikeToast(info);
}

// The failure notice does not depend on the forum, so the item is ignored.
void ZQCBaOrgViewController::attentionRecommentBarFail(const std::shared_ptr<ZQCRecommendItem>&) {
    pageHeader_.showRecommendLikeFailure();
    if (tableView() && frsModel_->frsData())
        tableView()->setTableHeaderView(getTableHeaderView());
}
